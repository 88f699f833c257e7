#include "receivables/screens/ledger.h"

#include <cctype>
#include <string>

#include "console/devices.h"
#include "console/files.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/txtin.h"
#include "console/yesno.h"
#include "print/printready.h"
#include "receivables/screens/reportline.h"
#include "receivables/store/ledger.h"

namespace {
constexpr int kListTop = 7, kListBottom = 22;  // the entries scroll under the heading
// Rows 7 to 22 make 16, so five entries of three rows fit (15) and a sixth would need 18.
constexpr int kListRows = kListBottom - kListTop + 1;

int OneKey(Console& c) {
  int k = WaitKeyOrClick(c);
  return k > 0 && k < 256 ? std::toupper(k) : k;
}

void WrongKey(Console& c, const std::string& hint) {
  PlayEffect(c, 1);
  NewLine(c);
  ShowCentred(c, hint, kBlinkingBrightGreenOnBlack, 14);
  PressAnyKey(c);
}

// ---- On screen ----
// A full line of 80 ends itself: the cursor wraps to the next line.
void ShowRule(Console& c) { Print(c, std::string(80, '-')); }

void ShowHeading(Console& c, const std::string& label, const std::string& account) {
  ResetScrollBand(c);
  ClearScreen(c);
  PrintLine(c, "Accounts received activity for " + label + "   " + account);
  ShowRule(c);
  PrintAt(c, 3, 1, "Non-taxable");
  PrintAt(c, 3, 16, "Taxable");
  PrintAt(c, 3, 28, " Tax");
  PrintAt(c, 3, 42, "Pymt.");
  PrintAt(c, 3, 55, "Rec #");
  // Set last, once the fixed rows are written: from here on only rows 7 to 22 scroll and the
  // heading stays.
  SetScrollBand(c, kListTop, kListBottom);
}

void ShowAmounts(Console& c, double nonTaxable, double taxable, double tax, double amount,
                 const std::string& tmpl) {
  int row = CursorAt(c).row;
  Print(c, FormatNumber("$#####.##", nonTaxable));
  Locate(c, row, 13);
  Print(c, FormatNumber(tmpl, taxable));
  Locate(c, row, 26);
  Print(c, FormatNumber(tmpl, tax));
  Locate(c, row, 39);
  Print(c, FormatNumber(tmpl, amount));
}

void ShowEntry(Console& c, const LedgerItem& it) {
  Print(c, it.entry.date);
  NextPrintZone(c);
  Print(c, it.account);
  NextPrintZone(c);
  Print(c, it.entry.invoice);
  NextPrintZone(c);
  PrintLine(c, NumberItem(static_cast<double>(it.record)));
  ShowAmounts(c, it.nonTaxable, it.taxable, it.tax, it.amount, "$#####.##  ");
  Locate(c, CursorAt(c).row, 52);
  PrintLine(c, it.entry.method);
  NewLine(c);
}

void ShowTotals(Console& c, const LedgerTotals& t) {
  ShowRule(c);
  PrintLine(c, "   TOTALS");
  ShowAmounts(c, t.nonTaxable, t.taxable, t.tax, t.payments, "$#####.##");
  NewLine(c);
}

// ---- On paper ----
void PrintHeading(PrintJob& job, const std::string& label, const std::string& account) {
  PrintJobLine(job, "");
  PrintJobLine(job, "");
  PrintJobLine(job, "Accounts received activity for " + label + "  " + account);
  PrintJobLine(job, std::string(80, '-'));
  ReportLine h;
  h.Add("Non-taxable").At(16).Add("Taxable").At(26).Add(" Tax").At(40).Add("Pymt.").At(57).Add(
      "Rec #");
  PrintReportLine(job, h);
  PrintJobLine(job, "\r");
}

void PrintEntry(PrintJob& job, const LedgerItem& it) {
  ReportLine first;
  first.Add(it.entry.date).At(16).Add(it.account).At(48).Add(it.entry.invoice).Zone().Add(
      NumberItem(static_cast<double>(it.record)));
  PrintReportLine(job, first);
  PrintJobLine(job, FormatNumber("$#####.##", it.nonTaxable) + "  " +
                        FormatNumber("$#####.##  ", it.taxable) + "  " +
                        FormatNumber("$#####.##  ", it.tax) + "  " +
                        FormatNumber("$#####.##  ", it.amount) + "  " + it.entry.method);
  PrintJobLine(job, "\r");
}

void PrintTotals(PrintJob& job, const LedgerTotals& t) {
  PrintJobLine(job, std::string(75, '-'));
  PrintJobLine(job, "   TOTALS:");
  // Four blanks here stand for the two that end an entry's mask plus the two between amounts, so
  // the totals fall under the entries' columns.
  PrintJobLine(job, FormatNumber("$#####.##", t.nonTaxable) + "  " +
                        FormatNumber("$#####.##", t.taxable) + "    " +
                        FormatNumber("$#####.##", t.tax) + "    " +
                        FormatNumber("$#####.##", t.payments));
  for (int i = 0; i < 5; ++i) PrintJobLine(job, "\r");
}

// The wait at the end of a full page of the on-screen list, then the list rows cleared under
// the heading for the next page.
void NextListPage(Console& c) {
  PressAnyKey(c);
  ClearScreen(c);
}

// One listing's way through the month file: on paper (the job and whether it is headed) or
// on the screen (the list rows shown on the page so far).
struct Listing {
  bool onPaper = false;
  PrintJob job;
  bool headed = false;
  int shownRows = 0;
};

// An entry of the month: on paper (headed before the first), or on the screen, a page of
// entries shown whole; the next page starts on a cleared list, so no entry of the page before
// is left standing above it.
void ListEntry(Console& c, Listing& l, const LedgerItem& it, bool listed,
               const std::string& label, const LedgerFilter& filter) {
  if (l.onPaper) {
    ClearScreen(c);
    ShowCentred(c, "Now printing...", PrintAttribute(c), 12);
    if (!l.headed) PrintHeading(l.job, label, filter.accountText);
    l.headed = true;
    if (listed) PrintEntry(l.job, it);
  } else if (listed) {
    if (l.shownRows + 3 > kListRows) {
      NextListPage(c);
      l.shownRows = 0;
    }
    ShowEntry(c, it);
    l.shownRows += 3;
  }
}

// The end of a listing on paper: the totals, the job closed and its notice, a note when the
// file could not be read. False when the listing's wait is over already (the job failed, or
// the notice naming the PDF file was the wait: one key ends both).
bool EndOnPaper(Console& c, Listing& l, const LedgerTotals& totals, bool read,
                const std::string& path, const std::string& label, const LedgerFilter& filter) {
  if (!l.headed) PrintHeading(l.job, label, filter.accountText);
  PrintTotals(l.job, totals);
  ResetScrollBand(c);
  ClearScreen(c);
  bool noticeShown = false;
  if (!CloseReportJob(c, l.job, &noticeShown)) return false;
  if (!read) {
    ShowCentred(c, " " + path + " could not be read. ", PrintAttribute(c), 12);
  } else if (noticeShown) {
    return false;
  }
  return true;
}

// One listing of a month file, on screen or on paper.
//   1. the file read, the printer readied and the job opened for paper
//   2. the heading on the screen
//   3. each entry taken apart as it is listed (ListEntry): a page is on the screen as soon as
//      its own entries are read, however long the month
//   4. the totals: on paper (EndOnPaper) or on the screen, then a key
void ListMonth(Console& c, const Settings& settings, const std::string& path,
               const std::string& label, const LedgerFilter& filter, bool onPaper) {
  // The month's bytes in room made once for them, not grown block by block as they come.
  std::string bytes;
  const int64_t size = FileSize(path);
  if (size > 0 && static_cast<uint64_t>(size) <= kWholeFileLimit)
    bytes.reserve(static_cast<size_t>(size));
  bool read = ReadWholeFile(path, bytes);
  LedgerEntryReader entries(bytes);
  Listing l;
  l.onPaper = onPaper;
  if (onPaper) {
    if (PrinterReady(c) != kPrinterReady) return;
    if (!OpenReportJob(c, l.job, "ledger-" + path.substr(0, 4), settings.formsLength,
                       settings.laserFlag))
      return;
  }
  ClearScreen(c);
  LedgerTotals totals;
  if (!onPaper) ShowHeading(c, label, filter.accountText);
  LedgerEntry e;
  while (entries.Next(e)) {
    LedgerItem it = MakeLedgerItem(e);
    bool listed = IsListed(it, filter);
    if (listed) totals.Add(it);
    ListEntry(c, l, it, listed, label, filter);
  }
  if (onPaper) {
    if (!EndOnPaper(c, l, totals, read, path, label, filter)) return;
  } else {
    if (l.shownRows + 4 > kListRows) NextListPage(c);
    ShowTotals(c, totals);
    if (!read) PrintLine(c, " " + path + " could not be read. ");
  }
  PressAnyKey(c);
  ResetScrollBand(c);
}

// What a question of the utility was answered with.
enum class Answer { kGoOn, kAskAgain, kExit };

// Step 1 of a round: the last search's records or all of them.
Answer AskWhichRecords(Console& c, LedgerFilter& filter) {
  ResetScrollBand(c);
  ClearScreen(c);
  ShowCentred(c, "Press (L)ast search,  (A)ll files,  or  <Esc> to EXIT.", kBrightWhiteOnBlack,
              12);
  int k = OneKey(c);
  if (k == Key::Esc) return Answer::kExit;
  if (k != 'L' && k != 'A') {
    WrongKey(c, "Press 'L' or 'A' or <Esc>");
    return Answer::kAskAgain;
  }
  filter.lastSearch = k == 'L';
  return Answer::kGoOn;
}

// Step 2: all accounts or those holding a typed text; an empty text starts the round again.
Answer AskWhichAccounts(Console& c, LedgerFilter& filter) {
  for (;;) {
    ClearScreen(c);
    ShowCentred(c, "Press (S)earch Acct. #,  (A)ll files,  or  <Esc> to EXIT.",
                kBrightWhiteOnBlack, 12);
    int k = OneKey(c);
    if (k == Key::Esc) return Answer::kExit;
    if (k == 'A') return Answer::kGoOn;
    if (k == 'S') {
      PutTextAt(c, Spaces(80), 12, 1, PrintAttribute(c));
      PrintAt(c, 12, 21, "Type account number and press <Enter> ");
      Locate(c, 13, 1);
      filter.accountText = LedgerAccountText(LineEntry(c, Spaces(19)));
      return filter.accountText.empty() ? Answer::kAskAgain : Answer::kGoOn;
    }
    WrongKey(c, "Press 'A' or 'S'");
  }
}

// The month asked for: its file, its label and whether it goes on paper.
struct MonthChoice {
  std::string path, label;
  bool onPaper = false;
};

// Step 3: the month (mm/yy) and display or print-out; an empty month ends the utility.
Answer AskMonth(Console& c, MonthChoice& m) {
  ClearScreen(c);
  ShowCentred(c, "Type in month and year (mm/yy),  or <Enter> to exit.", PrintAttribute(c), 12);
  Locate(c, 13, 36);
  std::string month = LineEntry(c, "");
  if (month.empty()) return Answer::kExit;
  m.path = MonthFileName(month);
  m.label = m.path.empty() ? month.substr(0, 2) + "/" +
                                 (month.size() >= 2 ? month.substr(month.size() - 2) : month)
                           : MonthLabel(m.path);
  ShowCentred(c, "type `p` for print-out or <Enter> for display", PrintAttribute(c), 15);
  m.onPaper = OneKey(c) == 'P';
  return Answer::kGoOn;
}

// Step 4: no file for the month. Only a month of 1-12 and a two-digit year name a file: any
// other text finds none.
void NoMonthFile(Console& c, const std::string& label) {
  PlayEffect(c, 1);
  ClearScreen(c);
  PrintAt(c, 14, 1, Spaces(24) + "No file for " + label + " exists.");
  Pause(c, 2);
}
}  // namespace

// The utility's title, then rounds until Esc or an empty month, each round:
//   1. which records (AskWhichRecords)
//   2. which accounts (AskWhichAccounts)
//   3. which month, on paper or on the screen (AskMonth)
//   4. the listing (ListMonth), or the notice that the month has no file (NoMonthFile)
// and the closing notice.
void RunLedger(Console& c, const Settings& settings, const std::vector<int16_t>& marks) {
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  ShowCentred(c, "Quillon 5.7 ACCOUNTS RECEIVED REPORTS UTILITY", PaletteAttribute(kBrown, kBlack),
              12);
  PressAnyKey(c);
  for (;;) {
    LedgerFilter filter;
    filter.marks = &marks;
    Answer a = AskWhichRecords(c, filter);
    if (a == Answer::kExit) break;
    if (a == Answer::kAskAgain) continue;
    a = AskWhichAccounts(c, filter);
    if (a == Answer::kExit) break;
    if (a == Answer::kAskAgain) continue;
    MonthChoice m;
    if (AskMonth(c, m) == Answer::kExit) break;
    if (m.path.empty() || !FileExists(m.path)) {
      NoMonthFile(c, m.label);
      continue;
    }
    ListMonth(c, settings, m.path, m.label, filter, m.onPaper);
  }
  ResetScrollBand(c);
  ClearScreen(c);
  PrintAt(c, 12, 29, "Returning to Quillon 5.7");
  Pause(c, 2);
}
