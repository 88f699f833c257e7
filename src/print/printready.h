// Printer readiness: every printing action asks it first.
#pragma once
#include "console/screen.h"

constexpr int kPrinterReady = -1, kPrinterCancelled = 0;

// Clears the screen, shows " Please Wait... " and asks the printer until it can take output
// (-1) or the user gives up with Esc at the not-ready message (0).
int PrinterReady(Console& c);
