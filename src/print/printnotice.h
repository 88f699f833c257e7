// What the user is told when a print job has been closed.
#pragma once
#include "console/screen.h"
#include "print/printjob.h"

// A job that failed: the alarm and a framed notice with the reason. A job that became a PDF
// file: a framed notice naming the file. Both wait for a key. A job that went to a printer
// file or command: a framed notice naming the file (its full path) or the command, for two
// seconds or until a key is pressed.
void ShowPrintResult(Console& c, const PrintResult& result);
