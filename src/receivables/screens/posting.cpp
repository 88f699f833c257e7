#include "receivables/screens/posting.h"

#include <cctype>
#include <string>

#include "console/datein.h"
#include "console/devices.h"
#include "console/files.h"
#include "console/format.h"
#include "console/journal.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/txtin.h"
#include "console/yesno.h"
#include "customers/screens/dbscreens.h"
#include "invoicing/screens/header.h"
#include "invoicing/screens/summary.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/totals.h"
#include "print/printready.h"
#include "receivables/screens/reportline.h"
#include "receivables/store/credit.h"
#include "receivables/store/posting.h"
#include "receivables/store/shares.h"
#include "receivables/store/statements.h"

namespace {
const uint8_t kFieldColours = PaletteAttribute(kBlack, kWhite);

int OneKey(Console& c) {
  int k = WaitKeyOrClick(c);
  return k > 0 && k < 256 ? std::toupper(k) : k;
}

bool InvoiceOfCurrentRecord(const InvoiceDesk& d) {
  return d.db.current >= 1 && NumberValue(d.invoicing.invoice.recordText) == d.db.current;
}

// A notice on a cleared screen that waits for a key.
void Notice(Console& c, const std::string& first, const std::string& second) {
  PlayEffect(c, 1);
  ClearToStandardFrame(c);
  ShowCentred(c, first, kBrightWhiteOnBlack, 10);
  if (!second.empty()) ShowCentred(c, second, kWhiteOnBlack, 12);
  PressAnyKey(c);
}

// What was in hand before a posting, put back when it is not posted: the invoice in memory,
// its flags, the customer record and the counters.
struct PostingUndo {
  Invoice invoice;
  InvoiceFlags flags;
  CustomerRecord record;
  int16_t current = 0;
  int32_t lastInvoice = 0;

  explicit PostingUndo(const InvoiceDesk& d)
      : invoice(d.invoicing.invoice), flags(d.invoicing.flags), record(d.db.record),
        current(d.db.current), lastInvoice(d.db.lastInvoice) {}

  void Memory(InvoiceDesk& d) const {
    d.invoicing.invoice = invoice;
    d.invoicing.flags = flags;
    d.db.record = record;
    d.db.current = current;
    d.db.lastInvoice = lastInvoice;
    d.db.topOnDisk = -1;  // not known: the next record write saves the counters again
    d.db.lastInvoiceOnDisk = -1;
  }
};

// Where the rest of a batch's credit stands while the batch goes on: Credit.act from the
// length it had when the batch began, holding the overpayment record of what is left (or
// nothing). Each posting of the batch rewrites it in the same unit, so that the money handed
// to the batch is always in the invoices paid or in Credit.act.
struct CreditTail {
  int64_t offset = 0;
  std::string bytes;
};

// Stores the invoice (its new transaction k added already) and its record and appends the
// ledger entry, as one unit of the journal (with the batch's credit, when given): all of it
// reaches the disk or none. True when it did. On a failure the user is told which file failed
// and that nothing was posted, and memory is put back as it was.
bool StoreAndEnter(InvoiceDesk d, const PostingUndo& undo, const std::string& label,
                   const CreditTail* credit) {
  Console& c = d.con;
  JournalUnit unit(label);
  if (!ShowAndStoreInvoice(d)) {
    undo.Memory(d);
    Notice(c, " Nothing was posted: the invoice could not be stored. ", "");
    return false;
  }
  if (!WriteRecordOnScreen(c, d.db)) {
    undo.Memory(d);
    Notice(c, " Nothing was posted: record.dta could not be written. ", "");
    return false;
  }
  const Invoice& inv = d.invoicing.invoice;
  LedgerWrite w = AppendLedgerEntry(LedgerEntryFor(inv, inv.transactionCount, d.db.record, d.db.current));
  if (!w.ok) {
    undo.Memory(d);
    Notice(c, " Nothing was posted: " + w.path + " could not be written. ", " " + w.reason + " ");
    return false;
  }
  if (credit) JournalReplaceTail(kCreditFile, credit->offset, credit->bytes);
  JournalResult done = unit.Commit();
  if (!done) {
    undo.Memory(d);
    // Writes that could not be put back leave the unit in the journal: the next start posts it.
    if (done.atNextStart)
      Notice(c, " The posting will be completed at the next start. ",
             " " + done.path + ": " + done.reason + " ");
    else
      Notice(c, " Nothing was posted: " + done.path + " could not be written. ", " " + done.reason + " ");
    return false;
  }
  return true;
}

void PostingHeader(InvoiceDesk d, const std::string& billing) {
  Console& c = d.con;
  const Invoice& inv = d.invoicing.invoice;
  PrintLine(c, "Current invoice# " + inv.numberText + " from record# " + std::to_string(d.db.current));
  PrintLine(c, billing);
  SetColour(c, kBlack, kWhite);
  PrintLine(c, " Balance due  " + FormatNumber("$######.##", inv.sums.balanceDue));
}

// Reads a text entry until it is not empty; later tries on the next line, without the label.
std::string NonEmptyEntry(Console& c, const std::string& label) {
  std::string text = LineEntry(c, label);
  while (Trim(text).empty()) text = LineEntry(c, "");
  return text;
}

// 1. Posting needs an invoice read (or written) since the last posting, and it must be an
// invoice of the customer in hand: posting another customer's invoice would file it into this
// customer's slot. False, after the notice, when there is none.
bool InvoiceInHandToPost(InvoiceDesk d) {
  Console& c = d.con;
  if (d.invoicing.flags.ready && InvoiceOfCurrentRecord(d)) return true;
  PlayEffect(c, 1);
  SetColour(c, kWhite, kBlack);
  ClearScreen(c);
  PrintAt(c, 12, 13, " MUST READ INVOICE PRIOR TO POSTING ACCOUNT DATA... ");
  SetColour(c, kBlinking + kBrightGreen, kBlack);
  PressAnyKey(c);
  SetColour(c, kWhite, kBlack);
  return false;
}

// 2. The invoice has a number and room for one more transaction; false, after the notice,
// when it has not.
bool RoomToPost(Console& c, const Invoice& inv) {
  SetColour(c, kWhite, kBlack);
  ClearScreen(c);
  if (NumberValue(inv.numberText) <= 0) {
    PrintLine(c, "Invoice must be read prior to this transaction.");
    NewLine(c);
    PrintLine(c, "Press any key for menu...");
    WaitKeyOrClick(c);
    return false;
  }
  if (!HasRoomForTransaction(inv)) {
    Notice(c, " Invoice " + inv.numberText + " holds 25 transactions, all it has room for. ",
           " Nothing was posted. ");
    return false;
  }
  return true;
}

// 3. The posting screen's head.
void ShowPostingScreen(InvoiceDesk d, const Invoice& inv) {
  Console& c = d.con;
  PostingHeader(d, "Billing Name: " + Field(d.db.record, 3) + " " + Field(d.db.record, 2) +
                       "  " + "Invoice Date: " + inv.header[0]);
  Print(c, std::string(80, '-'));
  NewLine(c);
  PrintLine(c, "Accounts Received: Processes customer payments and ");
  PrintLine(c, " debits (returned checks or corrections to credit incorrect payment entries):");
  NewLine(c);
  NewLine(c);
  Print(c, std::string(80, '-'));
}

// 4. The type: 'P', 'D', or Esc.
int TransactionType(Console& c) {
  for (;;) {
    PutTextAt(c, Spaces(80), 11, 1, PrintAttribute(c));
    PrintAt(c, 11, 1, "Type of transaction: (P)ayment or (D)ebit or <Esc> to cancel.");
    ShowCursor(c, true);
    int type = OneKey(c);
    ShowCursor(c, false);
    if (type == Key::Esc || type == 'P' || type == 'D') return type;
    ClearScreen(c);
    PrintAt(c, 1, 1, " Press P or D ");
  }
}

// 5. The amount: commas as thousands separators are allowed; text that is not a number is
// asked for again.
std::string AmountTyped(Console& c, bool debit) {
  EntryOptions onLine;
  onLine.staysOnLine = true;
  std::string amount = TypedAmountText(LineEntry(c, "Amount $ ", onLine), debit);
  while (amount.empty()) {
    PlayEffect(c, 1);
    NewLine(c);
    amount = TypedAmountText(LineEntry(c, "Amount $ ", onLine), debit);
  }
  return amount;
}

// 6. The date names the month file: one that gives no month of 1-12 and two-digit year is
// asked for again. False on Esc.
bool DateTyped(Console& c, bool debit, std::string& date) {
  for (;;) {
    int row = CursorAt(c).row;
    PutTextAt(c, Spaces(80), row, 1, PrintAttribute(c));
    Locate(c, row, 1);
    Print(c, debit ? "Date of debit:  " : "Payment date:  ");
    int exitCode = 0;
    DateField(c, date, exitCode, kFieldColours);
    SetColour(c, kBlack, kWhite);
    if (exitCode == kFieldEscape) return false;
    if (!MonthFileName(date).empty()) return true;
    PlayEffect(c, 1);
    Locate(c, row, 1);
  }
}

// 8. "IS INFORMATION CORRECT? y/n": true for Y.
bool InformationCorrect(Console& c) {
  NewLine(c);
  NewLine(c);
  Print(c, "IS INFORMATION CORRECT? y/n  ");
  int answer = OneKey(c);
  while (answer != 'Y' && answer != 'N') {
    PlayEffect(c, 1);
    NewLine(c);
    PrintLine(c, "Type 'Y' or 'N'");
    answer = OneKey(c);
  }
  return answer == 'Y';
}

// 9. The transaction added to the invoice, which is stored with the record and the month file.
void PostTransaction(InvoiceDesk d, const Transaction& t, bool debit) {
  Console& c = d.con;
  Invoice& inv = d.invoicing.invoice;
  PostingUndo undo(d);
  AddTransaction(inv, t);
  SetColour(c, kBrightGreen, kBlack);
  if (ColourDisplay(c)) ClearScreen(c);
  ShowInvoiceHeader(d);
  const std::string label = std::string(debit ? "debit" : "payment") + " on invoice " + inv.numberText;
  if (!StoreAndEnter(d, undo, label, nullptr)) return;
  Locate(c, CursorAt(c).row, 22);
  Print(c, " Writing payment to accounts received. ");
  Flush(c);
}
}  // namespace

void PostPayment(InvoiceDesk d) {
  Console& c = d.con;
  InvoiceState& st = d.invoicing;
  ResetScrollBand(c);
  if (!InvoiceInHandToPost(d)) return;
  st.flags.ready = false;
  for (;;) {
    Invoice& inv = st.invoice;
    if (!RoomToPost(c, inv)) return;
    ShowPostingScreen(d, inv);
    int type = TransactionType(c);
    if (type == Key::Esc) return;
    const bool debit = type == 'D';
    NewLine(c);
    std::string amount = AmountTyped(c, debit);
    NewLine(c);
    std::string date;
    if (!DateTyped(c, debit, date)) return;
    NewLine(c);
    // 7.
    std::string method = NonEmptyEntry(c, debit ? "Reason: " : "Method of pymt.:  ");
    st.flags.existingInvoice = true;
    if (!InformationCorrect(c)) continue;  // the typed transaction is not kept
    PostTransaction(d, Transaction{debit ? "D" : "P", amount, date, method}, debit);
    return;
  }
}

namespace {
// The overpayments of one visit to the batch payment go out as one print job, opened with
// the first of them and closed with the form feed at the end.
struct OverpaymentPrinter {
  PrintJob job;
  bool open = false;
  bool refused = false;

  bool Open(InvoiceDesk d) {
    if (open) return true;
    if (refused) return false;
    if (PrinterReady(d.con) != kPrinterReady ||
        !OpenReportJob(d.con, job, "overpayments", d.settings.formsLength, d.settings.laserFlag)) {
      refused = true;
      return false;
    }
    open = true;
    return true;
  }
  void Close(InvoiceDesk d) {
    if (!open) return;
    PrintJobFormFeed(job);
    CloseReportJob(d.con, job);
    open = false;
  }
};

struct BatchInputs {
  std::string date, typedAccount, method;
  float account = 0;
  double credit = 0;
};

// 1. The invoice of the slot read and taken in hand, with its totals: false when it cannot be
// read, belongs to another record (a notice says so and it is passed over) or has no room for
// another transaction (it is not open to the batch).
bool BatchInvoiceInHand(InvoiceDesk d, int slot, int32_t number) {
  Console& c = d.con;
  InvoiceState& st = d.invoicing;
  Invoice found;
  InvoiceReadResult r = ReadInvoice(number, found);
  if (!r.found()) {
    Notice(c, " Invoice " + std::to_string(number) + " of record " + std::to_string(d.db.current) +
                  " could not be read: it was passed over. ",
           " " + r.path + " ");
    return false;
  }
  if (!InvoiceBelongsTo(found, d.db.current)) {
    Notice(c, " Invoice " + std::to_string(number) + " belongs to record " +
                  Trim(found.recordText) + ", not to record " + std::to_string(d.db.current) + ": ",
           " it was passed over. ");
    return false;
  }
  if (!HasRoomForTransaction(found)) return false;
  found.slot = static_cast<int16_t>(slot);
  st.invoice = found;
  st.flags.ready = true;
  st.flags.newInvoice = false;
  ComputeInvoiceTotals(st.invoice, Field(d.db.record, 20));
  return true;
}

// 2. The posting screen of the invoice in hand; false (after its notice) when it has no number.
bool ShowBatchPosting(InvoiceDesk d) {
  Console& c = d.con;
  InvoiceState& st = d.invoicing;
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  if (NumberValue(st.invoice.numberText) <= 0) {
    PrintLine(c, "Invoice must be read prior to this transaction.");
    NewLine(c);
    PrintLine(c, "Press any key for menu...");
    WaitKeyOrClick(c);
    return false;
  }
  PostingHeader(d, "Billing Name: " + TrimRight(Field(d.db.record, 2)));
  NewLine(c);
  NewLine(c);
  Print(c, std::string(80, '-'));
  SetColour(c, kBrightGreen, kBlack);
  if (!st.flags.quiet) PressAnyKey(c);
  return true;
}

// The batch posting step for one slot of the record in hand:
//   1. the invoice read and checked;
//   2. its posting screen;
//   3. payment p posted to it, stored with its record and entered in the ledger, with the
//      rest of the credit in Credit.act, as one unit.
// False when nothing was posted (the payment then goes back to the credit).
bool PostBatchPayment(InvoiceDesk d, int slot, int32_t number, double p, const BatchInputs& in,
                      const CreditTail& credit) {
  Console& c = d.con;
  InvoiceState& st = d.invoicing;
  if (!BatchInvoiceInHand(d, slot, number) || !ShowBatchPosting(d)) return false;
  // 3.
  PostingUndo undo(d);
  AddTransaction(st.invoice, BatchTransaction(p, in.date, in.method));
  st.flags.existingInvoice = true;
  if (ColourDisplay(c)) ClearScreen(c);
  ShowInvoiceHeader(d);
  if (!StoreAndEnter(d, undo, "batch payment on invoice " + st.invoice.numberText, &credit))
    return false;
  PrintLine(c, "Writing payment to accounts received.");
  return true;
}

// Keeps the overpayment in Credit.act: appended when no posting of the batch has, otherwise
// the record the last posting left there is made this one (when the fields differ).
bool KeepOverpayment(const Overpayment& o, const std::string& typedAccount, const CreditTail* kept,
                     std::string& reason) {
  const std::string text = OverpaymentText(o);
  if (kept && kept->bytes == text) return true;
  JournalUnit unit("overpayment of account " + typedAccount);
  if (kept) {
    JournalReplaceTail(kCreditFile, kept->offset, text);
  } else if (!AppendOverpayment(o, &reason)) {
    return false;
  }
  JournalResult done = unit.Commit();
  if (!done) reason = done.path + ": " + done.reason;
  return done.ok;
}

void ReportOverpayment(InvoiceDesk d, const BatchInputs& in, double remaining,
                       const std::string& lastAccount, const std::string& lastName,
                       OverpaymentPrinter& printer, const CreditTail* kept) {
  Console& c = d.con;
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  std::string amount = FormatNumber("$#####.##", remaining);
  if (printer.Open(d)) {
    PrintJobLine(printer.job, lastAccount);
    PrintJobLine(printer.job, lastName);
    PrintJobLine(printer.job, in.date);
    PrintJobLine(printer.job, "Account # " + in.typedAccount);
    PrintJobLine(printer.job, "OVERPAYMENT of Acct. by " + amount);
  }
  ClearScreen(c);
  PrintLine(c, "OVERPAYMENT of " + amount);
  std::string reason;
  if (!KeepOverpayment({in.date, lastAccount, lastName, in.typedAccount, remaining}, in.typedAccount,
                       kept, reason)) {
    Notice(c, " The overpayment could not be kept in " + std::string(kCreditFile) + ". ",
           " " + reason + " ");
    SetColour(c, kWhite, kBlack);
    ClearScreen(c);
    PrintLine(c, "OVERPAYMENT of " + amount);
  }
}

// The payment date of a batch, asked on the cursor's row until it names a month file; false
// when Esc leaves the batch.
bool AskBatchDate(Console& c, std::string& date) {
  const std::string prompt = "ENTER PAYMENT DATE (MM-DD-YY) or press F2 for auto-date. ";
  EntryOptions onLine;
  onLine.staysOnLine = true;
  const int row = CursorAt(c).row;
  for (;;) {
    PutTextAt(c, Spaces(kScreenCols), row, 1, PrintAttribute(c));
    Locate(c, row, 1);
    if (!LineEntryOrEscape(c, prompt, date, onLine)) return false;
    if (!MonthFileName(date).empty()) break;
    PlayEffect(c, 1);
    ShowCentred(c, "Date refused: it must be MM-DD-YY, month 01 to 12. <Esc> leaves the batch.",
                kBrightWhiteOnBlack, 12);
  }
  PutTextAt(c, Spaces(kScreenCols), 12, 1, PrintAttribute(c));
  return true;
}

// 2. The batch's introduction; false when Esc leaves the batch.
bool BatchIntroduction(Console& c) {
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  NewLine(c);
  NewLine(c);
  NewLine(c);
  PrintLine(c, " This mode allows payment of accounts by account # only. This allows for ");
  PrintLine(c, " payment of any number of open invoices all at once. Any remaining customer");
  PrintLine(c, " credit due to overpayment will be printed to a customer credit file.");
  ShowCentred(c, "Press any key to continue...or <Esc> to escape.", kBrightWhiteOnBlack, 12);
  int k = WaitKeyOrClick(c);
  ClearScreen(c);
  return k != Key::Esc;
}

enum class BatchEntry { kGo, kAgain, kLeave };

// 3. The date, the account number, the credit and the method of payment. The date names the
// month file of every payment of the batch: a date that names none is refused with its reason
// and asked again in the same place, and Esc there leaves the batch (kLeave). An account number
// that is no number is refused with a notice, and the batch begins again (kAgain).
BatchEntry BatchInputsTyped(Console& c, BatchInputs& in) {
  if (!AskBatchDate(c, in.date)) return BatchEntry::kLeave;
  EntryOptions onLine;
  onLine.staysOnLine = true;
  NewLine(c);
  NewLine(c);
  in.typedAccount = LineEntry(c, "Enter Acct. # to credit.");
  in.account = static_cast<float>(NumberValue(in.typedAccount));
  if (in.account == 0) {
    ClearScreen(c);
    PlayEffect(c, 1);
    PrintAt(c, 12, 16, "Error - Improper account number...Try again...");
    PressAnyKey(c);
    return BatchEntry::kAgain;
  }
  NewLine(c);
  std::string typedCredit = LineEntry(c, "Enter credit. (Enter the amount of customer payment.) ");
  in.credit = RoundToPlaces(NumberValue(TypedAmountText(typedCredit, false)), 2);
  NewLine(c);
  in.method = LineEntry(c, "Enter method of payment. (ck#, visa/mc, etc.) ", onLine);
  return BatchEntry::kGo;
}

// 4. The reminder to put the printer online; false when Esc leaves the batch.
bool PrinterOnlineConfirmed(Console& c) {
  return PrintReminderConfirmed(c, " Be sure printer is online...", 10,
                                "Press any key to continue...or <Esc> to escape.", 12);
}

// Where the walk over an account stands: the credit left, the fields of the last record read
// (kept apart for the overpayment: the record in hand is not touched until a record of the
// account is read) and the tail of Credit.act that holds the rest of the credit.
struct BatchWalk {
  double remaining = 0;
  std::string lastAccount, lastName;
  CreditTail credit;
  bool creditKept = false;  // a posting has put the rest of the credit in Credit.act
};

// 5b. Slot s of the record in hand: its open balance paid from the credit left. A payment
// that was not posted stays part of the credit.
void PaySlot(InvoiceDesk d, int s, const BatchInputs& in, BatchWalk& w) {
  InvoiceState& st = d.invoicing;
  double b = NumberValue(Field(d.db.record, 20 + 4 * s));
  int32_t number = static_cast<int32_t>(RoundToInteger(NumberValue(Field(d.db.record, 20 + 4 * s - 3))));
  double p = BatchPaymentFor(b, w.remaining);
  if (p <= 0 || number <= 0) {
    if (p > 0) w.remaining = RoundToPlaces(w.remaining + p, 2);
    return;
  }
  st.flags.quiet = true;
  CreditTail next = w.credit;
  next.bytes = w.remaining > 0 ? OverpaymentText({in.date, w.lastAccount, w.lastName, in.typedAccount,
                                                  w.remaining})
                               : "";
  bool posted = PostBatchPayment(d, s, number, p, in, next);
  st.flags.quiet = false;
  if (posted) {
    w.credit = next;
    w.creditKept = true;
  } else {
    w.remaining = RoundToPlaces(w.remaining + p, 2);
  }
}

// 5. The walk: every record of the account in the sorted index, slot after slot, while credit
// remains.
void PayAccount(InvoiceDesk d, const BatchInputs& in, BatchWalk& w) {
  for (int i = 1; i <= d.db.top && CreditRemains(w.remaining); ++i) {
    const IndexEntry e = d.db.index[static_cast<size_t>(i)];
    if (IsVacantKey(e) || e.record < 1 || e.account != in.account) continue;
    d.db.current = e.record;
    ReadRecord(d.db);
    w.lastAccount = Field(d.db.record, 2);
    w.lastName = Field(d.db.record, 3);
    for (int s = 1; s <= kInvoiceSlots && CreditRemains(w.remaining); ++s) PaySlot(d, s, in, w);
  }
}

// 5-7 for one account, as one action of the journal: its postings are units of their own,
// each flushed to the journal as it is made; the files are written at the action's end.
void CreditOneAccount(InvoiceDesk d, const BatchInputs& in, OverpaymentPrinter& printer) {
  Console& c = d.con;
  JournalAction action;
  BatchWalk w;
  w.remaining = in.credit;
  w.credit.offset = std::max<int64_t>(FileSize(kCreditFile), 0);
  PayAccount(d, in, w);
  // 6.
  if (w.remaining > 0)
    ReportOverpayment(d, in, w.remaining, w.lastAccount, w.lastName, printer,
                      w.creditKept ? &w.credit : nullptr);
  // 7. The end of the action writes what the postings changed (each group file once); a file
  // that cannot be written leaves the batch's postings in the journal, for the next start.
  if (JournalResult done = action.End(); !done)
    Notice(c, " The batch payment will be completed at the next start. ",
           " " + done.path + ": " + done.reason + " ");
}
}  // namespace

// The batch payment by account:
//   1. the index sorted by account;
//   2. the introduction (Esc leaves);
//   3. the date, the account number, the credit and the method of payment;
//   4. the reminder to put the printer online (Esc leaves);
//   5. the account's open invoices paid from the credit, each posting a unit of the journal;
//   6. what is left, an overpayment: printed and kept in Credit.act;
//   7. the end of the account's action;
//   8. another account, or the end of the batch.
void CreditByAccount(InvoiceDesk d) {
  Console& c = d.con;
  ResetScrollBand(c);
  ShowCentred(c, " Sorting... Please Wait...", kBrightWhiteOnBlack, 9);
  Flush(c);
  SortIndexByKey(d.db.index, d.db.top);
  OverpaymentPrinter printer;
  for (;;) {
    if (!BatchIntroduction(c)) break;
    BatchInputs in;
    BatchEntry entry = BatchInputsTyped(c, in);
    if (entry == BatchEntry::kLeave) break;
    if (entry == BatchEntry::kAgain) continue;
    if (!PrinterOnlineConfirmed(c)) break;
    CreditOneAccount(d, in, printer);
    // 8.
    ShowCentred(c, " Credit another account? (Y/N)", kBrightWhiteOnBlack, 24);
    int k = WaitKeyOrClick(c);
    if (k == Key::Esc || k == 'N' || k == 'n') break;
  }
  d.invoicing.flags.quiet = false;
  printer.Close(d);
}
