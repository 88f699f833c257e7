#include "app/shutdown.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "console/journal.h"
#include "console/palette.h"
#include "console/terminal.h"
#include "console/yesno.h"

const char* const kClosingMessage = " You may now turn system off or enter Dos commands.";

bool ConfirmAndShutDown(Program& prog) {
  Console& c = prog.con;
  SetColour(c, kBlinking + kBrightGreen, BackgroundColour(c));
  PrintAt(c, 8, 11, " Are you sure you want to exit the program? ");
  if (YesNoPrompt(c) != kYes) return false;
  SetColour(c, kBrightBlue, BackgroundColour(c));
  PrintAt(c, 25, 8, "PLEASE WAIT TO TURN OFF SYSTEM...");
  SaveCustomerBaseAtExit(prog);
  SetColour(c, kWhite, kBlack);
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
  SetStopHandler(prog.con, [&prog](int signal) { StopOnRequest(prog, signal); });
}

void StopOnRequest(Program& prog, int signal) {
  Console& c = prog.con;
  SetStopHandler(c, nullptr);  // once
  // The terminal first: after a hang-up nobody is looking, and nothing may wait on it.
  if (TerminalOf(c)) TerminalOf(c)->Release();
  // A piece of work left open (an invoice being written) is not done, as if abandoned; what
  // was done is flushed and the journal removed. The counters are then saved to disk, not
  // kept with the open work.
  AbandonJournalUnits();
  (void)JournalCheckpoint();
  // Saved straight through the store: nobody is there to answer a notice.
  std::string saved;
  if (prog.customerBaseLoaded) {
    StoreResult counters = SaveTopRecord(prog.db);
    StoreResult index = SaveIndexFile(prog.db);
    saved = counters && index ? "; the counters and the customer index were saved"
            : !counters       ? "; " + counters.path + " could not be saved: " + counters.reason
                              : "; " + index.path + " could not be saved: " + index.reason;
  }
  std::fprintf(stderr, "quillon: stopped by %s%s\n",
               signal == SIGHUP ? "a hang-up" : "a request to end", saved.c_str());
  std::exit(128 + signal);
}
