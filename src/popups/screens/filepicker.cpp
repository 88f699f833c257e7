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

void FileNameField(Console& c, std::string& text, int row, int col, int fieldAttr, int afterAttr,
                   bool digits, bool capitals, int& exitKey, int& length) {
  const std::string given = text;
  std::string work = text;
  int width = static_cast<int>(work.size());
  int visible = std::clamp(kScreenCols - col + 1, 0, width);
  int p = 1, offset = 0;
  bool insert = false;
  exitKey = 13;
  SetInsertCursor(c, false);
  ShowCursor(c, true);
  while (width > 0) {
    if (p - 1 < offset) offset = p - 1;
    if (visible > 0 && p - 1 >= offset + visible) offset = p - visible;
    PutTextAt(c, work.substr(static_cast<size_t>(offset), static_cast<size_t>(visible)), row, col,
              fieldAttr);
    Locate(c, row, col + p - 1 - offset);
    // Every key typed since the picker was called reaches the field, however fast it comes
    // (a paste, a fast typist): none is thrown away as type-ahead.
    int k = NextKeyOrClick(c);
    if (k >= Key::MouseLeft) k = 13;
    if (k < 0) {
      if (k == Key::Left && p > 1) {
        --p;
      } else if (k == Key::Right && p < width) {
        ++p;
      } else if (k == Key::Home) {
        p = 1;
      } else if (k == Key::End) {
        p = std::min(width, LastNonBlank(work) + 1);
      } else if (k == Key::Ins) {
        insert = !insert;
        SetInsertCursor(c, insert);
      } else if (k == Key::Del) {
        work.erase(static_cast<size_t>(p - 1), 1);
        work += ' ';
      } else if (k == Key::AltC) {
        work.assign(static_cast<size_t>(width), ' ');
        p = 1;
      } else if (k == Key::AltR) {
        work = given;
        p = 1;
      } else {
        exitKey = k;  // Left at the first cell, Right at the last, any other extended key
        break;
      }
      continue;
    }
    if (k == 8) {
      if (p > 1) {
        --p;
        work.erase(static_cast<size_t>(p - 1), 1);
        work += ' ';
      }
      continue;
    }
    if (k < 32) {
      exitKey = k;
      break;
    }
    char ch = static_cast<char>(k);
    if (digits && !std::strchr("-+.Ee0123456789", ch)) continue;
    if (capitals) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (insert) {
      work.insert(static_cast<size_t>(p - 1), 1, ch);
      work.pop_back();
    } else {
      work[static_cast<size_t>(p - 1)] = ch;
    }
    if (p == width) {
      exitKey = k;
      break;
    }
    ++p;
  }
  text = work;
  PutTextAt(c, work.substr(0, static_cast<size_t>(visible)), row, col, afterAttr);
  length = LastNonBlank(work);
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
  size_t widest = kNameWidth;
  for (const std::string& name : table) widest = std::max(widest, name.size());
  widest = std::min(widest, static_cast<size_t>(kScreenCols - 18 + 1));

  index = std::clamp(index, 1, std::max(1, n));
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
  FileNameField(c, typed, 25, 65, 112, 7, false, false, key, length);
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
