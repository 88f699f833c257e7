// What the search report, the sorted reports and the mailing labels share: printer lines laid
// out in the 14-column print zones as the screen lays them out, the number items, the keys
// typed while a long list runs, and the two total lines of the reports.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <string_view>

#include "console/format.h"

#include "console/screen.h"
#include "customers/store/invoicefigures.h"
#include "print/printjob.h"

constexpr int kPrinterColumns = 80;

// A printer line built item by item. Text that runs past column 80 goes on at column 1 of the
// next line; the next print zone is the first zone start (1, 15, 29, 43, 57) after the current
// column, or column 1 of the next line when that would leave less than a whole zone.
// With a block, finished lines are gathered there and go to the job together (ZoneBlockOut).
struct ZonedLine {
  PrintJob& job;
  std::array<char, kPrinterColumns> text{};  // the line so far: its first `size` characters
  size_t size = 0;
  std::string* block = nullptr;  // finished lines, each with CR LF, not yet printed
  int blockLines = 0;
  bool blockInJob = false;  // the block is the job's own (ZoneIntoJob)
};
void ZoneItem(ZonedLine& line, std::string_view text);
void ZoneNext(ZonedLine& line);
void ZoneEnd(ZonedLine& line);  // the line goes out with CR LF
// A whole line of its own (as PrintJobLine prints it), after the lines before it.
void ZoneWholeLine(ZonedLine& line, std::string_view text);
// The block's lines to the job, as PrintJobLine would have printed them one by one.
void ZoneBlockOut(ZonedLine& line);
// Finished lines go straight into the job's own block where it has one (PrintJobOpenBlock),
// else into `own`, until ZoneBlockOut. Asked again before each gathering of lines.
void ZoneIntoJob(ZonedLine& line, std::string& own);

// Numbers are printed as items with NumberItem (console/format.h).

// Keys typed while a list or a report runs. Keys already in the buffer are taken at once; the
// terminal is asked for more every 64 calls, and then at most every tenth of a second (the
// test clock does not move: there every 64 calls), because each asking costs a system call
// and a terminal that has nothing to tell waits a moment before it says so.
struct KeyWatch {
  double lastPoll = -1;
  int calls = 0;
};
// True when a key is waiting in the buffer or the terminal is due to be asked.
bool KeyCheckDue(Console& c, KeyWatch& watch);
// The KeyCode of a key typed meanwhile (taken from the buffer), or 0.
int TypedMeanwhile(Console& c, KeyWatch& watch);
// The same for one character, upper-cased; 0 when none (mouse buttons and extended keys
// count as none).
int TypedLetter(Console& c, KeyWatch& watch);
// A plain key read with WaitKeyOrClick, upper-cased; clicks and extended keys give 0.
int WaitLetter(Console& c);
// Whether the screen lines of the item in hand of a list that looks for keys once an item
// (KeyCheckDue) would scroll away before anyone sees them, so that they need not be made nor
// printed at all: the keyboard (and with it the screen) is not looked at before `later` more
// items are listed (fewer than `left`, the items after this one), each of at least
// `leastRows` line ends, fill the band; and the item would begin at column 1 of the band's
// foot, where the zoned text not yet printed (`pending`, begun at the cursor) leaves it.
bool ListedUnseen(const Console& c, const KeyWatch& watch, const ZonedText& pending, int left,
                  int leastRows);

// Text made from a record whose layout follows from the fields' widths alone (fields at their
// full widths in print zones, line ends), made once and then filled for each record by copying
// its fields into their places. It is made by running the builder over a record whose every
// byte names its field, so it is the builder's own text.
struct FieldLayout {
  struct Copy {
    uint32_t to;           // where in the text
    uint16_t from, size;   // which bytes of the record's readable bytes
  };
  std::string text;  // what the builder made, the fields' places holding their names
  std::vector<Copy> copies;
  int lines = 0;  // printer lines in it, for a builder that makes them
};
// build puts its text into the string (and may count printer lines in the int).
FieldLayout MakeFieldLayout(
    const std::function<void(const CustomerRecord&, std::string&, int&)>& build);
// The layout's text with the record's fields in their places, added to out; whole is the
// record's readable bytes (ReadableRecordBytes).
void AppendFilledLayout(const FieldLayout& layout, const char* whole, std::string& out);
// True when the bytes hold a CR or an LF (which the screen prints as a line end).
bool HoldsLineEnd(const char* bytes, size_t size);

// The report totals: " TOTALS:  Invoices ...   Earnings ...   Bal. Due ..." and
// " SALES TAX COLLECTED: ...    NET EARNINGS: ...", net earnings being earnings less sales tax.
std::string TotalsLine(const ReportTotals& t);
std::string SalesTaxLine(const ReportTotals& t);
// The per-record figure lines: "Invoice Amount: ...  Amount Collected: ..." and
// "Bal. Due ...    Sales Tax collected: ...".
std::string AmountLine(const InvoiceFigures& f);
std::string BalanceLine(const InvoiceFigures& f);
// The same lines added to out.
void AppendAmountLine(std::string& out, const InvoiceFigures& f);
void AppendBalanceLine(std::string& out, const InvoiceFigures& f);
// The two as whole lines of their own (ZoneWholeLine), made where the line's block is.
void ZoneFigureLines(ZonedLine& line, const InvoiceFigures& f);
// The end of a record on the screen in the reports: the four slots, a line each in the print
// zones, the two figure lines and a rule, then an empty line.
void ShowSlotsAndFigures(Console& c, const CustomerRecord& rec, const InvoiceFigures& f);
// The same with the two figure lines already made (AmountLine and BalanceLine of the figures),
// for a report that prints them on paper too.
void ShowSlotsAndLines(Console& c, const CustomerRecord& rec, const std::string& amountLine,
                       const std::string& balanceLine);
// The same added to zoned screen text, for a report that prints the record with one Print:
// the slot lines, then the figure lines and the rule.
void AddSlotLines(ZonedText& t, const CustomerRecord& rec);
void AddFigureLinesAndRule(ZonedText& t, const std::string& amountLine,
                           const std::string& balanceLine);
// The count line at the end of a report: count, " records were " and the verb, with
// " Then routine was aborted..." after an abort.
std::string CountLine(int count, const std::string& verb, bool aborted);

// A report's end on the printer: the count line, the two total lines, a form feed.
void PrintReportEnd(PrintJob& job, const ReportTotals& t, bool calculateOnly, bool aborted);
// Shows why a print job could not be opened, as a failed job is shown, and waits for a key.
void ShowPrintFailure(Console& c, const std::string& error);
// Shows why record.dta could not be read, waits for a key.
void ShowReadFailure(Console& c, const std::string& error);
