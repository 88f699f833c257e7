/*
 * Ends a run in two ways, both saving the customer base: Exit asks first and leaves by setting
 * exitRequested, while a stop signal asks nothing and leaves through std::exit.
 */
#include "app/shutdown.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "console/terminal.h"
#include "console/yesno.h"

const char* const kClosingMessage = " You may now turn system off or enter Dos commands.";

bool ConfirmAndShutDown(Program& prog) {
  Console& c = prog.con;
  SetColour(c, 26, c.bg);
  PrintAt(c, 8, 11, " Are you sure you want to exit the program? ");
  if (YesNoPrompt(c) != kYes) return false;
  SetColour(c, 9, c.bg);
  PrintAt(c, 25, 8, "PLEASE WAIT TO TURN OFF SYSTEM...");
  // Has to come before chdir, because the data files are found in the current folder.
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

void InstallOrderlyStop(Program& prog) {
  // The handler holds a reference, so prog must stay in place while it is set.
  prog.con.onStop = [&prog](int signal) { StopOnRequest(prog, signal); };
}

void StopOnRequest(Program& prog, int signal) {
  Console& c = prog.con;
  c.onStop = nullptr;  // once
  // The terminal first: after a hang-up nobody is looking, and nothing may wait on it.
  if (c.term) c.term->Release();
  bool saved = false;
  if (prog.customerBaseLoaded) {
    SaveCustomerBaseAtExit(prog);
    saved = true;
  }
  std::fprintf(stderr, "quillon: stopped by %s%s\n", signal == SIGHUP ? "a hang-up" : "a request to end",
               saved ? "; the counters and the customer index were saved" : "");
  // SIGHUP (1) gives status 129, SIGTERM (15) gives 143.
  std::exit(128 + signal);
}
