// The names of characters that messages give.
#include <gtest/gtest.h>

#include "console/charnames.h"

// The expected texts cover the forms a name takes: code and name, an ideograph whose name repeats
// its code, a control character given only a remark in brackets, and a private use code standing
// alone.
TEST(CharacterName, NamesTheCharactersAnImportMeets) {
  struct Case {
    char32_t ch;
    const char* name;
  } cases[] = {
      {0x20AC, "U+20AC EURO SIGN"},
      {0x201C, "U+201C LEFT DOUBLE QUOTATION MARK"},
      {0x0153, "U+0153 LATIN SMALL LIGATURE OE"},
      {0x0416, "U+0416 CYRILLIC CAPITAL LETTER ZHE"},
      {0x1EA1, "U+1EA1 LATIN SMALL LETTER A WITH DOT BELOW"},
      {0x1F600, "U+1F600 GRINNING FACE"},
      {0x4F1F, "U+4F1F CJK UNIFIED IDEOGRAPH-4F1F"},
      {0xFEFF, "U+FEFF ZERO WIDTH NO-BREAK SPACE"},
      {0x0000, "U+0000 NULL"},
      {0x001B, "U+001B ESCAPE"},
      {0x007F, "U+007F DELETE"},
      {0x0085, "U+0085 (a control character)"},
      {0xE000, "U+E000"},  // private use: no name
  };
  for (const Case& c : cases) EXPECT_EQ(CharacterName(c.ch), c.name);
}

TEST(CharacterName, TheTableIsInOrderForItsSearch) {
  // Codes must rise strictly, so a duplicate fails as well as a misplaced entry; the first bad
  // pair ends the test and prints its index.
  for (int i = 1; i < kCharacterNameCount; ++i)
    ASSERT_LT(kCharacterNames[i - 1].code, kCharacterNames[i].code) << i;
}
