#include "app/hotkeys.h"

#include "console/clock.h"
#include "console/keys.h"

void SetHotKeys(Program& prog) {
  Console& c = prog.con;
  EnableTraps(c, true);
  SetSoftKey(c, 9, "*\r");
  SetSoftKey(c, 2, ShortDateText(c.clock) + "\r");
  SetSoftKey(c, 3, "-");
}
