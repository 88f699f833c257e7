// The file picker: the user types a file pattern and, when files of the data folder
// match it, chooses one from a boxed grid of names; when nothing matches, the typed name
// itself comes back so that the caller can start a new file under it.
#pragma once
#include <string>
#include <vector>

#include "console/palette.h"
#include "console/screen.h"

// Colours of the picker.
constexpr int kPickerNameAttr = kBlackOnWhite;
constexpr int kPickerHighlightAttr = kWhiteOnBlue;
constexpr int kPickerTextAttr = PaletteAttribute(kBrightBlue, kBlack);
constexpr int kPickerBoxAttr = PaletteAttribute(kBrown, kWhite);
constexpr int kPickerSpecWidth = 35;       // the pattern field

// The picker, starting from the pattern given ("*.pad" for the memo pad). Returns the
// chosen file's name exactly as the folder holds it (no blank padding), the typed text when no
// file matches it, and "" when the user leaves the pattern with Esc.
std::string PickFile(Console& c, const std::string& pattern);

// Number of matching files (0 when none or on any error).
int CountMatches(const std::string& pattern);
// Fills entries 1, 2, ... of the table with the matching names, each padded with blanks to 12
// characters; entry 0 stays empty.
void ListMatches(const std::string& pattern, std::vector<std::string>& table);

// Edits the text (its width is the text's length) in place from (row, col): Backspace, Delete,
// Home, End, Insert, Alt+C blanks, Alt+R puts back the text given; Left at the first cell,
// Right at the last, any other extended key and any control character end the field (exitKey
// is the key's code, minus the scan code for an extended key; a click counts as Enter). Typing
// the last cell ends it with that character's code. A field wider than the rest of the row
// shows the part around the cursor. On return the field is shown in the options' afterAttr and
// length is the position of its last non-blank character.
struct NameFieldOptions {
  int fieldAttr = kBlackOnWhite;  // while it is edited
  int afterAttr = kWhiteOnBlack;  // once it is left
  bool digitsOnly = false;        // only "-+.Ee" and digits are taken
  bool capitals = false;          // letters typed become capitals
};
void FileNameField(Console& c, std::string& text, int row, int col,
                   const NameFieldOptions& options, int& exitKey, int& length);

// The grid of names (table entries 1 .. size - 1): cursor keys choose, any key with a
// character code ends it with that code and any other extended key with minus its scan code.
// index comes back as the entry chosen.
void ChooseName(Console& c, const std::vector<std::string>& table, int& index, int& exitKey);
