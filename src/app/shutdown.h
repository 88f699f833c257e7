// The orderly end of a run: the Exit item of the main menu.
#pragma once
#include "app/program.h"

// Asks " Are you sure you want to exit the program? "; on yes saves the counters and the name
// index and shows the closing message. True when the program is to end (with status 0).
bool ConfirmAndShutDown(Program& prog);

extern const char* const kClosingMessage;

// The stop on a hang-up (SIGHUP) or a terminate request (SIGTERM), taken at the next key read
// or poll: the terminal is given back, the counters and the name index are saved as Exit saves
// them (once start-up has loaded them), and the program ends with status 128 + the signal. A
// record being typed and not yet confirmed is not written.
void InstallOrderlyStop(Program& prog);
void StopOnRequest(Program& prog, int signal);
