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
#include "print/printnotice.h"
#include "print/printready.h"

namespace {
// Black on light blue with light blue notices on a colour display, black on white otherwise.
struct SortColours {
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
    if (k >= Key::MouseLeft) k = row == 12 ? '1' : row == 13 ? '2' : row == 14 ? Key::Esc : 0;
    if (k == Key::Esc) return 0;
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

// Record n for the listing and the report, from the file as read once for both, into a record
// whose fields are reused from record to record.
void TakeRecord(const RecordFileImage& file, int n, CustomerRecord& rec) {
  bool inFile = false;
  UnpackRecordInto(RecordBytesOfImage(file, n, inFile), rec);
}

// The sort summary: record numbers and sort fields in sorted order. False when a record
// could not be read.
bool SortSummary(CustomerDesk d, int field, int count, const RecordFileImage& file) {
  Console& c = d.con;
  ShowCentred(c, " SORT DONE... Press (H)ard-copy or (D)isplay for Sort-summary. ",
              kBrightWhiteOnBlack, 9);
  bool hardcopy = WaitLetter(c) == 'H';
  PrintJob job;
  if (hardcopy) {
    if (PrinterReady(c) != kPrinterReady) {
      hardcopy = false;
    } else if (!OpenPrintJob(job, "sort-summary", d.settings.formsLength, d.settings.laserFlag)) {
      ShowPrintFailure(c, job.error);
      hardcopy = false;
    }
  }
  ShowCentred(c, " Press 'P' to pause - 'A' to abort ", kBrightWhiteOnBlack, 1);
  SetScrollBand(c, 3, 23);
  ClearScreen(c);
  SetForeground(c, kBrightGreen);
  Locate(c, 22, 1);
  const std::string& heading = FieldLabel(d.settings, field);
  if (hardcopy) {
    SendPageLengthCommand(job);
    PrintJobLine(job, "");
    ZonedLine line{job, {}};
    ZoneItem(line, "Rec.#");
    ZoneNext(line);
    ZoneItem(line, heading);
    ZoneEnd(line);
    PrintJobLine(job, std::string(80, '-'));
    PrintJobLine(job, "");
  }
  PrintLine(c, "");
  Print(c, "Rec.#");
  NextPrintZone(c);
  PrintLine(c, heading);
  Print(c, std::string(80, '-'));
  if (CursorAt(c).col != 1) NewLine(c);
  PrintLine(c, "");

  KeyWatch watch;
  bool ok = true;
  for (int i = 1; i <= count; ++i) {
    int r = d.db.sortTable[static_cast<size_t>(i)].record;
    bool inFile = false;
    std::string value = TrimRight(FieldText(RecordBytesOfImage(file, r, inFile), field));
    if (hardcopy) {
      ZonedLine line{job, {}};
      ZoneItem(line, NumberItem(r));
      ZoneNext(line);
      ZoneItem(line, value);
      ZoneEnd(line);
    }
    Print(c, NumberItem(r));
    NextPrintZone(c);
    PrintLine(c, value);
    int k = TypedMeanwhile(c, watch);
    if (k == 'A' || k == 'a') {
      PrintLine(c, " ABORTED... ");
      break;
    }
    if (k != 0) {
      PrintLine(c, "PAUSE...");
      PrintLine(c, "Press any key to continue...");
      WaitKeyOrClick(c);
    }
  }
  if (hardcopy) {
    PrintJobLine(job, NumberItem(count) + " Records were sorted.");
    PrintJobFormFeed(job);
    ShowPrintResult(c, ClosePrintJob(job));
  }
  PrintLine(c, NumberItem(count) + " Records were sorted");
  return ok;
}

// The record's two figure lines, made once for the screen and the paper.
struct FigureLines {
  std::string amount, balance;
};

void DisplaySorted(Console& c, int r, const CustomerRecord& rec, const FigureLines& f) {
  SetColour(c, kBlack, kWhite);
  Print(c, " " + TrimRight(Field(rec, 2)) + " ");
  SetColour(c, kBrightGreen, kBlack);
  NextPrintZone(c);
  NextPrintZone(c);
  Print(c, Field(rec, 1));
  NextPrintZone(c);
  Print(c, "REC# " + NumberItem(r));
  SetColour(c, kWhite, kBlack);
  NewLine(c);
  for (int n = 3; n <= 20; ++n) {
    if (n > 3) NextPrintZone(c);
    Print(c, Field(rec, n));
    Print(c, "  ");
  }
  NewLine(c);
  ShowSlotsAndLines(c, rec, f.amount, f.balance);
}

void PrintSorted(PrintJob& job, int r, const CustomerRecord& rec, const FigureLines& f) {
  ZonedLine line{job, {}};
  ZoneItem(line, " " + TrimRight(Field(rec, 2)) + " ");
  ZoneNext(line);
  ZoneNext(line);
  ZoneItem(line, Field(rec, 1));
  ZoneNext(line);
  ZoneItem(line, "Rec# " + NumberItem(r));
  ZoneEnd(line);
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
  PrintJobLine(job, f.amount);
  PrintJobLine(job, f.balance);
  PrintJobLine(job, "");
}

// The sorted report. Returns true when it ran (the current record is 0 then).
bool SortedReport(CustomerDesk d, int field, int count, const RecordFileImage& file) {
  Console& c = d.con;
  ResetScrollBand(c);
  SetColour(c, kWhite, kBlack);
  PrintAt(c, 24, 4, "   Press (D)isplay or (H)ardcopy to continue... / <ESC> Main Menu  ");
  int k = WaitLetter(c);
  if (k == Key::Esc) {
    d.db.current = 0;
    return true;
  }
  bool hardcopy = k == 'H';
  PrintJob job;
  if (hardcopy) {
    if (PrinterReady(c) != kPrinterReady) {
      d.db.current = 0;
      return true;
    }
    if (!OpenPrintJob(job, "sorted-report", d.settings.formsLength, d.settings.laserFlag)) {
      ShowPrintFailure(c, job.error);
      d.db.current = 0;
      return true;
    }
  }
  ClearScreen(c);
  ShowCentred(c, " Press (D)isplay and calculate / (C)alculate only. ", kBrightWhiteOnBlack, 12);
  bool calculateOnly = WaitLetter(c) == 'C';
  SetScrollBand(c, 1, 23);
  for (int i = 0; i < 16; ++i) NewLine(c);
  if (hardcopy) {
    SendPageLengthCommand(job);
    PrintJobLine(job, "Sorted report sorted on " + FieldLabel(d.settings, field) + " field.");
    PrintJobLine(job, "Compilation date: " + DateText(c.clock));
    PrintJobLine(job, "");
  }
  ReportTotals totals;
  bool aborted = false;
  KeyWatch watch;
  CustomerRecord rec;
  for (int i = 1; i <= count; ++i) {
    int r = d.db.sortTable[static_cast<size_t>(i)].record;
    TakeRecord(file, r, rec);
    InvoiceFigures f = SortedReportFigures(rec);
    AddFigures(totals, f);
    if (!calculateOnly) {
      const FigureLines lines{AmountLine(f), BalanceLine(f)};
      DisplaySorted(c, r, rec, lines);
      if (hardcopy) PrintSorted(job, r, rec, lines);
    }
    if (TypedMeanwhile(c, watch) == Key::Esc) {
      aborted = true;
      break;
    }
  }

  // The job is finished first: a notice about it comes before the totals, not over them.
  if (hardcopy) {
    PrintReportEnd(job, totals, calculateOnly, aborted);
    ShowPrintResult(c, ClosePrintJob(job));
  }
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
  d.db.current = 0;
  PressAnyKey(c);
  return true;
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
  SortTake take = TakeSortEntries(db.sortTable, db.matchFlags, db.top, field, lastSearch);
  if (!take.ok) {
    ShowReadFailure(c, take.error);
    return false;
  }
  ClearScreen(c);
  ShowCentred(c, " Sorting... Please Wait...", kBrightWhiteOnBlack, 9);
  SortByKey(db.sortTable, take.count);
  // The listing and the report take the records in sorted order: the file is read once for
  // both, front to back.
  RecordFileImage file;
  std::string error;
  if (!ReadRecordFileImage(file, error)) {
    ShowReadFailure(c, error);
    return false;
  }
  if (!SortSummary(d, field, take.count, file)) return false;
  return SortedReport(d, field, take.count, file);
}
