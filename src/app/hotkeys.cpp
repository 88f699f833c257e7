#include "app/hotkeys.h"

#include <memory>
#include <vector>

#include "console/clock.h"
#include "console/keys.h"
#include "popups/screens/calculator.h"
#include "popups/screens/help.h"
#include "popups/screens/memopad.h"
#include "popups/store/helpfile.h"

namespace {
// The help pages of the pop-ups open now, the innermost last: F1 inside the calculator or the
// memo pad shows the page of its own keys, elsewhere the page of the menu column.
using OpenPopUps = std::vector<int>;

// Notes a pop-up as open for as long as it runs, however it ends.
struct PopUpOpen {
  OpenPopUps& open;
  PopUpOpen(OpenPopUps& o, int helpPage) : open(o) { open.push_back(helpPage); }
  ~PopUpOpen() { open.pop_back(); }
  PopUpOpen(const PopUpOpen&) = delete;
  PopUpOpen& operator=(const PopUpOpen&) = delete;
};
}  // namespace

void SetHotKeys(Program& prog) {
  Console& c = prog.con;
  auto open = std::make_shared<OpenPopUps>();
  SetTrap(c, kTrapF1, [&prog, open] {
    ShowHelp(prog.con,
             open->empty() ? HelpPageNumber(prog.menu.column, prog.menu.row) : open->back());
  });
  SetTrap(c, kTrapF5, [&prog, open] {
    PopUpOpen shown(*open, kCalculatorHelpPage);
    RunCalculator(prog.con, 4, 30, 10, 5,
                  TapePrinter{prog.settings.formsLength, prog.settings.laserFlag});
  });
  SetTrap(c, kTrapF8, [&prog, open] {
    PopUpOpen shown(*open, kMemoPadHelpPage);
    RunMemoPad(prog.con);
  });
  EnableTraps(c, true);
  SetSoftKey(c, 9, "*\r");
  SetSoftKey(c, 2, ShortDateText(c.clock) + "\r");
  SetSoftKey(c, 3, "-");
}
