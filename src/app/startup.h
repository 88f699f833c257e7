// Start-up: everything from the record capacity to the information screen, in its fixed order.
#pragma once
#include "app/program.h"

// False when the data cannot be worked on (record.dta cannot be read): prog.startupFailure
// says why, and nothing has been written; the program then ends with status 1.
bool RunStartup(Program& prog);
// The start screen: quillon.bsv from the current folder when it is a whole screen image, the
// built-in one otherwise.
void LoadStartScreen(Console& c);
// The counters and the name index saved at Exit and before the companion program starts.
void SaveCustomerBaseAtExit(Program& prog);
// Highest record number in use (0 for an empty data base).
int TopRecordNumber(const Program& prog);
