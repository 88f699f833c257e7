#include "console/textops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

TEST(TextOps, FirstCodeLeadingBlanksAndIsBlank) {
  EXPECT_EQ(FirstCode(""), -1);
  EXPECT_EQ(FirstCode("A"), 65);
  EXPECT_EQ(FirstCode("\xFE"), 254);  // unsigned, not -2
  EXPECT_EQ(FirstCode("\0x"s), 0);

  struct Case {
    std::string text;
    int leading;
    bool blank;
  } cases[] = {{"", 0, true},          {"   ", 3, true},     {"\0 \0"s, 3, true},
               {"  ab ", 2, false},    {"x  ", 0, false},    {" \0 y"s, 3, false},
               {"\t", 0, false}};  // a tab is not a blank here
  for (const Case& c : cases) {
    EXPECT_EQ(LeadingBlanks(c.text), c.leading) << '"' << c.text << '"';
    EXPECT_EQ(IsBlank(c.text), c.blank) << '"' << c.text << '"';
  }
}

namespace {
std::vector<std::string> Lines(std::initializer_list<const char*> l) {
  return std::vector<std::string>(l.begin(), l.end());
}
}  // namespace

TEST(TextOps, DeleteEntryMovesTheRangeUpOverTheFirst) {
  auto t = Lines({"zero", "a", "b", "c", "d", "e"});
  DeleteEntry(t, 2, 3);  // elements 2..4
  EXPECT_EQ(t, Lines({"zero", "a", "c", "d", "", "e"}));
  // As the editor removes line 1 of a 5-line text held in elements 1..5.
  t = Lines({"zero", "a", "b", "c", "d", "e"});
  DeleteEntry(t, 1, 5);
  EXPECT_EQ(t, Lines({"zero", "b", "c", "d", "e", ""}));
  // A count running past the table stops at its end; one element just becomes empty.
  t = Lines({"zero", "a", "b"});
  DeleteEntry(t, 1, 99);
  EXPECT_EQ(t, Lines({"zero", "b", ""}));
  DeleteEntry(t, 1, 1);
  EXPECT_EQ(t, Lines({"zero", "", ""}));
  // Nothing happens outside the table or for an empty range.
  t = Lines({"zero", "a"});
  DeleteEntry(t, 2, 1);
  DeleteEntry(t, -1, 2);
  DeleteEntry(t, 1, 0);
  EXPECT_EQ(t, Lines({"zero", "a"}));
}

TEST(TextOps, InsertEntryOpensAGapAndTheLastFallsOff) {
  auto t = Lines({"zero", "a", "b", "c", "d", "e"});
  InsertEntry(t, 2, 3);  // elements 2..4: "d" is lost
  EXPECT_EQ(t, Lines({"zero", "a", "", "b", "c", "e"}));
  t = Lines({"zero", "a", "b", "c"});
  InsertEntry(t, 1, 3);
  EXPECT_EQ(t, Lines({"zero", "", "a", "b"}));
  InsertEntry(t, 3, 50);
  EXPECT_EQ(t, Lines({"zero", "", "a", ""}));
  t = Lines({"zero", "a"});
  InsertEntry(t, 5, 1);
  InsertEntry(t, 1, -3);
  EXPECT_EQ(t, Lines({"zero", "a"}));
  // Insert then delete at the same place gives the table back when its last line was empty.
  t = Lines({"zero", "a", "b", "c", ""});
  InsertEntry(t, 2, 4);
  DeleteEntry(t, 2, 4);
  EXPECT_EQ(t, Lines({"zero", "a", "b", "c", ""}));
}

TEST(TextOps, LastUsedEntryCountsBackFromTheLast) {
  auto t = Lines({"zero", "a", "", "  ", "", ""});
  EXPECT_EQ(LastUsedEntry(t, 5, 5), 3);  // a line of blanks is in use
  EXPECT_EQ(LastUsedEntry(t, 2, 2), 1);
  EXPECT_EQ(LastUsedEntry(t, 5, 2), 0);  // elements 5 and 4 only
  t[3] = "";
  EXPECT_EQ(LastUsedEntry(t, 5, 5), 1);
  t[1] = "";
  EXPECT_EQ(LastUsedEntry(t, 5, 5), 0);  // element 0 is not looked at
  EXPECT_EQ(LastUsedEntry(t, 0, 1), 0);
  t[5] = "end";
  EXPECT_EQ(LastUsedEntry(t, 5, 5), 5);
  EXPECT_EQ(LastUsedEntry(t, 9, 9), 5);  // elements beyond the table count as empty
  EXPECT_EQ(LastUsedEntry(t, 9, 4), 0);  // 9..6 are all beyond it
  EXPECT_EQ(LastUsedEntry(t, 5, 0), 0);
}

TEST(TextOps, FindBackwardFindsTheLastMatchEndingByTheStart) {
  struct Case {
    int start;
    const char* text;
    const char* pattern;
    int found;
  } cases[] = {
      {-1, "the cat sat", " ", 8},      // whole text: last blank
      {7, "the cat sat", " ", 4},       // the blank at 8 lies after the start
      {8, "the cat sat", " ", 8},       // a match may end at the start
      {-1, "the cat sat", "at", 10},
      {10, "the cat sat", "at", 6},     // "at" at 10..11 ends after 10
      {11, "the cat sat", "at", 10},
      {99, "the cat sat", "at", 10},    // beyond the end: the whole text
      {-1, "the cat sat", "c?t", 5},
      {-1, "the cat sat", "?", 11},
      {3, "the cat sat", "???", 1},
      {2, "the cat sat", "???", 0},     // no room for the pattern
      {-1, "the cat sat", "dog", 0},
      {-1, "ab", "abc", 0},
      {-1, "", " ", 0},
      {-1, "abc", "", 0},
      {0, "abc", "a", 0},
      {-5, "abc", "a", 0},
      {-1, "aaa", "aa", 2},             // overlapping matches: the last one
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindBackward(c.start, c.text, c.pattern), c.found)
        << c.start << " \"" << c.text << "\" \"" << c.pattern << '"';
}
