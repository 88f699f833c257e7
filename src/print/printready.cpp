#include "print/printready.h"

#include "console/devices.h"
#include "print/printjob.h"
#include "console/keys.h"

int PrinterReady(Console& c) {
  ClearScreen(c);
  PrintAt(c, 12, 34, " Please Wait... ");
  for (;;) {
    if (ProbePrinter(1)) return kPrinterReady;
    PlayEffect(c, 2);
    PrintAt(c, 12, 10, "Printer not ready - press any key to resume, Esc to cancel");
    std::string key = WaitKeyText(c);
    // A soft key answers with its first character; the rest of its text is not typed on
    // into the printing that follows.
    c.typing.clear();
    if (key == "\x1b") return kPrinterCancelled;
  }
}
