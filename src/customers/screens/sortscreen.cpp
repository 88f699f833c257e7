#include "customers/screens/sortscreen.h"

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/yesno.h"
#include "customers/screens/reportlines.h"
#include "customers/store/recordscan.h"
#include "customers/store/recordfile.h"
#include "customers/store/sorts.h"
#include "kernels/prefetch.h"
#include "print/printnotice.h"
#include "print/printready.h"

namespace {
// Black on light blue with light blue notices on a colour display, black on white otherwise.
struct SortColours {
  // The first pair goes to SetColour for the whole screen; message is a ready-made attribute for
  // the menu lines.
  int fg, bg;
  uint8_t message;
};

SortColours ColoursFor(const Console& c) {
  return ColourDisplay(c) ? SortColours{0, 9, 9} : SortColours{0, 7, kBlackOnWhite};
}

// "1" or "2" (the records of the last search or all records); 0 for Esc.
int AskWhichRecords(Console& c, const SortColours& colours) {
  ClearScreen(c);
  SetColour(c, colours.fg, colours.bg);
  ClearScreen(c);
  ShowCentred(c, "    Do you wish to:   ", colours.message, 11);
  ShowCentred(c, " (1) Sort Last Search ", colours.message, 12);
  ShowCentred(c, " (2) Sort All Records ", colours.message, 13);
  ShowCentred(c, "     <Esc> to Exit    ", colours.message, 14);
  for (;;) {
    int row = 0, col = 0;
    int k = WaitKeyOrClick(c, row, col);
    // A click is turned into the key of the menu line it hit: row 13, for example, becomes '2'. A
    // click on another row becomes 0, which fails the tests below and brings the sound and the
    // prompt.
    if (k >= Key::MouseLeft) k = row == 12 ? '1' : row == 13 ? '2' : row == 14 ? Key::Esc : 0;
    if (k == Key::Esc) return 0;
    // The digit character becomes its number, so '2' returns 2, and 0 stays free to mean Esc.
    if (k == '1' || k == '2') return k - '0';
    PlayEffect(c, 1);
    ShowCentred(c, "Press '1' or '2'", kBrightWhiteOnBlack, 23);
  }
}

void NothingToSort(Console& c) {
  ClearScreen(c);
  PlayEffect(c, 1);
  ShowCentred(c, " No Records from Last Search to Sort... ", kBrightWhiteOnBlack, 9);
  Pause(c, 2);
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
}

// The records are taken in sorted order, all over the file: the processor is asked for the
// bytes of the record that many places ahead while the one in hand is listed.
constexpr int kRecordsAhead = 6;
constexpr size_t kCacheLine = 64;

void BringInRecord(const RecordFileImage& file, const SortTable& table, int i, int count,
                   size_t from, size_t bytes) {
  if (i > count) return;
  bool inFile = false;
  std::string_view rec = RecordBytesOfImage(file, table[static_cast<size_t>(i)].record, inFile);
  if (!inFile) return;
  for (size_t at = from; at < from + bytes && at < rec.size(); at += kCacheLine)
    Prefetch(rec.data() + at);
}

// The sort summary's printer: open when the summary goes on paper too.
struct SummaryPaper {
  bool on = false;
  PrintJob job;
};

// Step 1 of the summary: hard copy or display; a hard copy needs the printer ready and the job
// open, else the summary is only displayed.
void OpenSummaryPaper(CustomerDesk d, SummaryPaper& paper) {
  Console& c = d.con;
  ShowCentred(c, " SORT DONE... Press (H)ard-copy or (D)isplay for Sort-summary. ",
              kBrightWhiteOnBlack, 9);
  paper.on = WaitLetter(c) == 'H';
  if (!paper.on) return;
  if (PrinterReady(c) != kPrinterReady) {
    paper.on = false;
  } else if (!OpenPrintJob(paper.job, "sort-summary", d.settings.formsLength,
                           d.settings.laserFlag)) {
    ShowPrintFailure(c, paper.job.error);
    paper.on = false;
  }
}

// Step 2: the list's band and headings on the screen and the paper.
void SummaryHeadings(Console& c, SummaryPaper& paper, const std::string& heading) {
  ShowCentred(c, " Press 'P' to pause - 'A' to abort ", kBrightWhiteOnBlack, 1);
  SetScrollBand(c, 3, 23);
  ClearScreen(c);
  SetForeground(c, kBrightGreen);
  Locate(c, 22, 1);
  if (paper.on) {
    SendPageLengthCommand(paper.job);
    PrintJobLine(paper.job, "");
    ZonedLine line{paper.job, {}};
    ZoneItem(line, "Rec.#");
    ZoneNext(line);
    ZoneItem(line, heading);
    ZoneEnd(line);
    PrintJobLine(paper.job, std::string(80, '-'));
    PrintJobLine(paper.job, "");
  }
  PrintLine(c, "");
  Print(c, "Rec.#");
  NextPrintZone(c);
  PrintLine(c, heading);
  Print(c, std::string(80, '-'));
  if (CursorAt(c).col != 1) NewLine(c);
  PrintLine(c, "");
}

// The screen's lines of a long list are gathered and printed together, before the keyboard is
// looked at (the screen is shown then) and at the end: the band then draws only the rows that
// stay on it. A batch is printed at the latest when it holds this much text.
constexpr size_t kScreenBatchBytes = 256 * 1024;

// Prints the batch and starts the next one from where it leaves the cursor.
void ShowBatch(Console& c, ZonedText& batch) {
  if (batch.text.empty()) return;
  PrintZoned(c, batch);
  StartZonedText(batch, CursorAt(c).col);
}

// Step 3: a line for each record in sorted order, until the end or an abort; a pause waits for
// a key.
void SummaryList(Console& c, SummaryPaper& paper, const SortTable& table, int field, int count,
                 const RecordFileImage& file) {
  KeyWatch watch;
  ZonedLine line{paper.job, {}};
  ZonedText batch;
  StartZonedText(batch, CursorAt(c).col);
  for (int i = 1; i <= count; ++i) {
    // A line of at least one line end, which need not be made when the band scrolls it away
    // before the screen is looked at and it does not go on paper.
    const bool shown = !ListedUnseen(c, watch, batch, count - i, 1);
    if (shown || paper.on) {
      BringInRecord(file, table, i + kRecordsAhead, count,
                    static_cast<size_t>(FieldOffset(field)),
                    static_cast<size_t>(FieldWidth(field)));
      int r = table[static_cast<size_t>(i)].record;
      bool inFile = false;
      std::string value = TrimRight(FieldText(RecordBytesOfImage(file, r, inFile), field));
      const std::string item = NumberItem(r);
      if (paper.on) {
        ZoneItem(line, item);
        ZoneNext(line);
        ZoneItem(line, value);
        ZoneEnd(line);
      }
      if (shown) {
        ZonedPrint(batch, item);
        ZonedNextZone(batch);
        ZonedPrint(batch, value);
        ZonedNewLine(batch);
      }
    }
    const bool due = KeyCheckDue(c, watch);
    if (due || batch.text.size() >= kScreenBatchBytes) ShowBatch(c, batch);
    int k = due ? InkeyCode(c) : 0;
    if (k == 'A' || k == 'a') {
      PrintLine(c, " ABORTED... ");
      break;
    }
    if (k != 0) {
      PrintLine(c, "PAUSE...");
      PrintLine(c, "Press any key to continue...");
      WaitKeyOrClick(c);
      StartZonedText(batch, CursorAt(c).col);
    }
  }
  ShowBatch(c, batch);
}

// The sort summary: record numbers and sort fields in sorted order.
//   1. hard copy or display (OpenSummaryPaper)
//   2. the headings (SummaryHeadings)
//   3. the list (SummaryList)
//   4. the count, on paper then on the screen
void SortSummary(CustomerDesk d, int field, int count, const RecordFileImage& file) {
  Console& c = d.con;
  SummaryPaper paper;
  OpenSummaryPaper(d, paper);
  SummaryHeadings(c, paper, FieldLabel(d.settings, field));
  SummaryList(c, paper, d.db.sortTable, field, count, file);
  if (paper.on) {
    PrintJobLine(paper.job, NumberItem(count) + " Records were sorted.");
    PrintJobFormFeed(paper.job);
    ShowPrintResult(c, ClosePrintJob(paper.job));
  }
  PrintLine(c, NumberItem(count) + " Records were sorted");
}

// The record's two figure lines for the screen (the paper's are made in its block).
struct FigureLines {
  std::string amount, balance;
};

// Field n of the record without its trailing blanks.
std::string_view TrimmedField(const CustomerRecord& rec, int n) {
  std::string_view f = Field(rec, n);
  size_t end = f.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : f.substr(0, end + 1);
}

// The record's text past its first line on the screen (the customer's fields 3-20 in print
// zones, then the slot lines) and on paper (the same fields and slots in the printer's zones).
void BuildScreenRest(const CustomerRecord& rec, ZonedText& t) {
  ZonedNewLine(t);
  for (int n = 3; n <= 20; ++n) {
    if (n > 3) ZonedNextZone(t);
    ZonedPrint(t, Field(rec, n));
    ZonedPrint(t, "  ");
  }
  ZonedNewLine(t);
  AddSlotLines(t, rec);
}

void BuildPaperRest(const CustomerRecord& rec, ZonedLine& line) {
  for (int n = 3; n <= 20; ++n) {
    if (n > 3) ZoneNext(line);
    ZoneItem(line, Field(rec, n));
    ZoneItem(line, "  ");
  }
  ZoneEnd(line);
  for (int s = 1; s <= 4; ++s) {
    for (int i = 1; i <= 4; ++i) {
      if (i > 1) ZoneNext(line);
      ZoneItem(line, Field(rec, 20 + 4 * s - 4 + i));
    }
    ZoneEnd(line);
  }
}

// The two made once as layouts: the screen's from column 1 (where its first line end leaves
// the cursor), ending at column 1 after the last slot line, its lines the times it goes on to
// the next row.
struct RecordLayouts {
  FieldLayout screen, paper;
};

RecordLayouts MakeRecordLayouts() {
  RecordLayouts l;
  l.screen = MakeFieldLayout([](const CustomerRecord& rec, std::string& text, int& rows) {
    ZonedText t;
    StartZonedText(t, 1);
    BuildScreenRest(rec, t);
    text = std::move(t.text);
    rows = static_cast<int>(t.breaks);
  });
  l.paper = MakeFieldLayout([](const CustomerRecord& rec, std::string& text, int& lines) {
    PrintJob none;
    ZonedLine line{none, {}, 0, &text, 0};
    BuildPaperRest(rec, line);
    lines = line.blockLines;
  });
  return l;
}

// One record as the report shows and prints it: the record, its readable bytes, its number.
// The paper's layout and the screen's take fields 3-20 from the readable bytes.
struct SortedRecord {
  const CustomerRecord& rec;  // fields 1, 2 and 21-40; all of them when lineEnds
  const char* whole;
  const std::string& item;
  bool lineEnds;  // the bytes hold a CR or an LF (HoldsLineEnd)
};

// The record on the screen, added to the screen's batch: the name in black on white, the
// account and the record number in bright green, the rest in white. A record without a CR or
// an LF in it (each a line end on the screen) is laid out by the screen layout.
void AddSortedToScreen(ZonedText& t, const RecordLayouts& layouts, const SortedRecord& r,
                       const FigureLines& f) {
  const CustomerRecord& rec = r.rec;
  ZonedColour(t, MakeAttribute(kBlack, kWhite));
  ZonedPrint(t, " ");
  ZonedPrint(t, TrimmedField(rec, 2));
  ZonedPrint(t, " ");
  ZonedColour(t, MakeAttribute(kBrightGreen, kBlack));
  ZonedNextZone(t);
  ZonedNextZone(t);
  ZonedPrint(t, Field(rec, 1));
  ZonedNextZone(t);
  ZonedPrint(t, "REC# ");
  ZonedPrint(t, r.item);
  ZonedColour(t, MakeAttribute(kWhite, kBlack));
  if (r.lineEnds) {
    BuildScreenRest(rec, t);
  } else {
    // The layout starts with the line end that ends the head line.
    AppendFilledLayout(layouts.screen, r.whole, t.text);
    t.col = 1;
    t.breaks += layouts.screen.lines;
  }
  AddFigureLinesAndRule(t, f.amount, f.balance);
}

// Every record's screen text goes on to the next line at least ten times: the line ends
// before and after its fields, its four slot lines, its two figure lines, the rule (a whole
// row) and the blank line after it.
constexpr int kLeastRecordRows = 10;

// The screen's batch of records printed, in the colours each record ends in.
void ShowSortedBatch(Console& c, ZonedText& batch) {
  if (batch.text.empty()) return;
  ShowBatch(c, batch);
  SetColour(c, kWhite, kBlack);
}

// The record on paper, its lines gathered and printed together.
void PrintSorted(ZonedLine& line, const RecordLayouts& layouts, const SortedRecord& r,
                 const InvoiceFigures& f) {
  ZoneItem(line, " ");
  ZoneItem(line, TrimmedField(r.rec, 2));
  ZoneItem(line, " ");
  ZoneNext(line);
  ZoneNext(line);
  ZoneItem(line, Field(r.rec, 1));
  ZoneNext(line);
  ZoneItem(line, "Rec# ");
  ZoneItem(line, r.item);
  ZoneEnd(line);
  AppendFilledLayout(layouts.paper, r.whole, *line.block);
  line.blockLines += layouts.paper.lines;
  ZoneFigureLines(line, f);
  ZoneWholeLine(line, "");
  ZoneBlockOut(line);
}

// How the sorted report runs, as asked before it starts.
struct ReportRun {
  bool hardcopy = false;
  bool calculateOnly = false;
  PrintJob job;
};

// Step 1 of the report: display or hard copy. False when the report does not run (Esc, the
// printer not ready, or the job not opened).
bool AskReportWay(CustomerDesk d, ReportRun& run) {
  Console& c = d.con;
  ResetScrollBand(c);
  SetColour(c, kWhite, kBlack);
  PrintAt(c, 24, 4, "   Press (D)isplay or (H)ardcopy to continue... / <ESC> Main Menu  ");
  int k = WaitLetter(c);
  if (k == Key::Esc) return false;
  run.hardcopy = k == 'H';
  if (!run.hardcopy) return true;
  if (PrinterReady(c) != kPrinterReady) return false;
  if (!OpenPrintJob(run.job, "sorted-report", d.settings.formsLength, d.settings.laserFlag)) {
    ShowPrintFailure(c, run.job.error);
    return false;
  }
  return true;
}

// Step 2: display and calculate or calculate only; the band opened and the paper headed.
void StartReport(CustomerDesk d, ReportRun& run, int field) {
  Console& c = d.con;
  ClearScreen(c);
  ShowCentred(c, " Press (D)isplay and calculate / (C)alculate only. ", kBrightWhiteOnBlack, 12);
  run.calculateOnly = WaitLetter(c) == 'C';
  SetScrollBand(c, 1, 23);
  for (int i = 0; i < 16; ++i) NewLine(c);
  if (run.hardcopy) {
    SendPageLengthCommand(run.job);
    PrintJobLine(run.job, "Sorted report sorted on " + FieldLabel(d.settings, field) + " field.");
    PrintJobLine(run.job, "Compilation date: " + DateText(c.clock));
    PrintJobLine(run.job, "");
  }
}

// Step 3: the records in sorted order, each added to the totals and (unless calculating only)
// shown and printed, until the end or Esc. True when Esc stopped it.
bool ReportRecords(CustomerDesk d, ReportRun& run, int count, const RecordFileImage& file,
                   ReportTotals& totals) {
  Console& c = d.con;
  KeyWatch watch;
  CustomerRecord rec;
  char whole[kRecordBytes];
  std::string block;
  ZonedLine line{run.job, {}, 0, &block, 0};
  ZonedText screen;
  StartZonedText(screen, CursorAt(c).col);
  static const RecordLayouts layouts = MakeRecordLayouts();
  for (int i = 1; i <= count; ++i) {
    BringInRecord(file, d.db.sortTable, i + kRecordsAhead, count, 0, kRecordBytes);
    int r = d.db.sortTable[static_cast<size_t>(i)].record;
    bool inFile = false;
    const std::string_view bytes = RecordBytesOfImage(file, r, inFile);
    ReadableRecordBytes(bytes, whole);
    // The fields in between are taken from the readable bytes by the layouts, and unpacked
    // only for a record whose screen lines cannot be laid out by its layout.
    const bool lineEnds = HoldsLineEnd(whole, kRecordBytes);
    if (lineEnds) {
      UnpackReadableBytesInto(whole, rec);
    } else {
      UnpackHeadAndSlotsInto(whole, rec);
    }
    InvoiceFigures f = SortedReportFigures(rec);
    AddFigures(totals, f);
    const bool shown =
        !run.calculateOnly && !ListedUnseen(c, watch, screen, count - i, kLeastRecordRows);
    if (shown || (!run.calculateOnly && run.hardcopy)) {
      const std::string recordItem = NumberItem(r);
      const SortedRecord sorted{rec, whole, recordItem, lineEnds};
      if (shown)
        AddSortedToScreen(screen, layouts, sorted, FigureLines{AmountLine(f), BalanceLine(f)});
      if (run.hardcopy) {
        ZoneIntoJob(line, block);
        PrintSorted(line, layouts, sorted, f);
      }
    }
    const bool due = KeyCheckDue(c, watch);
    if (due || screen.text.size() >= kScreenBatchBytes) ShowSortedBatch(c, screen);
    if (due && InkeyCode(c) == Key::Esc) return true;
  }
  ShowSortedBatch(c, screen);
  return false;
}

// Step 4: the count and the totals at the foot of the screen.
void ShowReportTotals(Console& c, const ReportTotals& totals, bool calculateOnly, bool aborted) {
  ResetScrollBand(c);
  SetColour(c, kWhite, kBlack);
  ClearArea(c, {24, 1, 24, 80}, PrintAttribute(c));
  ClearArea(c, {23, 1, 23, 80}, PrintAttribute(c));
  Locate(c, 23, 1);
  PrintLine(c, CountLine(totals.records, calculateOnly ? "calculated." : "displayed. ", aborted));
  SetColour(c, kBlack, kWhite);
  PrintLine(c, TotalsLine(totals));
  PrintLine(c, SalesTaxLine(totals));
  SetColour(c, kBrightGreen, kBlack);
  NewLine(c);
}

// The sorted report; it leaves no current record.
//   1. display or hard copy (AskReportWay)
//   2. calculate only or not, the headings (StartReport)
//   3. the records (ReportRecords)
//   4. the paper finished first, so that a notice about it comes before the totals, not over
//      them; then the totals on the screen (ShowReportTotals) and a key
void SortedReport(CustomerDesk d, int field, int count, const RecordFileImage& file) {
  Console& c = d.con;
  ReportRun run;
  if (!AskReportWay(d, run)) {
    d.db.current = 0;
    return;
  }
  StartReport(d, run, field);
  ReportTotals totals;
  const bool aborted = ReportRecords(d, run, count, file, totals);
  if (run.hardcopy) {
    PrintReportEnd(run.job, totals, run.calculateOnly, aborted);
    ShowPrintResult(c, ClosePrintJob(run.job));
  }
  ShowReportTotals(c, totals, run.calculateOnly, aborted);
  d.db.current = 0;
  PressAnyKey(c);
}
}  // namespace

bool SortScreen(CustomerDesk d, int field) {
  Console& c = d.con;
  if (field < 1 || field > 20) return false;
  SortColours colours = ColoursFor(c);
  int which = AskWhichRecords(c, colours);
  if (which == 0) return false;
  CustomerDb& db = d.db;
  ClearScreen(c);
  ShowCentred(c, " Reading Fields on Hard Drive...Please Wait... ", kBrightWhiteOnBlack, 9);
  bool lastSearch = which == 1;
  if (lastSearch ? HighestMarked(db.matchFlags, db.top) == 0 : db.top == 0) {
    NothingToSort(c);
    return false;
  }
  // The sort, the listing and the report all take the records from one read of the file,
  // front to back (the listing and the report in sorted order). Where the image cannot serve
  // the sort, the walk reads the file and says why it cannot.
  RecordFileImage file;
  std::string error;
  const bool imageRead = ReadRecordFileImage(file, error);
  SortTake take;
  if (!imageRead || !TakeSortEntriesFromImage(db.sortTable, db.matchFlags, db.top, field,
                                              lastSearch, file, take))
    take = TakeSortEntries(db.sortTable, db.matchFlags, db.top, field, lastSearch);
  if (!take.ok) {
    ShowReadFailure(c, take.error);
    return false;
  }
  ClearScreen(c);
  ShowCentred(c, " Sorting... Please Wait...", kBrightWhiteOnBlack, 9);
  SortByKey(db.sortTable, take.count);
  if (!imageRead) {
    ShowReadFailure(c, error);
    return false;
  }
  SortSummary(d, field, take.count, file);
  SortedReport(d, field, take.count, file);
  return true;
}
