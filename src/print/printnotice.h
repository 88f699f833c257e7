// What the user is told when a print job has been closed.
#pragma once
#include "console/screen.h"
#include "print/printjob.h"

// A job that failed: the alarm and a framed notice with the reason. A job that became a PDF
// file: a framed notice naming the file. Both wait for a key, and that key gives the screen
// underneath back; true when a notice was shown. A job that went to a printer file or command
// says nothing. A report whose own press-any-key wait would follow lets the notice's wait be it.
bool ShowPrintResult(Console& c, const PrintResult& result);
