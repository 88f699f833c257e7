// The pull-down menu bar of the main screen: the table of titles and items and the engine that
// shows it and lets the user choose with the keyboard or the mouse.
#pragma once
#include <array>
#include <string>

#include "console/screen.h"

constexpr int kMenuRows = 23, kMenuColumns = 11;

// The columns of the main menu, left to right.
enum MenuColumn {
  kColInfo = 0,  // the happy face: the information screen
  kColLookUp,
  kColCreate,
  kColSearch,
  kColSorts,
  kColInvoice,
  kColAccts,
  kColUtils,
  kColInventory,
  kColReports,
  kColExit
};

struct MenuTable {
  // text[row][column]: row 0 the titles, rows 1.. the items; a column's items end at the first
  // empty text; "-" is a separator that can never be highlighted.
  // Every text starts empty without an initialiser (clang 14, which the fuzz build uses,
  // crashes on "{}" here).
  std::array<std::array<std::string, kMenuColumns>, kMenuRows> text;
  std::array<std::array<int16_t, kMenuColumns>, kMenuRows> unavailable{};
};

// What PullDownMenu takes and gives back.
struct MenuState {
  int column = 0;   // 0-10
  int row = 0;      // 0: no item highlighted
  std::string key;  // "\r" when an item (or a title without items) was chosen, "\x1b" for Esc
  int action = 0;   // 0: show the menu, run until a choice or Esc, then put the screen back
};

// Columns of the titles on the bar (title starts), from the table's row 0.
int MenuTitleColumn(const MenuTable& menu, int column);
// Shows the bar and the box of state.column and runs until Enter or Esc; the bar row and the
// area under the box are put back before it returns.
void PullDownMenu(Console& c, const MenuTable& menu, MenuState& state);
