// Printer readiness: every printing action asks it first.
#pragma once
#include <string>

#include "console/screen.h"

constexpr int kPrinterReady = -1, kPrinterCancelled = 0;

// Clears the screen, shows " Please Wait... " and asks the printer until it can take output
// (-1) or the user gives up with Esc at the not-ready message (0).
int PrinterReady(Console& c);

// The reminder before a print: two lines centred in bright white on a cleared screen, then a
// key; false when it is Esc. The screen is cleared again either way.
bool PrintReminderConfirmed(Console& c, const std::string& first, int firstRow,
                            const std::string& second, int secondRow);
