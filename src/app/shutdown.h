// The orderly end of a run: the Exit item of the main menu.
#pragma once
#include "app/program.h"

// Asks " Are you sure you want to exit the program? "; on yes saves the counters and the name
// index and shows the closing message. True when the program is to end (with status 0).
bool ConfirmAndShutDown(Program& prog);

extern const char* const kClosingMessage;
