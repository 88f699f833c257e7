/*
 * Prints the invoice in hand, once for each pass the user asks for, and tells what became of each
 * job. PrintCurrentInvoice leads the user through the prompts and PrintOnce does the printing. The
 * invoice and the record are only read; the settings may gain a closing remark.
 */
#include "invoicing/screens/invoice_print.h"

#include "console/clock.h"
#include "console/devices.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/yesno.h"
#include "invoicing/store/invoice_report.h"
#include "print/printjob.h"
#include "print/printnotice.h"
#include "print/printready.h"

namespace {
const std::string kNoInvoiceToPrint = " No current invoice - read or create one first ";

// True when the user is ready to print, false for Esc.
bool AlignmentPrompt(Console& c) {
  return PrintReminderConfirmed(c, " Be sure printer is online and paper is aligned... ", 11,
                                " Then Press any key to print or <Esc> to Abort... ", 13);
}

// The closing remark must be filled in before this call, as the settings can't be changed here.
// Each call makes its own job, so a repeat takes the time anew.
void PrintOnce(Console& c, const Invoice& inv, const CustomerRecord& rec, int recordNumber,
               const Settings& settings) {
  ShowCentred(c, " NOW PRINTING ", kBrightWhiteOnBlack, 12);
  PlayEffect(c, 1);
  PrintJob job;
  if (OpenPrintJob(job, "invoice-" + inv.numberText, settings.formsLength, settings.laserFlag,
                   c.clock)) {
    PrintInvoice(job, inv, rec, recordNumber, settings, TimeText(c.clock));
  }
  // The job is closed even when it did not open, so a failed opening also ends in a shown result.
  ShowPrintResult(c, ClosePrintJob(job));
}
}  // namespace

void PrintCurrentInvoice(Console& c, const Invoice& inv, const CustomerRecord& rec,
                         int recordNumber, Settings& settings) {
  // Without an invoice there would only be an empty form with no number to print.
  if (inv.numberText.empty()) {
    ClearToStandardFrame(c);
    ShowCentred(c, kNoInvoiceToPrint, kBrightWhiteOnBlack, 12);
    PressAnyKey(c);
    return;
  }
  if (settings.closingRemark.empty()) settings.closingRemark = kBuiltInClosing;
  for (;;) {
    if (!AlignmentPrompt(c)) return;
    // Back to the alignment prompt, where Esc is the way out.
    if (PrinterReady(c) == kPrinterCancelled) continue;
    PrintOnce(c, inv, rec, recordNumber, settings);
    ClearToStandardFrame(c);
    ShowCentred(c, "Print again? ", kBrightWhiteOnBlack, 12);
    PlayEffect(c, 1);
    Locate(c, 14, 32);
    // Any answer but yes ends the loop; a repeat passes the alignment prompt and the printer check
    // again.
    if (YesNoPrompt(c) != kYes) break;
  }
  ResetScrollBand(c);
  ClearScreen(c);
  DrawStandardFrame(c);
}

void ShowShippingLabels(Console& c) {
  ClearToStandardFrame(c);
  PrintAt(c, 12, 5, "Not available in this version. Will be available next update...");
  PressAnyKey(c);
}
