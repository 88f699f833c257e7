#include "app/menu.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "console/clock.h"
#include "console/keys.h"
#include "console/palette.h"

namespace {
// A letter's position plus one is the column that Alt opens: L at 0 opens column 1, E at 9 opens
// column 10.
const char kHotLetters[] = "LCSOIAUNRE";
// Indexed by scan code minus one, so the runs of blanks keep the places of other keys: Q is at
// index 15 for scan code 16, L at 37 for 38.
const char kKeyboardRows[] = "1234567890     QWERTYUIOP    ASDFGHJKL     ZXCVBNM";

struct Box {
  int count = 0;       // items up to the first empty text
  int width = 0;       // longest item
  bool selectable = false;
  int left = 0, right = 0, bottom = 0;  // frame columns and last row
  bool open = false;
  CellBuffer saved;
  // The saved area is larger than the frame: it takes in the shadow, two columns to the right and
  // one row below.
  int saveTop = 2, saveLeft = 0, saveBottom = 0, saveRight = 0;
};

// Row 0 holds the titles and is refused, which is why setting st.row to 0 makes showColumn pick a
// row afresh.
bool Selectable(const MenuTable& m, int col, int row) {
  return row >= 1 && row < kMenuRows && !m.text[row][col].empty() && m.text[row][col] != "-" &&
         m.unavailable[row][col] == 0;
}

int FirstSelectable(const MenuTable& m, int col, int count) {
  for (int r = 1; r <= count; ++r)
    if (Selectable(m, col, r)) return r;
  return 0;
}

int LastSelectable(const MenuTable& m, int col, int count) {
  for (int r = count; r >= 1; --r)
    if (Selectable(m, col, r)) return r;
  return 0;
}

// The item box of a column: its size and place.
Box Measure(const MenuTable& m, int col) {
  Box b;
  while (b.count + 1 < kMenuRows && !m.text[b.count + 1][col].empty()) ++b.count;
  for (int r = 1; r <= b.count; ++r) {
    b.width = std::max(b.width, static_cast<int>(m.text[r][col].size()));
    if (Selectable(m, col, r)) b.selectable = true;
  }
  int l = MenuTitleColumn(m, col) - 1;  // where the title's highlight starts
  // Keeps the right frame within column 80: a highlight starting at 59 with a width of 20 would
  // end at 82, so the box moves left to 57 and ends at 80.
  if (l + b.width + 3 > 79) l = 77 - b.width;
  b.left = l;
  b.right = l + b.width + 3;
  b.bottom = b.count + 3;
  return b;
}

void PaintTitle(Console& c, const MenuTable& m, int col, bool current) {
  int start = MenuTitleColumn(m, col);
  int attr = current ? MenuColour(c, MenuPart::kBar) / 16 + 8 : MenuColour(c, MenuPart::kBar);
  PutTextAt(c, " " + m.text[0][col] + " ", 1, start - 1, attr);
}

void PaintBar(Console& c, const MenuTable& m) {
  ClearArea(c, {1, 1, 1, kScreenCols}, MenuColour(c, MenuPart::kBar));
  for (int col = 0; col < kMenuColumns; ++col)
    PutTextAt(c, m.text[0][col], 1, MenuTitleColumn(m, col), MenuColour(c, MenuPart::kBar));
}

void PaintItem(Console& c, const MenuTable& m, int col, const Box& b, int row, bool highlighted) {
  if (row < 1 || row > b.count) return;
  const std::string& item = m.text[row][col];
  int y = row + 2;
  if (item == "-") {
    PutTextAt(c, "\xC3" + std::string(b.width + 2, '\xC4') + "\xB4", y, b.left, MenuColour(c, MenuPart::kFrame));
    return;
  }
  int attr = m.unavailable[row][col] ? MenuColour(c, MenuPart::kUnavailable) : MenuColour(c, MenuPart::kItem);
  PutTextAt(c, "\xB3", y, b.left, MenuColour(c, MenuPart::kFrame));
  PutTextAt(c, " " + item + std::string(b.width - item.size(), ' ') + " ", y, b.left + 1, attr);
  PutTextAt(c, "\xB3", y, b.right, MenuColour(c, MenuPart::kFrame));
  if (highlighted) FillAttribute(c, {y, b.left + 1, y, b.left + 2 + b.width}, MenuColour(c, MenuPart::kHighlight));
}

void OpenBox(Console& c, const MenuTable& m, int col, Box& b) {
  if (b.count == 0) return;
  b.saveLeft = b.left, b.saveRight = b.right + 2, b.saveBottom = b.count + 4;
  SaveArea(c, {b.saveTop, b.saveLeft, b.saveBottom, b.saveRight}, b.saved);
  HidePointer(c);
  PutTextAt(c, "\xD5" + std::string(b.width + 2, '\xCD') + "\xB8", 2, b.left, MenuColour(c, MenuPart::kFrame));
  for (int r = 1; r <= b.count; ++r) PaintItem(c, m, col, b, r, false);
  PutTextAt(c, "\xC0" + std::string(b.width + 2, '\xC4') + "\xD9", b.bottom, b.left,
            MenuColour(c, MenuPart::kFrame));
  if (b.right + 2 < kScreenCols) FillAttribute(c, {3, b.right + 1, b.bottom + 1, b.right + 2}, kGreyOnBlack);
  FillAttribute(c, {b.bottom + 1, b.left + 2, b.bottom + 1, b.right}, kGreyOnBlack);
  ShowPointer(c);
  b.open = true;
}

void CloseBox(Console& c, Box& b) {
  if (!b.open) return;
  RestoreArea(c, {b.saveTop, b.saveLeft, b.saveBottom, b.saveRight}, b.saved);
  b.saved.clear();
  b.open = false;
}

// The column whose title (with one blank each side) holds the cell, or -1.
int TitleAt(const MenuTable& m, int col) {
  for (int k = 0; k < kMenuColumns; ++k) {
    int start = MenuTitleColumn(m, k);
    if (col >= start - 1 && col <= start + static_cast<int>(m.text[0][k].size())) return k;
  }
  return -1;
}

// The item row of the open box under the cell, or 0.
int ItemAt(const Box& b, int row, int col) {
  int r = row - 2;
  if (!b.open || r < 1 || r > b.count) return 0;
  if (col < b.left + 1 || col > b.left + 2 + b.width) return 0;
  return r;
}
}  // namespace

int MenuTitleColumn(const MenuTable& menu, int column) {
  int start = 2;
  // With titles of 1 and 7 characters, columns 0, 1 and 2 start at 2, 5 and 14.
  for (int k = 0; k < column && k < kMenuColumns; ++k)
    start += static_cast<int>(menu.text[0][k].size()) + 2;
  return start;
}

namespace {
// An open pull-down menu: the table, where the user is, and what is drawn.
struct MenuRun {
  MenuRun(Console& con, const MenuTable& menu, MenuState& state) : c(con), m(menu), st(state) {}
  Console& c;
  const MenuTable& m;
  MenuState& st;
  CellBuffer barSaved;
  Box box;
  int shownColumn = -1;
  int highlighted = 0;
  bool pending = false;  // a left press waits for its release
  int lastRow = -1, lastCol = -1;
};

// The current column's title lit and its box opened, on the first selectable item when the
// current one cannot be chosen.
void ShowColumn(MenuRun& r) {
  MenuState& st = r.st;
  CloseBox(r.c, r.box);
  if (r.shownColumn >= 0) PaintTitle(r.c, r.m, r.shownColumn, false);
  st.column = std::clamp(st.column, 0, kMenuColumns - 1);
  PaintTitle(r.c, r.m, st.column, true);
  r.box = Measure(r.m, st.column);
  if (!Selectable(r.m, st.column, st.row) || st.row > r.box.count)
    st.row = FirstSelectable(r.m, st.column, r.box.count);
  OpenBox(r.c, r.m, st.column, r.box);
  r.shownColumn = st.column;
  r.highlighted = 0;
}

void HighlightRow(MenuRun& r) {
  if (r.highlighted == r.st.row) return;
  PaintItem(r.c, r.m, r.st.column, r.box, r.highlighted, false);
  PaintItem(r.c, r.m, r.st.column, r.box, r.st.row, true);
  r.highlighted = r.st.row;
}

// The box closed, the bar given back, and the key that ended the menu kept.
void FinishMenu(MenuRun& r, const std::string& key) {
  CloseBox(r.c, r.box);
  RestoreArea(r.c, {1, 1, 1, kScreenCols}, r.barSaved);
  r.st.key = key;
}

void ShowDateAndTime(Console& c) {
  PutTextAt(c, DateText(c.clock), 22, 2, kKeepAttributes);
  PutTextAt(c, " ", 22, 71, kKeepAttributes);
  PutTextAt(c, TimeText(c.clock), 22, 72, kKeepAttributes);
}

// The arrows, Home, End and Alt+letter (a scan code `scan`).
void TakeMoveKey(MenuRun& r, int scan, bool alt) {
  MenuState& st = r.st;
  const Box& box = r.box;
  if (scan == 72 || scan == 80) {
    if (box.selectable) {
      int row = st.row;
      for (int n = 0; n < box.count; ++n) {
        row = scan == 72 ? (row <= 1 ? box.count : row - 1) : (row >= box.count ? 1 : row + 1);
        if (Selectable(r.m, st.column, row)) break;
      }
      st.row = row;
    }
  } else if (scan == 71) {
    st.row = FirstSelectable(r.m, st.column, box.count);
  } else if (scan == 79) {
    st.row = LastSelectable(r.m, st.column, box.count);
  } else if (scan == 75 || scan == 77) {
    st.column = scan == 75 ? (st.column == 0 ? 10 : st.column - 1)
                           : (st.column == 10 ? 0 : st.column + 1);
    st.row = 0;
    ShowColumn(r);
  } else if (alt) {
    int pos = scan >= 120 ? scan - 119 : scan;
    char ch = pos >= 1 && pos <= static_cast<int>(sizeof kKeyboardRows) - 1
                  ? kKeyboardRows[pos - 1]
                  : ' ';
    const char* hot = ch != ' ' ? std::strchr(kHotLetters, ch) : nullptr;
    st.column = hot ? static_cast<int>(hot - kHotLetters) + 1 : 0;
    st.row = 0;
    ShowColumn(r);
  }
}

// A letter: the next selectable item that starts with it.
void TakeLetter(MenuRun& r, int k) {
  MenuState& st = r.st;
  char ch = static_cast<char>(std::toupper(k));
  int row = st.row;
  for (int n = 0; n < r.box.count; ++n) {
    row = row >= r.box.count ? 1 : row + 1;
    if (Selectable(r.m, st.column, row) && r.m.text[row][st.column][0] == ch) {
      st.row = row;
      break;
    }
  }
}

// The mouse since the last look: a right press leaves the menu, a left press or drag moves
// to the item or title under the pointer, and its release there chooses. True when the menu
// is finished.
bool TakeMouse(MenuRun& r) {
  Console& c = r.c;
  MenuState& st = r.st;
  int buttons, presses, rightPresses, x, y;
  ReadMousePresses(c, 2, buttons, rightPresses, x, y);
  if (rightPresses > 0 || (buttons & 2)) {
    // The release is waited for, but a terminal that never reports it cannot hold the menu:
    // a key or any other mouse report ends the wait as well.
    if (MouseNow(c).buttons & 2) AwaitEvent(c, -1);
    FinishMenu(r, "\x1b");
    return true;
  }
  ReadMousePresses(c, 1, buttons, presses, x, y);
  if (presses == 0) ReadMouse(c, x, y, buttons);
  int mrow = MouseCellRow(y), mcol = MouseCellCol(x);
  bool moved = mrow != r.lastRow || mcol != r.lastCol;
  r.lastRow = mrow, r.lastCol = mcol;
  // A press counts even when the button is up again by now.
  if (presses > 0 || ((buttons & 1) && moved)) {
    int item = ItemAt(r.box, mrow, mcol);
    if (item > 0) {
      if (Selectable(r.m, st.column, item)) st.row = item;
    } else if (mrow == 1 && TitleAt(r.m, mcol) >= 0) {
      int t = TitleAt(r.m, mcol);
      st.column = t;
      st.row = 0;
      if (t != r.shownColumn) ShowColumn(r);
    } else {
      st.row = 0;
    }
    r.pending = true;
  }
  if (!(MouseNow(c).buttons & 1) && r.pending) {
    ReadMouse(c, x, y, buttons);
    mrow = MouseCellRow(y), mcol = MouseCellCol(x);
    r.pending = false;
    if (ItemAt(r.box, mrow, mcol) > 0 && st.row > 0) {
      FinishMenu(r, "\r");
      return true;
    }
    if (mrow == 1 && TitleAt(r.m, mcol) >= 0) {
      if (!r.box.selectable) {
        FinishMenu(r, "\r");
        return true;
      }
      st.row = FirstSelectable(r.m, st.column, r.box.count);
    }
  }
  return false;
}
}  // namespace

// 1. the bar saved and painted, the current column opened; then until Enter, Esc or a mouse
// choice: 2. the highlight, the date and the time shown; 3. a wait for a key, a mouse report
// or the next second; 4. the key taken; 5. the mouse taken.
void PullDownMenu(Console& c, const MenuTable& m, MenuState& st) {
  ShowCursor(c, false);
  MenuRun r{c, m, st};
  SaveArea(c, {1, 1, 1, kScreenCols}, r.barSaved);
  PaintBar(c, m);
  SetPointerLimits(c, 1, 1, kScreenRows, kScreenCols);
  st.key.clear();
  ShowColumn(r);
  for (;;) {
    HighlightRow(r);
    ShowDateAndTime(c);
    // Nothing to do until a key, a mouse report or the clock's next second: the menu sleeps
    // till then instead of polling the terminal.
    if (KeyBufferEmpty(c)) AwaitEvent(c, SecondsToNextSecond(c.clock));
    // The Alt state is sampled with the key itself: a terminal reports Alt+letter as one key.
    int k = KeyBufferEmpty(c) ? 0 : InkeyCode(c);
    bool alt = LastKeyAlt(c);
    if (k == 13 || k == 27) {
      FinishMenu(r, std::string(1, static_cast<char>(k)));
      return;
    }
    if (k < 0) {
      TakeMoveKey(r, -k, alt);
    } else if (k > 0 && k < 256 && k != '-' && r.box.selectable) {
      TakeLetter(r, k);
    }
    if (MousePresent(c) && TakeMouse(r)) return;
  }
}
