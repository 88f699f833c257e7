// What the user is told when a print job has been opened or closed. Every notice is framed
// over the screen of the run that printed, waits for a key and then puts that screen back as
// it was (cells, cursor, colours and scroll band), so that what the run showed last, such as
// its total, is still there after the notice.
#pragma once
#include <string>

#include "console/screen.h"
#include "print/printjob.h"

// A job that failed: the alarm and a framed notice with the reason. A job that became a PDF
// file: a framed notice naming the file. Both wait for a key, and give true. A job that went
// to a printer file or command: a framed notice naming the file (its full path) or the command
// for two seconds or until a key is pressed, and false (no key was waited for). A report whose
// own press-any-key wait would follow lets the notice's wait be it, so that one key ends the
// notice. The screen under the notice comes back as it was.
bool ShowPrintResult(Console& c, const PrintResult& result);

// Two centred lines in the standard frame, the first in bright white on row 10 and the second
// in grey on row 12, after the alarm when `alarm` is set; waits for a key.
void ShowPrintNotice(Console& c, const std::string& first, const std::string& second,
                     bool alarm);
