#include "popups/screens/filepicker.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "console/format.h"
#include "console/keys.h"
#include "console/palette.h"
#include "popups/store/filematch.h"

namespace {
constexpr int kGridRows = 7, kGridColumns = 5, kGridNames = kGridRows * kGridColumns;
constexpr int kGridTop = 10, kGridLeft = 8, kGridColumnWidth = 14;
constexpr int kNameWidth = 12;

// A key read straight from the keyboard; clicks do not count.
int ReadKeyOnly(Console& c) {
  for (;;) {
    int k = InkeyCode(c);
    if (k != 0) return k;
    PumpInput(c, true);
  }
}

// The position counts from 1, so 0 stands for an empty or wholly blank text.
int LastNonBlank(const std::string& s) {
  size_t i = s.find_last_not_of(' ');
  return i == std::string::npos ? 0 : static_cast<int>(i) + 1;
}

// A name as the table holds it: padded with blanks to 12 characters, a longer one whole.
std::string TableEntry(const std::string& name) {
  return name.size() < static_cast<size_t>(kNameWidth) ? PadRight(name, kNameWidth) : name;
}

// A name as the grid shows it: 12 cells, a longer name cut to 12 with a mark after it.
std::string GridText(const std::string& name) {
  // A name of 13 characters is not cut: it takes the cell that would otherwise hold the mark. From
  // 14 on, 12 characters and the mark are shown.
  if (name.size() <= static_cast<size_t>(kNameWidth) + 1) return PadRight(name, kNameWidth);
  return name.substr(0, kNameWidth) + '\xAF';
}

void ExpandingBox(Console& c) {
  for (int k = 1; k <= 11; ++k) {
    DrawFrame(c, {12 - k, 39 - 3 * k, 12 + k, 41 + 3 * k}, k, kPickerTextAttr);
    Flush(c);
    ClockSleep(c.clock, 0.012);
  }
}

std::string SelectionReport(int key, int index, const std::string& name) {
  std::string n = NumberText(static_cast<double>(index)) + " ";
  if (key == 13) return "File #" + n + "was selected: " + name;
  if (key == 27) return "Escape was pressed";
  if (key > 0) return "Control Key #" + NumberText(static_cast<double>(key)) + " was pressed";
  return "Keyboard Scan Code #" + NumberText(static_cast<double>(-key)) + " was pressed";
}
}  // namespace

int CountMatches(const std::string& pattern) {
  return static_cast<int>(MatchingFiles(pattern).size());
}

void ListMatches(const std::string& pattern, std::vector<std::string>& table) {
  std::vector<std::string> names = MatchingFiles(pattern);
  table.assign(names.size() + 1, "");
  for (size_t i = 0; i < names.size(); ++i) table[i + 1] = TableEntry(names[i]);
}

namespace {
// The name field being edited: its text, the cell the cursor is on (from 1), the insert mode.
struct NameField {
  Console& c;
  const std::string given;  // what Alt+R puts back
  std::string work;
  int width;
  int p = 1;
  bool insert = false;
};

// A key with a scan code: the cursor moved, Ins, Del, Alt+C or Alt+R; true when it ends the
// field instead (Left at the first cell, Right at the last, any other extended key).
bool TakeNameScanKey(NameField& f, int k) {
  if (k == Key::Left && f.p > 1) {
    --f.p;
  } else if (k == Key::Right && f.p < f.width) {
    ++f.p;
  } else if (k == Key::Home) {
    f.p = 1;
  } else if (k == Key::End) {
    f.p = std::min(f.width, LastNonBlank(f.work) + 1);
  } else if (k == Key::Ins) {
    f.insert = !f.insert;
    SetInsertCursor(f.c, f.insert);
  } else if (k == Key::Del) {
    f.work.erase(static_cast<size_t>(f.p - 1), 1);
    f.work += ' ';
  } else if (k == Key::AltC) {
    f.work.assign(static_cast<size_t>(f.width), ' ');
    f.p = 1;
  } else if (k == Key::AltR) {
    f.work = f.given;
    f.p = 1;
  } else {
    return true;
  }
  return false;
}

// A character typed at the cursor; true when it filled the last cell, which ends the field.
bool TypeIntoName(NameField& f, char ch) {
  if (f.insert) {
    f.work.insert(static_cast<size_t>(f.p - 1), 1, ch);
    f.work.pop_back();
  } else {
    f.work[static_cast<size_t>(f.p - 1)] = ch;
  }
  if (f.p == f.width) return true;
  ++f.p;
  return false;
}
}  // namespace

// Until a key ends the field: 1. the part around the cursor shown; 2. a key read and taken.
void FileNameField(Console& c, std::string& text, int row, int col,
                   const NameFieldOptions& options, int& exitKey, int& length) {
  NameField f{c, text, text, static_cast<int>(text.size())};
  const int visible = std::clamp(kScreenCols - col + 1, 0, f.width);
  int offset = 0;
  exitKey = 13;
  SetInsertCursor(c, false);
  ShowCursor(c, true);
  while (f.width > 0) {
    if (f.p - 1 < offset) offset = f.p - 1;
    if (visible > 0 && f.p - 1 >= offset + visible) offset = f.p - visible;
    PutTextAt(c, f.work.substr(static_cast<size_t>(offset), static_cast<size_t>(visible)), row,
              col, options.fieldAttr);
    Locate(c, row, col + f.p - 1 - offset);
    // Every key typed since the picker was called reaches the field, however fast it comes
    // (a paste, a fast typist): none is thrown away as type-ahead.
    int k = NextKeyOrClick(c);
    if (k >= Key::MouseLeft) k = 13;
    if (k < 0) {
      if (!TakeNameScanKey(f, k)) continue;
      exitKey = k;
      break;
    }
    if (k == 8) {
      if (f.p > 1) {
        --f.p;
        f.work.erase(static_cast<size_t>(f.p - 1), 1);
        f.work += ' ';
      }
      continue;
    }
    if (k < 32) {
      exitKey = k;
      break;
    }
    char ch = static_cast<char>(k);
    if (options.digitsOnly && !std::strchr("-+.Ee0123456789", ch)) continue;
    if (options.capitals) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (TypeIntoName(f, ch)) {
      exitKey = k;
      break;
    }
  }
  text = f.work;
  PutTextAt(c, f.work.substr(0, static_cast<size_t>(visible)), row, col, options.afterAttr);
  length = LastNonBlank(f.work);
  SetInsertCursor(c, false);
  ShowCursor(c, false);
}

void ChooseName(Console& c, const std::vector<std::string>& table, int& index, int& exitKey) {
  int n = static_cast<int>(table.size()) - 1;
  PutTextAt(c, TrimLeft(NumberText(static_cast<double>(n))) + " file(s) found", 7, 7,
            kPickerTextAttr);
  PutTextAt(c, "\xDA" + std::string(70, '\xC4') + "\xBF", 9, 6, kPickerBoxAttr);
  for (int r = 10; r <= 16; ++r)
    PutTextAt(c, "\xB3" + std::string(70, ' ') + "\xB3", r, 6, kPickerBoxAttr);
  PutTextAt(c, "\xC0" + std::string(70, '\xC4') + "\xD9", 17, 6, kPickerBoxAttr);
  PutTextAt(c, "Filename : ", 19, 7, kPickerTextAttr);
  PutTextAt(c, "Use cursor keys to select file then press <ENTER>", 24, 5, kPickerTextAttr);
  // The name line is padded to the longest name, so that a short name wipes a longer one shown
  // before it, but not past the end of the row.
  size_t widest = kNameWidth;
  for (const std::string& name : table) widest = std::max(widest, name.size());
  widest = std::min(widest, static_cast<size_t>(kScreenCols - 18 + 1));

  index = std::clamp(index, 1, std::max(1, n));
  // The grid fills downwards, 7 names to a column and 35 in all, and start moves by whole columns.
  // Going to entry 36 moves start from 1 to 8; the entry is then i = 28, row 10, column 8 + 14 * 4
  // = 64.
  int start = 1;  // the entry shown first in the grid
  for (;;) {
    while (index >= start + kGridNames) start += kGridRows;
    while (index < start) start -= kGridRows;
    start = std::max(1, start);
    for (int i = 0; i < kGridNames; ++i) {
      int e = start + i;
      int row = kGridTop + i % kGridRows, col = kGridLeft + kGridColumnWidth * (i / kGridRows);
      if (e > n) {
        PutTextAt(c, std::string(kNameWidth + 1, ' '), row, col, kPickerBoxAttr);
        continue;
      }
      PutTextAt(c, PadRight(GridText(table[static_cast<size_t>(e)]), kNameWidth + 1), row, col,
                e == index ? kPickerHighlightAttr : kPickerNameAttr);
    }
    if (n >= 1)
      PutTextAt(c, PadRight(table[static_cast<size_t>(index)], widest), 19, 18,
                kPickerHighlightAttr);
    int k = ReadKeyOnly(c);
    if (k == Key::Down) {
      index = std::min(n, index + 1);
    } else if (k == Key::Up) {
      index = std::max(1, index - 1);
    } else if (k == Key::Right) {
      // Seven entries on is the same row one column to the right; near the end of the list it
      // stops at the last entry, which may be on another row.
      index = std::min(n, index + kGridRows);
    } else if (k == Key::Left) {
      if (index <= kGridRows) {
        index = 1;
        start = 1;
      } else {
        index -= kGridRows;
      }
    } else {
      exitKey = k;
      return;
    }
    // With no names the limit n pulls index down to 0, and this lifts it back to 1.
    index = std::max(1, index);
  }
}

std::string PickFile(Console& c, const std::string& pattern) {
  DiscardKeyBuffer(c);  // keys typed before the picker was called are not its own
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  ExpandingBox(c);
  std::string typed = PadRight(pattern, kPickerSpecWidth);
  PutTextAt(c, "Now enter a file spec. <Type in a new filename for fresh screen.>", 25, 1,
            PrintAttribute(c));
  int key = 0, length = 0;
  FileNameField(c, typed, 25, 65, NameFieldOptions{}, key, length);
  if (key == 27) return "";
  typed = TrimLeft(typed.substr(0, static_cast<size_t>(length)));
  std::vector<std::string> names = MatchingFiles(typed);
  if (names.empty()) return typed;
  std::vector<std::string> table(names.size() + 1);
  for (size_t i = 0; i < names.size(); ++i) table[i + 1] = TableEntry(names[i]);
  ClearScreen(c);
  int index = 1;
  ChooseName(c, table, index, key);
  Locate(c, 1, 1);
  PrintLine(c, SelectionReport(key, index, table[static_cast<size_t>(index)]));
  return names[static_cast<size_t>(index - 1)];
}
