/*
 * Pages the invoice in hand onto the console and then files it. ShowInvoiceSummary computes the
 * sums first, since both the totals block and ShowTransactionsSummary print them from the invoice.
 * The three store functions nest: the display and group file, then the customer record, then the
 * journal commit that covers both. A false result from an inner one stops the outer ones.
 */
#include "invoicing/screens/summary.h"

#include <algorithm>

#include "console/format.h"
#include "console/keys.h"
#include "console/palette.h"
#include "console/yesno.h"
#include "customers/screens/dbscreens.h"
#include "invoicing/screens/notices.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/totals.h"

namespace {
const char* const kAmount = "$#####.##";

// Moves the cursor to the column of its row.
void Tab(Console& c, int col) { Locate(c, CursorAt(c).row, col); }

void PrintHeading(Console& c) {
  Locate(c, 2, 3);
  Print(c, "Qty.");
  Tab(c, 10);
  Print(c, "Part number");
  Tab(c, 28);
  Print(c, "Description");
  Tab(c, 55);
  Print(c, "Unit price");
  Tab(c, 68);
  PrintLine(c, "Extension");
  NewLine(c);
}

// Quiet drops only the wait; the screen is still cleared, so the next page starts empty.
void EndPage(InvoiceDesk d) {
  if (!d.invoicing.flags.quiet) PressAnyKey(d.con);
  ClearScreen(d.con);
}

// One line of the totals block: the caption, then the amount from column 18.
void TotalLine(Console& c, const std::string& caption, double amount) {
  Print(c, caption);
  // A caption already past column 18 keeps its place, so the amount follows it instead of
  // overwriting its end.
  if (CursorAt(c).col < 18) Tab(c, 18);
  PrintLine(c, FormatNumber(kAmount, amount));
}
}  // namespace

// Prints the balance from inv.sums without computing it. A freshly parsed invoice has its sums
// reset to zero, so ComputeInvoiceTotals must have run before this.
void ShowTransactionsSummary(InvoiceDesk d) {
  Console& c = d.con;
  const Invoice& inv = d.invoicing.invoice;
  PrintLine(c, "Transactions Summary:");
  Print(c, "Type");
  Tab(c, 15);
  Print(c, " Date");
  Tab(c, 35);
  Print(c, "Amount");
  Tab(c, 53);
  PrintLine(c, "Pymt method / other");
  // Keeps the loop inside the transactions array whatever count the invoice holds.
  int count = std::clamp<int>(inv.transactionCount, 0, kMaxTransactions);
  for (int t = 0; t < count; ++t) {
    const Transaction& x = inv.transactions[t];
    Print(c, x.type);
    Tab(c, 15);
    Print(c, x.date);
    Tab(c, 35);
    Print(c, "$" + x.amount);
    Tab(c, 55);
    PrintLine(c, x.method);
  }
  Print(c, std::string(80, '-'));
  PrintLine(c, FormatNumber("BALANCE DUE:$#####.##", inv.sums.balanceDue));
  if (d.invoicing.flags.quiet) return;
  PutTextAt(c, "Press <Enter> to continue...", 23, 26, kBlinkingGreenOnBlack);
  for (;;) {
    int key = WaitKeyOrClick(c);
    if (key == Key::Enter || key >= Key::MouseLeft) break;
  }
  SetColour(c, kBrightGreen, kBlack);
}

void ShowInvoiceSummary(InvoiceDesk d) {
  Console& c = d.con;
  Invoice& inv = d.invoicing.invoice;
  ComputeInvoiceTotals(inv, Field(d.db.record, 20));
  ResetScrollBand(c);
  ClearScreen(c);
  PrintHeading(c);

  const int lines = LinesInUse(inv);
  // The last page gets its own wait and clear only if the lines in use match the item count;
  // otherwise the totals follow directly below the last item.
  const bool toTheCount = lines == std::clamp<int>(inv.itemCount, 0, kMaxCodeItems);
  int onPage = 0;
  for (int i = 0; i < lines; ++i) {
    const CodeItem& item = inv.items[i];
    ++onPage;
    Locate(c, onPage + 4, 3);
    Print(c, item.quantity);
    Tab(c, 10);
    Print(c, item.itemNumber);
    Tab(c, 28);
    Print(c, item.description);
    Tab(c, 55);
    Print(c, FormatNumber(kAmount, inv.unitPrices[i]));
    Tab(c, 68);
    PrintLine(c, FormatNumber(kAmount, LineExtension(item, inv.unitPrices[i])));
    const int n = i + 1;
    // With 14 items counted, pages end after 11 and 14, and item 12 starts again at row 5. With
    // exactly 11 there is one page end and no second heading.
    if (n == 11 || n == 21 || (n == lines && toTheCount)) {
      EndPage(d);
      onPage = 0;
      if (n != lines) PrintHeading(c);
    }
  }

  const InvoiceSums& s = inv.sums;
  Print(c, std::string(80, '-'));
  TotalLine(c, TrimLeft(FieldLabel(d.settings, 43)) + " ", s.codeItemTotal);
  TotalLine(c, TrimLeft(FieldLabel(d.settings, 42)) + " ", s.nonCodeTotal);
  TotalLine(c, TrimLeft(FieldLabel(d.settings, 28)) + ": ", s.otherCharges);
  TotalLine(c, "      Sales tax: ", s.salesTax);
  TotalLine(c, "          TOTAL: ", s.total);
  Print(c, std::string(80, '-'));
  ShowTransactionsSummary(d);
}

bool ShowAndStoreInvoice(InvoiceDesk d) {
  Console& c = d.con;
  ShowInvoiceSummary(d);
  ResetScrollBand(c);
  ClearScreen(c);
  PrintAt(c, 12, 25, " Storing invoice to hard disk ");
  Flush(c);
  // Changes the slot and counter only in memory; they reach the disk with the customer record.
  InvoiceStoreResult r =
      StoreInvoice(d.invoicing, d.db.record, d.db.current, d.db.lastInvoice);
  switch (r.outcome) {
    case InvoiceStoreOutcome::kStored:
      return true;
    case InvoiceStoreOutcome::kNoNumber:
      return false;
    case InvoiceStoreOutcome::kNotCurrentInvoice:
      ShowMustReadInvoice(c);
      return false;
    case InvoiceStoreOutcome::kWriteFailed:
      ShowInvoiceStoreFailure(c, r);
      return false;
  }
  return false;
}

bool StoreInvoiceAndRecord(InvoiceDesk d) {
  if (!ShowAndStoreInvoice(d)) return false;
  return WriteRecordOnScreen(d.con, d.db);
}

bool StoreInvoiceUnit(InvoiceDesk d, JournalUnit& unit) {
  // Copies, not references: the store rewrites the header, number text, flags, slot and counter in
  // place.
  const InvoiceState invoicing = d.invoicing;
  const CustomerRecord record = d.db.record;
  const int32_t counter = d.db.lastInvoice;
  const bool stored = StoreInvoiceAndRecord(d);
  JournalResult done;
  if (stored) {
    // Must follow the store, which is what sets a new invoice's number text.
    RelabelJournalUnit("invoice " + d.invoicing.invoice.numberText);
    done = unit.Commit();
    if (done) return true;
  }
  // Nothing of the unit reached the disk: memory is put back to match, and the invoice must be
  // read again before its lines are edited (the lines in hand were never stored, and stock
  // moves are reckoned from them).
  d.invoicing = invoicing;
  // Comes after the restore, which would otherwise bring the old flag back.
  d.invoicing.flags.ready = false;
  d.db.record = record;
  d.db.lastInvoice = counter;
  d.db.topOnDisk = -1;
  d.db.lastInvoiceOnDisk = -1;
  // Only a failed commit is reported here, repacked as a store failure to use the same notice.
  if (stored) {
    InvoiceStoreResult failure;
    failure.outcome = InvoiceStoreOutcome::kWriteFailed;
    failure.path = done.path;
    failure.reason = done.reason;
    failure.atNextStart = done.atNextStart;
    ShowInvoiceStoreFailure(d.con, failure);
  }
  return false;
}
