/*
 * Ties three trapped keys to pop-up screens and three soft keys to text; the traps read the
 * program's state when they fire, so the program must outlive them.
 */
#include "app/hotkeys.h"

#include "console/clock.h"
#include "console/keys.h"
#include "popups/screens/calculator.h"
#include "popups/screens/help.h"
#include "popups/screens/memopad.h"
#include "popups/store/helpfile.h"

void SetHotKeys(Program& prog) {
  Console& c = prog.con;
  SetTrap(c, kTrapF1, [&prog] {
    ShowHelp(prog.con, HelpPageNumber(prog.menu.column, prog.menu.row));
  });
  SetTrap(c, kTrapF5, [&prog] {
    RunCalculator(prog.con, 4, 30, 10, 5,
                  TapePrinter{prog.settings.formsLength, prog.settings.laserFlag});
  });
  SetTrap(c, kTrapF8, [&prog] { RunMemoPad(prog.con); });
  EnableTraps(c, true);
  SetSoftKey(c, 9, "*\r");
  // The date is worked out here, so F2 keeps that text until this runs again.
  SetSoftKey(c, 2, ShortDateText(c.clock) + "\r");
  SetSoftKey(c, 3, "-");
}
