/*
 * Shows a one-screen notice centred on 80 columns; the column-and-row form finds its text in a
 * freshly built menu table, then calls the text form.
 */
#include "app/notyet.h"

#include "app/mainmenu.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/palette.h"
#include "console/yesno.h"

void NotYetNotice(Program& prog, const std::string& item) {
  Console& c = prog.con;
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  std::string t = " " + Trim(item) + " ";
  PutTextAt(c, t, 10, (80 - static_cast<int>(t.size())) / 2, kBlackOnWhite);
  // 58 characters, so it starts at column (80 - 58) / 2 = 11.
  std::string msg = "This part of Quillon is not installed in this version yet.";
  PutTextAt(c, msg, 12, (80 - static_cast<int>(msg.size())) / 2, kBrightWhiteOnBlack);
  PressAnyKey(c);
}

void NotYetNotice(Program& prog, int column, int row) {
  MenuTable m = MainMenuTable(prog);
  // Bounds are checked before indexing; row 0 holds titles, so it counts as no item and falls back
  // to the title below.
  std::string item = column >= 0 && column < kMenuColumns && row >= 1 && row < kMenuRows
                         ? m.text[row][column]
                         : "";
  SetColour(prog.con, kWhite, kBlack);
  NotYetNotice(prog, item.empty() && column >= 0 && column < kMenuColumns ? m.text[0][column]
                                                                          : item);
}
