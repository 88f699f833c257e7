/*
 * Tells the user why an invoice action stopped, then waits for a key. The two refusals made before
 * an action starts share ErrorAtRow18 and a cleared screen; the other notices use the standard
 * frame. Nothing but the screen changes here, so what happens next is up to the caller.
 */
#include "invoicing/screens/notices.h"

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/yesno.h"

void WaitAnyKeyRow20(Console& c) {
  PutTextAt(c, " Press Any Key To Continue... ", 20, 25, kBlinkingBrightGreenOnBlack);
  WaitKeyOrClick(c);
}

namespace {
// The text is not centred here, so the caller picks the column to suit its length.
void ErrorAtRow18(Console& c, int col, const std::string& text) {
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  PlayEffect(c, 1);
  PrintAt(c, 18, col, text);
  WaitAnyKeyRow20(c);
}
}  // namespace

void ShowMustLookUp(Console& c) {
  ErrorAtRow18(c, 4,
               " Must look-up or create a db record prior to read / create / edit invoice ");
}

void ShowMustReadInvoice(Console& c) {
  ErrorAtRow18(c, 2,
               "              Must read an invoice prior to editing that invoice.         ");
}

// The headline depends on atNextStart, so that a user whose invoice is still to be completed is
// not led to enter it twice.
void ShowInvoiceStoreFailure(Console& c, const InvoiceStoreResult& r) {
  ClearToStandardFrame(c);
  PlayEffect(c, 1);
  // Writes that could not be put back leave the unit in the journal: the next start stores it.
  ShowCentred(c, r.atNextStart ? " The invoice will be completed at the next start. "
                               : " The invoice was NOT stored. ",
              kBrightWhiteOnBlack, 10);
  ShowCentred(c, " " + r.path + ": " + r.reason + " ", kWhiteOnBlack, 12);
  PressAnyKey(c);
}

void ShowInvoiceDamaged(Console& c, int32_t number, const std::string& path) {
  ClearToStandardFrame(c);
  PlayEffect(c, 1);
  ShowCentred(c, " Invoice # " + std::to_string(number) + " in " + path + " is damaged: ",
              kBrightWhiteOnBlack, 11);
  ShowCentred(c, " it holds more lines than an invoice has room for. ", kBrightWhiteOnBlack, 12);
  PressAnyKey(c);
}

void ShowInvoiceOfAnotherRecord(Console& c, int32_t number, const std::string& ownerText,
                                int record, char slotLetter) {
  ClearToStandardFrame(c);
  PlayEffect(c, 1);
  // An owner text of blanks alone counts as no owner.
  const std::string owner = Trim(ownerText).empty() ? "no record" : "RECORD #" + Trim(ownerText);
  const std::string first = " INVOICE # " + std::to_string(number) + " belongs to " + owner +
                            ", not to RECORD #" + std::to_string(record) + " ";
  const std::string second = " whose slot " + std::string(1, slotLetter) +
                             " names it: it is not read. ";
  // With a six-digit invoice number and four-digit record numbers this line takes 63 characters.
  // The cut at 78 keeps a longer owner text from running past the 80-column row.
  ShowCentred(c, first.substr(0, 78), kBrightWhiteOnBlack, 11);
  ShowCentred(c, second, kBrightWhiteOnBlack, 12);
  PressAnyKey(c);
}
