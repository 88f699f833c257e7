// Start-up: everything from the record capacity to the information screen, in its fixed order.
#pragma once
#include "app/program.h"

void RunStartup(Program& prog);
// The start screen: quillon.bsv from the current folder when it is a whole screen image, the
// built-in one otherwise.
void LoadStartScreen(Console& c);
// The counters and the name index saved at Exit and before the companion program starts.
void SaveCustomerBaseAtExit(Program& prog);
// Highest record number in use (0 for an empty data base).
int TopRecordNumber(const Program& prog);
