#include "app/shutdown.h"

#include <unistd.h>

#include "app/startup.h"
#include "console/yesno.h"

const char* const kClosingMessage = " You may now turn system off or enter Dos commands.";

bool ConfirmAndShutDown(Program& prog) {
  Console& c = prog.con;
  SetColour(c, 26, c.bg);
  PrintAt(c, 8, 11, " Are you sure you want to exit the program? ");
  if (YesNoPrompt(c) != kYes) return false;
  SetColour(c, 9, c.bg);
  PrintAt(c, 25, 8, "PLEASE WAIT TO TURN OFF SYSTEM...");
  SaveCustomerBaseAtExit(prog);
  SetColour(c, 7, 0);
  ResetScrollBand(c);
  ClearScreen(c);
  // The run ends outside Quillon's folder, as it always has.
  if (chdir("/") != 0) {
  }
  ClearScreen(c);
  PrintAt(c, 12, 15, kClosingMessage);
  Flush(c);
  prog.exitRequested = true;
  return true;
}
