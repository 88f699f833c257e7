#include "receivables/screens/statements.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/terminal.h"
#include "console/txtin.h"
#include "console/yesno.h"
#include "print/printready.h"
#include "receivables/screens/reportline.h"
#include "receivables/store/ageing.h"
#include "receivables/store/statements.h"

namespace {
constexpr float kCent = 0.01f;

// The keys typed while a run goes through the index. A key already in the buffer is taken at
// once. The terminal is asked at most every hundredth of a second (the clock looked at every
// sixteenth entry): asking it costs a system call, more than an entry with nothing to print,
// and a terminal asked again and again with nothing to tell takes it for a loop waiting for a
// key. On the test clock, which does not move, it is asked at every entry.
struct RunKeys {
  double lastAsked = -1;
  int calls = 0;
};

// True when a key is to be taken now: one waits in the buffer, or it is time to ask the
// terminal.
bool TimeToAsk(Console& c, RunKeys& keys) {
  if (!c.clock.virtualTime && KeyBufferEmpty(c)) {
    if (keys.lastAsked >= 0 && ++keys.calls % 16 != 0) return false;
    double now = ClockSeconds(c.clock);
    if (keys.lastAsked >= 0 && now - keys.lastAsked < 0.01) return false;
    keys.lastAsked = now;
  }
  return true;
}

int TypedDuringRun(Console& c, RunKeys& keys) { return TimeToAsk(c, keys) ? InkeyCode(c) : 0; }

// Runs of blanks and of dots to print from.
const char* Blanks() {
  static const std::string blanks(80, ' ');
  return blanks.data();
}
const char* Dots() {
  static const std::string dots(80, '.');
  return dots.data();
}

int OneKey(Console& c) {
  int k = WaitKeyOrClick(c);
  return k > 0 && k < 256 ? std::toupper(k) : k;
}

void SortNotice(Console& c, NameIndex& index, int top) {
  ShowCentred(c, " Sorting... Please Wait...", kBrightWhiteOnBlack, 9);
  Flush(c);
  SortIndexByKey(index, top);
}

// A record file that cannot be read: nothing is printed.
void ReadFailure(Console& c, const std::string& error) {
  PlayEffect(c, 1);
  ClearToStandardFrame(c);
  ShowCentred(c, " The customer file could not be read; nothing was printed. ", kBrightWhiteOnBlack,
              10);
  ShowCentred(c, " " + error + " ", kWhiteOnBlack, 12);
  PressAnyKey(c);
}

// The room of a run's print buffer, kept from one run to the next: a run then writes into
// pages it has written before, not into a block of fresh ones the system must first provide.
std::string& SparePrintRoom() {
  thread_local std::string spare;
  return spare;
}

// The printed lines of a run, built in one buffer that is handed to the print job a block at a
// time (the job counts its lines and pages).
struct PrintBuffer {
  static constexpr size_t kBlock = 1024 * 1024;
  std::string bytes;

  // The room of a block and a little more, from the run before when it left some.
  void TakeRoom() {
    bytes.swap(SparePrintRoom());
    bytes.clear();
    bytes.reserve(kBlock + 4096);
  }
  // Gives the room back for the next run, once everything has been handed over.
  void GiveBackRoom() {
    bytes.clear();
    bytes.swap(SparePrintRoom());
  }

  void Line(std::string_view text) {
    bytes += text;
    EndLine();
  }
  void EndLine() { bytes += "\r\n"; }
  void Text(std::string_view text) { bytes += text; }
  // A carriage return on a line of its own (or ending text already sent): an empty line on
  // paper.
  void CrLine() { Line("\r"); }
  void FormFeed() { bytes += '\f'; }
  // Lines built once and written many times.
  void Append(const PrintBuffer& part) { bytes += part.bytes; }
  void HandOver(PrintJob& job) {
    if (bytes.empty()) return;
    PrintJobBlock(job, bytes);
    bytes.clear();
  }
  void HandOverFull(PrintJob& job) {
    if (bytes.size() >= kBlock) HandOver(job);
  }
};

// The invoice number printed as a number: the number text of its value. A field of plain
// digits and trailing blanks is its digits without leading zeros, after the leading blank.
void AddInvoiceNumber(std::string& out, std::string_view field) {
  size_t digits = 0;
  while (digits < field.size() && field[digits] >= '0' && field[digits] <= '9') ++digits;
  bool plain = digits > 0 && digits <= 15 &&
               field.find_first_not_of(' ', digits) == std::string_view::npos;
  if (!plain) {
    AppendNumberText(out, NumberValue(field));
    return;
  }
  size_t first = 0;
  while (first + 1 < digits && field[first] == '0') ++first;
  out += ' ';
  out += field.substr(first, digits - first);
}

// "$#####.##" of an amount field in the form the program writes amounts (an optional "-",
// digits, a point, two digits, then blanks), laid out from the field's own digits: the
// characters AppendFormatNumber prints for the field's value, without the number being read
// and rounded first. False, with nothing appended, for a field of any other form, a nought
// (its sign is not printed), or an amount too wide for the template.
bool AppendAmountField(std::string& out, std::string_view field) {
  auto digit = [&](size_t i) { return i < field.size() && field[i] >= '0' && field[i] <= '9'; };
  size_t i = field.size() > 0 && field[0] == '-' ? 1 : 0;
  const bool negative = i == 1;
  while (i < field.size() && field[i] == '0') ++i;  // leading noughts are not printed
  const size_t first = i;
  while (digit(i)) ++i;
  const size_t point = i;
  if (point >= field.size() || field[point] != '.' || !digit(point + 1) || !digit(point + 2))
    return false;
  if (field.find_first_not_of(' ', point + 3) != std::string_view::npos) return false;
  const size_t whole = point - first;
  if (whole == 0 && field[point + 1] == '0' && field[point + 2] == '0') return false;
  const size_t width = (negative ? 1 : 0) + std::max<size_t>(whole, 1);
  if (width > 5) return false;
  out += '$';
  out.append(5 - width, ' ');
  if (negative) out += '-';
  if (whole == 0) out += '0';
  else out += field.substr(first, whole);
  out += field.substr(point, 3);
  return true;
}

// "$#####.##" of a slot's amount field, whose value is `value`.
void AddSlotAmount(std::string& out, std::string_view field, double value) {
  if (!AppendAmountField(out, field)) AppendFormatNumber(out, "$#####.##", value);
}

// "   Date: 02-13-95   INVOICE #  100003     Invoice amt.: $   25.00   "
void AddSlotDateLine(std::string& out, const StatementCustomer& cu, int s) {
  out += "   Date: ";
  out += cu.date(s);
  out += "   INVOICE # ";
  AddInvoiceNumber(out, cu.number(s));
  out += "     Invoice amt.: ";
  if (!AppendAmountField(out, cu.total(s)))
    AppendFormatNumber(out, "$#####.##", NumberValue(cu.total(s)));
  out += "   ";
}

// "   Bal. due.: $   25.00"
void AddSlotBalanceLine(std::string& out, const StatementCustomer& cu, int s) {
  out += "   Bal. due.: ";
  AddSlotAmount(out, cu.balance(s), cu.slots[static_cast<size_t>(s - 1)].balanceValue);
}

// ---- The printed statement ----
// What every statement head of a run begins with: the company header, the rules, the title and
// the date prepared.
PrintBuffer HeadStart(const Settings& settings, const std::string& datePrepared, bool individual) {
  PrintBuffer b;
  for (int i = 0; i < 4; ++i) {
    std::string line = i < static_cast<int>(settings.companyHeader.size())
                           ? settings.companyHeader[static_cast<size_t>(i)]
                           : "";
    b.Line(Spaces(static_cast<int>(RoundToInteger(40 - line.size() / 2.0))) + line);
  }
  b.Line("");
  if (individual) {
    b.CrLine();
    b.Line(std::string(80, '_'));
    b.CrLine();
  } else {
    b.Line(std::string(80, '_'));
    b.Line("");
    b.Line("");
  }
  b.Line(Spaces(34) + "STATEMENT:");
  if (individual) {
    b.Text(Spaces(28) + "Date prepared: " + datePrepared);
    b.CrLine();
    b.Text(std::string(80, '.'));
    b.CrLine();
  } else {
    b.Line(Spaces(28) + "Date prepared: " + datePrepared + "   ");
    b.Line("");
    b.Line(std::string(80, '.'));
    b.CrLine();
  }
  return b;
}

// The pieces of the printed statements that are the same for every customer of a run.
struct StatementPrint {
  PrintBuffer headStart;
  bool individual = false;
  int16_t today = kInvalidDay;  // day number of the system date
};

void PrintHead(PrintBuffer& out, const StatementPrint& p, const StatementCustomer& cu) {
  out.Append(p.headStart);
  // The fields are upper-cased already, as ReadRecord gives them.
  out.Text(std::string_view(Blanks(), 28));
  out.Line(cu.account());
  size_t indent = p.individual ? 28 : 25;
  for (std::string_view f : {cu.name(), cu.company(), cu.address(), cu.city()}) {
    out.Text(std::string_view(Blanks(), indent));
    out.Line(f);
  }
  out.Text(std::string_view(Dots(), 80));
  out.CrLine();
}

void PrintSlot(PrintBuffer& out, const StatementPrint& p, const StatementCustomer& cu, int s) {
  out.Line(AgeingLabelText(InvoiceAgeOn(cu.date(s), p.today), p.individual));
  AddSlotDateLine(out.bytes, cu, s);
  out.EndLine();
  AddSlotBalanceLine(out.bytes, cu, s);
  if (!p.individual && cu.slots[static_cast<size_t>(s - 1)].balanceValue < -kCent)
    out.Text(" (CREDIT)");
  out.EndLine();
}

void PrintFoot(PrintBuffer& out, double net) {
  out.CrLine();
  out.Text(std::string_view(Dots(), 80));
  out.CrLine();
  out.Text("PLEASE PAY >>>   Net Balance Due: ");
  AppendFormatNumber(out.bytes, "$######.##", net);
  if (net < -kCent) out.Text(" (CREDIT)");
  out.EndLine();
  out.FormFeed();
}

// The walk of a printed run over the sorted index: statements for the entries `take` accepts.
// Returns false when the user aborted it.
bool PrintStatementRun(Console& c, PrintJob& job, const Settings& settings,
                       const NameIndex& index, int top, const StatementSources& src,
                       const std::function<bool(const IndexEntry&)>& take,
                       const std::string& datePrepared, StatementForm form, StatementState& st) {
  StatementPrint p;
  p.individual = form == StatementForm::kIndividual;
  p.headStart = HeadStart(settings, datePrepared, p.individual);
  p.today = DayNumber(DateText(c.clock));
  PrintBuffer out;
  out.TakeRoom();
  bool aborted = false;
  RunKeys runKeys;
  for (int i = 1; i <= top && !aborted; ++i) {
    const IndexEntry& e = index[static_cast<size_t>(i)];
    if (!take(e)) continue;
    const StatementCustomer* cu = IsVacantKey(e) ? nullptr : src.Find(e.record);
    bool continues = i < top && ContinuesInto(e, index[static_cast<size_t>(i + 1)]);
    StatementStep step = StepStatement(st, cu, continues, form);
    if (step.head) PrintHead(out, p, *cu);
    for (int k = 0; k < step.slotCount; ++k) PrintSlot(out, p, *cu, step.slots[static_cast<size_t>(k)]);
    if (step.foot) PrintFoot(out, step.footNet);
    out.HandOverFull(job);
    int k = TypedDuringRun(c, runKeys);
    if (k > 0 && k < 256) k = std::toupper(k);
    if (k == 'P') {
      out.HandOver(job);  // what is done so far goes to the printer while the run waits
      NewLine(c);
      Print(c, " PAUSE... Press <Enter> to continue...");
      while (WaitKeyOrClick(c) != Key::Enter) {
      }
    } else if (k == 'A') {
      NewLine(c);
      Print(c, "ABORT...");
      aborted = true;
    }
  }
  // A statement aborted half-way still gets its foot.
  StatementStep last = CloseStatement(st, form);
  if (last.foot) PrintFoot(out, last.footNet);
  out.HandOver(job);
  out.GiveBackRoom();
  return !aborted;
}

void CrLine(PrintJob& job) { PrintJobLine(job, "\r"); }

bool StartPrinting(Console& c, PrintJob& job, const Settings& settings, const std::string& what,
                   const std::string& notice) {
  if (PrinterReady(c) != kPrinterReady) return false;
  if (!OpenReportJob(c, job, what, settings.formsLength, settings.laserFlag)) return false;
  ClearScreen(c);
  ShowCentred(c, " Press 'P' to pause - 'A' to abort ", PrintAttribute(c), 1);
  ShowCentred(c, notice, PrintAttribute(c), 12);
  Locate(c, 13, 1);
  SendPageLengthCommand(job);
  return true;
}

// ---- The management report ----
// One index entry's part of the report: its record and what to show of it.
struct ReportEntry {
  int record = 0;
  StatementStep step;
};

// The lines of one entry, in order: the head (and the company when it has one), then per slot
// its ageing label (on screen only without the hard copy, on paper only with it), the date
// line, the balance (on screen with " (CREDIT)" for a credit) and an empty line, then the foot.
// cu may be nullptr only for an entry that shows nothing but a foot.
template <typename Emit>
void ReportEntryLines(const ReportEntry& e, const StatementCustomer* cu, bool paper,
                      bool hardCopy, const std::string& today, const Emit& emit) {
  const StatementStep& step = e.step;
  std::string text;
  if (step.head) {
    ReportLine head;
    head.Add("Name: " + TrimRight(std::string(cu->name())) + " " +
             TrimRight(std::string(cu->account())))
        .Zone()
        .Add(" Record# " + NumberText(static_cast<int16_t>(cu->record)) + " ");
    for (const std::string& l : head.done) emit(l);
    emit(head.text);
    const std::string company(cu->company());
    if (!Trim(company).empty()) emit(TrimRight(company));
  }
  for (int k = 0; k < step.slotCount; ++k) {
    const int s = step.slots[static_cast<size_t>(k)];
    if (paper == hardCopy) emit(AgeingLabel(InvoiceAge(cu->date(s), today)));
    text.clear();
    AddSlotDateLine(text, *cu, s);
    emit(text);
    text.clear();
    AddSlotBalanceLine(text, *cu, s);
    if (!paper && cu->slots[static_cast<size_t>(s - 1)].balanceValue < -kCent) text += " (CREDIT)";
    emit(text);
    emit(std::string_view());
  }
  if (step.foot) {
    text = "   Net Balance Due: ";
    AppendFormatNumber(text, "$######.##", step.footNet);
    emit(text);
    emit(std::string_view());
  }
}

// The report's window on screen. It shows only the last rows of what the run has printed, and
// the terminal is sent the screen at most once a frame: the entries whose lines would scroll
// out of the window before the screen is next looked at are never made into text. Entries
// wait here until the screen may be seen (a frame is due, a key is taken, the run stops or
// ends); then the last of them are printed, as many as the window has rows (each prints at
// least one row, so those rows push everything before them out of the window).
struct ReportWindow {
  Console& c;
  const StatementSources* src = nullptr;  // with the hard copy every customer's texts are here
  const StatementBalances* balances = nullptr;  // without it, the texts of the last customers
  std::string today;
  bool hardCopy = false;
  // The last entries waiting, as many as the window has rows, in a ring: `next` is where the
  // next one goes, `waiting` how many wait (the oldest of them `waiting` places before it).
  std::vector<ReportEntry> ring;
  size_t next = 0, waiting = 0;
  size_t rows = 1;
  StatementCustomer read;  // the customer read last, when the texts are read again
  bool haveRead = false;
  std::string error;       // why a customer's texts could not be read

  ReportWindow(Console& con, const StatementSources* sources, const StatementBalances* last,
               bool copy)
      : c(con), src(sources), balances(last), today(DateText(con.clock)), hardCopy(copy) {
    const ScrollBand band = CurrentScrollBand(con);
    rows = static_cast<size_t>(std::max(band.bottom - band.top + 1, 1));
    ring.resize(rows);
  }
  // The place the next entry is made in; Keep adds it to those waiting.
  ReportEntry& Coming() { return ring[next]; }
  void Keep() {
    if (++next == rows) next = 0;
    if (waiting < rows) ++waiting;
  }
  const StatementCustomer* Texts(int record) {
    if (src) return src->Find(record);
    if (const StatementCustomer* kept = balances ? balances->LastCustomer(record) : nullptr)
      return kept;
    if (!haveRead || read.record != record) {
      haveRead = ReadStatementCustomer(record, read, error);
      if (!haveRead) return nullptr;
    }
    return &read;
  }
  // False when a customer's texts could not be read (error says why).
  bool Show() {
    for (size_t i = (next + rows - waiting) % rows; waiting > 0; --waiting) {
      const ReportEntry& e = ring[i];
      if (++i == rows) i = 0;
      const StatementCustomer* cu = nullptr;
      if (e.step.head || e.step.slotCount > 0) {
        cu = Texts(e.record);
        if (!cu) return false;
      }
      ReportEntryLines(e, cu, false, hardCopy, today,
                       [&](std::string_view line) { PrintLine(c, line); });
    }
    return true;
  }
};

// What the hard copy needs: the printer ready, the job open and its heading printed. False
// when the run ends here.
bool StartReportCopy(Console& c, const Settings& settings, PrintJob& job) {
  if (PrinterReady(c) != kPrinterReady) return false;
  if (!OpenReportJob(c, job, "statements-report", settings.formsLength, settings.laserFlag))
    return false;
  SendPageLengthCommand(job);
  PrintJobLine(job, "Customer Statements Management Report - " + DateText(c.clock) +
                        " Time: " + TimeText(c.clock));
  PrintJobLine(job, std::string(80, '-'));
  PrintJobLine(job, "");
  return true;
}

// The screen of the run: the pause and abort keys on row 1, the window on rows 3 to 23.
constexpr int kWindowTop = 3, kWindowBottom = 23;
void OpenReportScreen(Console& c) {
  ResetScrollBand(c);
  ClearScreen(c);
  ShowCentred(c, " Press 'P' to pause - 'A' to abort ", PrintAttribute(c), 1);
  SetScrollBand(c, kWindowTop, kWindowBottom);
  ClearScreen(c);
}

// What a run of the report works from: each record's balances, and with the hard copy every
// customer's texts (arranged in the order of the index) as well.
struct ReportSources {
  StatementSources whole;       // with the hard copy
  StatementBalances balances;   // without it
  bool ok = true;
  std::string error;
};

ReportSources CollectReportSources(const NameIndex& index, int top, bool hardCopy) {
  ReportSources r;
  if (hardCopy) {
    r.whole = CollectStatementSources(top, StatementForm::kReport);
    r.ok = r.whole.ok, r.error = r.whole.error;
    if (r.ok) ArrangeInIndexOrder(r.whole, index, top);
  } else {
    // The window at the end shows the last entries that print something: the customers of
    // the last positions are kept, so that they need not be read again then.
    r.balances = CollectStatementBalances(index, top, StatementForm::kReport,
                                          4 * (kWindowBottom - kWindowTop + 1));
    r.ok = r.balances.ok, r.error = r.balances.error;
  }
  return r;
}

// The entry made in the window's coming place: its lines on paper at once, on screen when the
// window shows them.
void ReportEntryOut(ReportWindow& window, PrintJob& job, const StatementCustomer* cu) {
  const ReportEntry& e = window.Coming();
  if (!e.step.head && e.step.slotCount == 0 && !e.step.foot) return;
  if (window.hardCopy)
    ReportEntryLines(e, cu, true, true, window.today,
                     [&](std::string_view line) { PrintJobLine(job, line); });
  window.Keep();
}

// The key taken after an entry, 0 for none. The window is shown just before: when a key
// already waits (it may open a pop-up over the window), or when a frame is due (the terminal
// is asked once, and the poll sends the frame). False when a customer's texts could not be
// read for it.
bool TakeRunKey(Console& c, ReportWindow& window, int& k) {
  if (!KeyBufferEmpty(c)) {
    if (window.waiting > 0 && !window.Show()) return false;
    k = InkeyCode(c);
    return true;
  }
  Terminal* term = TerminalOf(c);
  const bool frameDue = term && term->FrameDue();
  if (frameDue && window.waiting > 0 && !window.Show()) return false;
  k = InkeyCodeAfterFrameCheck(c, frameDue);
  return true;
}

// The pause and abort keys, looked at after each entry. True when the run is aborted.
bool ReportRunKeys(Console& c, ReportWindow& window, RunKeys& runKeys, bool& failed) {
  if (!TimeToAsk(c, runKeys)) return false;
  int k = 0;
  if (!TakeRunKey(c, window, k)) {
    failed = true;
    return true;
  }
  if (k > 0 && k < 256) k = std::toupper(k);
  if (k != 'P' && k != 'A') return false;
  if (!window.Show()) {
    failed = true;
    return true;
  }
  NewLine(c);
  if (k == 'A') {
    PrintLine(c, "ABORT...");
    return true;
  }
  Print(c, " PAUSE... Press <Enter> to continue...");
  while (WaitKeyOrClick(c) != Key::Enter) {
  }
  NewLine(c);
  return false;
}

// The walk over the sorted index: each entry's lines, then the keys. False when a customer's
// texts could not be read again (window.error says why).
bool WalkReport(Console& c, const NameIndex& index, int top, const ReportSources& src,
                ReportWindow& window, PrintJob& job, StatementState& st) {
  const bool hardCopy = window.hardCopy;
  RunKeys runKeys;
  bool aborted = false, failed = false;
  static const SlotBalances kNothingOpen{};
  for (int i = 1; i <= top && !aborted; ++i) {
    const IndexEntry& e = index[static_cast<size_t>(i)];
    const bool continues = i < top && ContinuesInto(e, index[static_cast<size_t>(i + 1)]);
    ReportEntry& entry = window.Coming();
    entry.record = e.record;
    const StatementCustomer* cu = nullptr;
    if (hardCopy) {
      cu = IsVacantKey(e) ? nullptr : src.whole.Find(e.record);
      entry.step = StepStatement(st, cu, continues, StatementForm::kReport);
    } else {
      const unsigned open = IsVacantKey(e) ? 0 : src.balances.OpenSlots(i);
      const SlotBalances& b = open ? src.balances.entries[static_cast<size_t>(i)] : kNothingOpen;
      StepOpenSlotsInto(entry.step, st, b, open, continues, StatementForm::kReport);
    }
    ReportEntryOut(window, job, cu);
    aborted = ReportRunKeys(c, window, runKeys, failed);
  }
  if (failed) return false;
  window.Coming() = ReportEntry{0, CloseStatement(st, StatementForm::kReport)};
  ReportEntryOut(window, job, nullptr);
  return window.Show();
}

// The run total on paper and on screen, the whole screen given back, and the wait for Esc.
void EndReport(Console& c, bool hardCopy, PrintJob& job, const StatementState& st) {
  std::string total = "Batch Total Balance Due: " + FormatNumber("$######.##", st.total);
  if (hardCopy) {
    PrintJobLine(job, total);
    PrintJobLine(job, "");
    PrintJobFormFeed(job);
  }
  PrintLine(c, total);
  NewLine(c);
  ResetScrollBand(c);
  if (hardCopy) CloseReportJob(c, job);
  ShowCentred(c, " Press <Esc> key for main menu...", PrintAttribute(c), 24);
  while (WaitKeyOrClick(c) != Key::Esc) {
  }
}
}  // namespace

void PrintBatchStatements(Console& c, const Settings& settings, NameIndex& index, int top) {
  SortNotice(c, index, top);
  ClearScreen(c);
  std::string datePrepared = LineEntry(c, "ENTER TODAY'S DATE (MM-DD-YY) or press F2... ");
  ClearScreen(c);
  ShowCentred(c, " SORT DONE... Be sure printer is online...", PrintAttribute(c), 10);
  ShowCentred(c, "Press any key to PRINT statements...or <Esc> to escape.", PrintAttribute(c), 12);
  if (WaitKeyOrClick(c) == Key::Esc) return;
  ClearScreen(c);
  StatementSources src = CollectStatementSources(
      top, StatementForm::kBatch);
  if (!src.ok) {
    ReadFailure(c, src.error);
    return;
  }
  ArrangeInIndexOrder(src, index, top);
  PrintJob job;
  if (!StartPrinting(c, job, settings, "statements", "Now printing statements...")) return;
  StatementState st;
  PrintStatementRun(c, job, settings, index, top, src, [](const IndexEntry&) { return true; },
                    datePrepared, StatementForm::kBatch, st);
  PrintJobFormFeed(job);
  PrintJobLine(job, "Batch Total Balance Due: " + FormatNumber("$######.##", st.total));
  PrintJobLine(job, DateText(c.clock) + " Time: " + TimeText(c.clock));
  CrLine(job);
  NewLine(c);
  NewLine(c);
  NewLine(c);
  PrintLine(c, Spaces(22) + "Batch Total Balance Due: " + FormatNumber("$######.##", st.total));
  PrintJobFormFeed(job);
  CloseReportJob(c, job);
  ShowCentred(c, " Press <Esc> key for main menu...", PrintAttribute(c), 24);
  while (WaitKeyOrClick(c) != Key::Esc) {
  }
}

void PrintIndividualStatement(Console& c, const Settings& settings, NameIndex& index, int top) {
  SortNotice(c, index, top);
  ClearScreen(c);
  std::string datePrepared = LineEntry(c, "ENTER TODAY'S DATE (MM-DD-YY) or press F2... ");
  for (;;) {
    ClearScreen(c);
    ShowCentred(c, " SORT DONE... Be sure printer is online...", PrintAttribute(c), 10);
    ShowCentred(c, "Press any key to PRINT a statement...or <Esc> to escape.", PrintAttribute(c),
                12);
    if (WaitKeyOrClick(c) == Key::Esc) return;
    ClearScreen(c);
    NewLine(c);
    const float account =
        static_cast<float>(NumberValue(LineEntry(c, "Enter Customer Account Number.>>>")));
    auto take = [account](const IndexEntry& e) { return e.account == account; };
    std::vector<char> wanted(static_cast<size_t>(std::max(top, 0)) + 1, 0);
    for (int i = 1; i <= top; ++i) {
      const IndexEntry& e = index[static_cast<size_t>(i)];
      if (take(e) && !IsVacantKey(e) && e.record >= 1 && e.record <= top) wanted[e.record] = 1;
    }
    StatementSources src = CollectStatementSources(
        top, StatementForm::kIndividual, [&](int r) { return wanted[static_cast<size_t>(r)] != 0; });
    if (!src.ok) {
      ReadFailure(c, src.error);
      return;
    }
    PrintJob job;
    if (!StartPrinting(c, job, settings, "statement", "Now printing statement...")) return;
    StatementState st;
    PrintStatementRun(c, job, settings, index, top, src, take, datePrepared,
                      StatementForm::kIndividual, st);
    PrintJobFormFeed(job);
    CloseReportJob(c, job);
    NewLine(c);
    NewLine(c);
    NewLine(c);
    PrintLine(c, Spaces(22) + " Total Balance Due: " + FormatNumber("$######.##", st.total));
    ShowCentred(c, " Press (A)gain for another or <Esc> key for main menu...", kBrightWhiteOnBlack,
                24);
    int k;
    do {
      k = WaitKeyOrClick(c);
    } while (k != Key::Esc && k != 'A' && k != 'a');
    if (k == Key::Esc) return;
  }
}

void ShowStatementsReport(Console& c, const Settings& settings, NameIndex& index, int top) {
  // 1. Sort, and ask whether the report goes on paper too.
  SortNotice(c, index, top);
  ClearScreen(c);
  ShowCentred(c, " SORT DONE... Press any key or (H)ard-copy to continue with statements...",
              PrintAttribute(c), 9);
  const bool hardCopy = OneKey(c) == 'H';
  // 2. One walk of the record file for the figures (and with the hard copy the texts).
  ReportSources src = CollectReportSources(index, top, hardCopy);
  if (!src.ok) {
    ReadFailure(c, src.error);
    return;
  }
  // 3. The paper's heading; 4. the run's screen.
  PrintJob job;
  if (hardCopy && !StartReportCopy(c, settings, job)) return;
  OpenReportScreen(c);
  // 5. The walk over the index; 6. the total and the wait for Esc.
  ReportWindow window(c, hardCopy ? &src.whole : nullptr, hardCopy ? nullptr : &src.balances,
                      hardCopy);
  StatementState st;
  if (!WalkReport(c, index, top, src, window, job, st)) {
    ResetScrollBand(c);
    if (hardCopy) CloseReportJob(c, job);
    ReadFailure(c, window.error);
    return;
  }
  EndReport(c, hardCopy, job, st);
}
