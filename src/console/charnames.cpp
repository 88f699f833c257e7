/*
 * Builds the label of a character from its code point and, where there is one, its name. Ranges
 * that follow a rule are answered first, and what remains is looked up by binary search in the
 * shared name table.
 */
#include "console/charnames.h"

#include <algorithm>
#include <cstdio>

namespace {
// C0 controls and DEL, which have no names of their own in the Unicode character list.
const char* const kControlNames[33] = {
    "NULL", "START OF HEADING", "START OF TEXT", "END OF TEXT", "END OF TRANSMISSION",
    "ENQUIRY", "ACKNOWLEDGE", "BELL", "BACKSPACE", "CHARACTER TABULATION", "LINE FEED",
    "LINE TABULATION", "FORM FEED", "CARRIAGE RETURN", "SHIFT OUT", "SHIFT IN",
    "DATA LINK ESCAPE", "DEVICE CONTROL ONE", "DEVICE CONTROL TWO", "DEVICE CONTROL THREE",
    "DEVICE CONTROL FOUR", "NEGATIVE ACKNOWLEDGE", "SYNCHRONOUS IDLE",
    "END OF TRANSMISSION BLOCK", "CANCEL", "END OF MEDIUM", "SUBSTITUTE", "ESCAPE",
    "INFORMATION SEPARATOR FOUR", "INFORMATION SEPARATOR THREE", "INFORMATION SEPARATOR TWO",
    "INFORMATION SEPARATOR ONE", "DELETE"};

// Covers four ranges only; ideographs elsewhere go on to the table search.
bool IsCjkIdeograph(char32_t ch) {
  return (ch >= 0x4E00 && ch <= 0x9FFF) || (ch >= 0x3400 && ch <= 0x4DBF) ||
         (ch >= 0x20000 && ch <= 0x2A6DF) || (ch >= 0xF900 && ch <= 0xFAFF);
}
}  // namespace

std::string CharacterName(char32_t ch) {
  char code[16];
  // Pads to four digits but does not cut: 0x41 gives U+0041 and 0x1F600 gives U+1F600.
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
  std::string out = code;
  if (ch < 0x20) return out + " " + kControlNames[ch];
  // DEL does not follow on from the controls below 0x20, so its name sits in the slot after
  // theirs.
  if (ch == 0x7F) return out + " " + kControlNames[32];
  if (ch >= 0x80 && ch < 0xA0) return out + " (a control character)";
  if (IsCjkIdeograph(ch))
    return out + ((ch >= 0xF900 && ch <= 0xFAFF) ? " CJK COMPATIBILITY IDEOGRAPH-" : " CJK UNIFIED IDEOGRAPH-") +
           out.substr(2);
  const CharacterNameEntry* end = kCharacterNames + kCharacterNameCount;
  const CharacterNameEntry* it = std::lower_bound(
      kCharacterNames, end, ch, [](const CharacterNameEntry& e, char32_t c) { return e.code < c; });
  // The search may stop at the end or at the next higher code, so both are ruled out before the
  // name is used.
  if (it != end && it->code == ch) return out + " " + it->name;
  return out;
}
