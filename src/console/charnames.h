// Names of characters, for messages about text that cannot be stored: "U+20AC EURO SIGN".
#pragma once
#include <cstdint>
#include <string>

// The character's code point as U+XXXX (four hex digits at least) and its Unicode name after
// a blank: control characters by their usual names, CJK ideographs by their number, and the
// Latin, Greek and Cyrillic letters, punctuation, symbols and common emoji from the table;
// the code point alone for the rest.
std::string CharacterName(char32_t ch);

struct CharacterNameEntry {
  uint32_t code;
  const char* name;
};
// In ascending order of code (charnames_table.cpp, made by tools/charnames.py).
extern const CharacterNameEntry kCharacterNames[];
extern const int kCharacterNameCount;
