#include "print/printready.h"

#include "console/cp437.h"
#include "console/devices.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "print/printjob.h"
#include "console/keys.h"

int PrinterReady(Console& c) {
  ClearScreen(c);
  PrintAt(c, 12, 34, " Please Wait... ");
  for (;;) {
    std::string why;
    if (ProbePrinter(1, &why)) return kPrinterReady;
    PlayEffect(c, 2);
    PrintAt(c, 12, 10, "Printer not ready - press any key to resume, Esc to cancel");
    // Why the destination cannot be used, under the message (a long reason is cut).
    std::string shown = Cp437FromUtf8(why);
    if (shown.size() > 78) shown = shown.substr(0, 75) + "...";
    PrintAt(c, 14, 1, std::string(80, ' '));
    ShowCentred(c, shown, PrintAttribute(c), 14);
    std::string key = WaitKeyText(c);
    // A soft key answers with its first character; the rest of its text is not typed on
    // into the printing that follows.
    StopSoftKeyTyping(c);
    if (key == "\x1b") return kPrinterCancelled;
  }
}

bool PrintReminderConfirmed(Console& c, const std::string& first, int firstRow,
                            const std::string& second, int secondRow) {
  ClearScreen(c);
  ShowCentred(c, first, kBrightWhiteOnBlack, firstRow);
  ShowCentred(c, second, kBrightWhiteOnBlack, secondRow);
  int k = WaitKeyOrClick(c);
  ClearScreen(c);
  return k != Key::Esc;
}
