/*
 * Runs a search from its entry screen to the end of its report. SearchScreen asks for the mode and
 * text, hands db.matchFlags to PlainSearch or CrossSearch with a progress step, and notes the
 * search in LastSearch. SearchReport then walks the records marked in those same flags, so a
 * DISPLAY LAST choice can go straight to it without searching. The report's steps share one
 * ReportRun: the early ones fill in the user's answers, the record walk adds totals and may set
 * the abort, and the closing lines read both.
 */
#include "customers/screens/searchscreen.h"

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/txtin.h"
#include "console/yesno.h"
#include "customers/screens/reportlines.h"
#include "customers/store/recordscan.h"
#include "print/printnotice.h"
#include "print/printready.h"

namespace {
constexpr uint8_t kRequestAttr = 27;   // bright cyan on blue
constexpr uint8_t kTextFieldAttr = 23;  // white on blue
constexpr int kProgressEvery = 10;     // text searches show their progress every 10 records

// The search criteria use 0 for all fields; the other choices pass unchanged as field numbers.
int FieldChoiceOf(int choice) { return choice == kAllFieldsChoice ? 0 : choice; }

const std::string& Heading(const CustomerDesk& d, int choice) {
  return FieldLabel(d.settings, choice);
}

void ShowFrame(Console& c) {
  if (ColourDisplay(c)) DrawStandardFrame(c);
}

void ShowProgress(Console& c, int matches, int outOf) {
  Locate(c, 12, 24);
  Print(c, " Matches found: " + NumberItem(matches) + " out of " + NumberItem(outOf));
}

// The entry screen up to the search text. False when the user went back to the main menu.
bool AskSearch(CustomerDesk d, int choice, bool& cross, DateMode& mode, std::string& text) {
  Console& c = d.con;
  int optionAttr = ColourDisplay(c) ? kBrightWhiteOnBlack : kBlackOnWhite;
  ShowCentred(c, " Press <Spc Bar> key for SEARCH ", optionAttr, 11);
  ShowCentred(c, " Press <X> for CROSS-SEARCH ", optionAttr, 12);
  ShowCentred(c, " Press <Esc> for Main Menu ", optionAttr, 13);
  int row = 0, col = 0;
  int k = WaitKeyOrClick(c, row, col);
  // Mouse buttons have codes from Key::MouseLeft up, and only then is row looked at. Row 13 leaves
  // and row 12 is a cross-search; a click elsewhere, or a key other than Esc and X, starts a plain
  // search.
  bool click = k >= Key::MouseLeft;
  if ((click && row == 13) || k == Key::Esc) return false;
  cross = (click && row == 12) || k == 'X' || k == 'x';
  ShowFrame(c);
  if (cross) PutTextAt(c, " CROSS-SEARCH MODE HAS BEEN CHOSEN ... ", 23, 22, kBlackOnWhite);
  mode = DateMode::kText;
  if (choice == 1) {
    SetColour(c, kWhite, kBlack);
    PrintAt(c, 10, 26, " Choose m, y, or f        ");
    PrintAt(c, 12, 26, " m (month)                ");
    PrintAt(c, 13, 26, " y (year / yy)            ");
    PrintAt(c, 14, 26, " f (full date - mm-dd-yy) ");
    k = WaitKeyOrClick(c, row, col);
    // A click is turned into the letter of its row, so the tests below serve mouse and keyboard
    // alike. A click on another row gives 0, which like 'f' leaves the mode at kText: a full date
    // is searched as text.
    if (k >= Key::MouseLeft) k = row == 12 ? 'm' : row == 13 ? 'y' : row == 14 ? 'f' : 0;
    if (k == 'm' || k == 'M') mode = DateMode::kMonth;
    if (k == 'y' || k == 'Y') mode = DateMode::kYear;
    PutTextAt(c, Spaces(50), 14, 14, PrintAttribute(c));
    ClearScreen(c);
  }
  SetColour(c, kBrightGreen, kBlack);
  PrintAt(c, 9, 30, " Search fields mode: ");
  if (mode == DateMode::kMonth) {
    PutTextAt(c, " Type in Month (mm) and press <Enter>. ", 10, 22, kBlackOnWhite);
  } else if (mode == DateMode::kYear) {
    PutTextAt(c, " Type in Year (yy) and press <Enter>. ", 10, 22, kBlackOnWhite);
  } else {
    ShowCentred(c, " Type in text to search and Press <Enter>. ", kRequestAttr, 12);
  }
  PrintAt(c, 17, 27, " Press <Esc> for Main Menu ");
  Locate(c, 14, 25);
  text.clear();
  int exitCode = kFieldNext;
  TextField(c, text, kSearchTextWidth, {.upperCase = true}, exitCode, kTextFieldAttr);
  if (exitCode == kFieldEscape) return false;
  text = UpperCase(text);
  return true;
}

void ShowWorking(CustomerDesk d, int choice, bool cross, const std::string& text) {
  Console& c = d.con;
  ClearScreen(c);
  PutTextAt(c, " WORKING... ", 12, 31, kBlackOnWhite);
  Locate(c, 14, 29);
  PrintLine(c, " Please Wait... ");
  if (cross) {
    PrintAt(c, 7, 30, " CROSS-SEARCH ");
    NewLine(c);
    NewLine(c);
    NewLine(c);
  }
  // The row depends on the mode: the PrintLine on row 14 leaves the cursor on row 15, while in a
  // cross-search the three line ends after row 7 bring it to row 10.
  Locate(c, CursorAt(c).row, 20);
  Print(c, " Searching " + Heading(d, choice) + " for : ");
  SetColour(c, kBlack, kWhite);
  Print(c, " " + text + " ");
  SetColour(c, kWhite, kBlack);
  Flush(c);  // stays in view while the file is read
}

// This screen stays up behind the report's first question, which SearchReport prints on row 21
// without clearing.
void ShowSummary(Console& c, int matches, int outOf) {
  SetColour(c, kWhite, kBlack);
  ClearScreen(c);
  DrawStandardFrame(c);
  ShowProgress(c, matches, outOf);
}
}  // namespace

SearchStep SearchProgressStep(Console& c, bool cross, DateMode mode, KeyWatch& watch) {
  bool textSearch = mode == DateMode::kText;
  // The line is drawn only when the screen is about to be shown (the terminal is asked for
  // keys), with the figures it had at that moment: drawing it for every tenth record of a
  // large file would cost more than reading the records.
  int shownMatches = -1, shownRecord = 0;
  // The console and the watch are held by reference and must outlive the step, as they do in
  // SearchScreen. The two figures are the step's own copies and carry over from one call to the
  // next.
  return [&c, &watch, cross, textSearch, shownMatches, shownRecord](
             int r, int matches, bool matched) mutable {
    // The condition groups as (cross || !textSearch) ? matched : every tenth record. In a plain
    // text search where the terminal is next asked at record 27, the line shows the figures held
    // at record 20.
    if (cross || !textSearch ? matched : r % kProgressEvery == 0) {
      shownMatches = matches;
      shownRecord = r;
    }
    if (!KeyCheckDue(c, watch)) return true;
    if (shownMatches >= 0) ShowProgress(c, shownMatches, shownRecord);
    // -1 means nothing new to draw, so the same line is not drawn again at the next key check.
    shownMatches = -1;
    // False stops the search; a key other than Esc lets it go on.
    return InkeyCode(c) != Key::Esc;
  };
}

bool SearchScreen(CustomerDesk d, LastSearch& last, int choice) {
  Console& c = d.con;
  if (choice < 1 || choice > kAllFieldsChoice) return false;
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  ShowFrame(c);
  SetColour(c, kBrightGreen, kBlack);
  PutTextAt(c, " Search fields mode: ", 9, 29, kBlackOnWhite);
  // Returning here leaves `last` as the earlier search set it, so the printed heading names that
  // search's field and text and not item 21.
  if (choice == kDisplayLastChoice) return SearchReport(d, last);

  bool cross = false;
  DateMode mode = DateMode::kText;
  std::string text;
  if (!AskSearch(d, choice, cross, mode, text)) return false;
  ShowWorking(d, choice, cross, text);

  CustomerDb& db = d.db;
  // top is the last record number the searches are given, so it is held to the capacity first.
  if (db.top > db.capacity) db.top = db.capacity;
  SearchCriteria criteria{FieldChoiceOf(choice), choice == 1 ? mode : DateMode::kText, text};
  KeyWatch watch;
  SearchStep step = SearchProgressStep(c, cross, criteria.dateMode, watch);
  SearchRun run;
  if (cross) {
    run = CrossSearch(db.matchFlags, db.top, criteria, step);
  } else {
    if (db.top == 0) {
      ClearScreen(c);
      ShowCentred(c, " NO RECORDS ON FILE ", PrintAttribute(c), 12);
      Pause(c, 2);
      return false;
    }
    run = PlainSearch(db.matchFlags, db.top, criteria, step);
  }
  last.choice = choice;
  last.text = text;
  last.dateMode = criteria.dateMode;
  // Only a plain search sets this count, so each cross-search is measured against the last plain
  // one: 40 plain matches and then 12 in a cross-search show as 12 out of 40.
  if (!cross) last.plainMatches = run.matches;
  if (!run.ok) ShowReadFailure(c, run.error);
  ShowSummary(c, run.matches, cross ? last.plainMatches : run.examined);
  return SearchReport(d, last);
}

namespace {
// kSlow waits for a key after each displayed record; kFast only takes a key typed meanwhile and
// goes straight on.
enum class Pacing { kSlow, kFast };

// The state handed from step to step of one report. Each SearchReport starts a new one, so totals
// and an abort do not carry over.
struct ReportRun {
  bool hardcopy = false;
  bool calculateOnly = false;
  bool aborted = false;
  Pacing pacing = Pacing::kSlow;
  ReportTotals totals;
};

void DisplayRecord(Console& c, int r, const CustomerRecord& rec, const InvoiceFigures& f) {
  std::string header = TrimRight(Field(rec, 3)) + " / " + Field(rec, 2);
  SetColour(c, kBlack, kWhite);
  Print(c, " " + header + " " + Field(rec, 1));
  NextPrintZone(c);
  Print(c, " Rec# " + NumberItem(r) + " ");
  SetColour(c, kWhite, kBlack);
  NewLine(c);
  // Trailing blanks are cut before the two spaces are added, so a short field takes fewer print
  // zones here than on paper, where PrintRecord keeps the full width.
  for (int n = 4; n <= 20; ++n) {
    if (n > 4) NextPrintZone(c);
    Print(c, TrimRight(Field(rec, n)) + "  ");
  }
  NewLine(c);
  ShowSlotsAndFigures(c, rec, f);
}

// The job must be open. Each zoned line is closed with ZoneEnd before PrintJobLine is used,
// because text still held in `line` would otherwise come out after it or not at all.
void PrintRecord(PrintJob& job, int r, const CustomerRecord& rec, const InvoiceFigures& f) {
  ZonedLine line{job, {}};
  ZoneItem(line, " " + TrimRight(Field(rec, 3)) + " / " + Field(rec, 2) + " ");
  ZoneNext(line);
  ZoneItem(line, Field(rec, 1));
  ZoneNext(line);
  ZoneItem(line, "REC# " + NumberItem(r));
  ZoneEnd(line);
  for (int n = 4; n <= 20; ++n) {
    if (n > 4) ZoneNext(line);
    ZoneItem(line, Field(rec, n) + "  ");
  }
  ZoneEnd(line);
  for (int s = 1; s <= 4; ++s) {
    // Slot s takes fields 17 + 4s to 20 + 4s, so slot 2 is fields 25 to 28. A slot whose first
    // field is not above zero gets no line on paper.
    if (NumberValue(Field(rec, 20 + 4 * s - 3)) <= 0) continue;
    for (int i = 1; i <= 4; ++i) {
      if (i > 1) ZoneNext(line);
      ZoneItem(line, Field(rec, 20 + 4 * s - 4 + i));
    }
    ZoneEnd(line);
  }
  PrintJobLine(job, AmountLine(f));
  PrintJobLine(job, BalanceLine(f));
  PrintJobLine(job, std::string(80, '-'));
  PrintJobLine(job, "");
}

// The key read after a record acts once. False when it aborts the report.
bool ActOnKey(Console& c, int key, ReportRun& run) {
  switch (key) {
    case Key::Esc:
      run.aborted = true;
      return false;
    case 'P':
      Print(c, " PRESS <Enter> To CONTINUE... ");
      // Only Enter ends the pause; other keys and clicks are read and dropped.
      while (WaitKeyOrClick(c) != Key::Enter) {
      }
      NewLine(c);
      return true;
    case 'S': run.pacing = Pacing::kSlow; return true;
    case 'F': run.pacing = Pacing::kFast; return true;
    default: return true;
  }
}

void ShowReportEnd(Console& c, const ReportRun& run) {
  // The wait keeps the last records in view until a key is pressed, before rows 23 and 24 are
  // cleared for the totals.
  PressAnyKey(c);
  ResetScrollBand(c);
  ClearArea(c, {24, 1, 24, 80}, PrintAttribute(c));
  ClearArea(c, {23, 1, 23, 80}, PrintAttribute(c));
  Locate(c, 23, 1);
  PrintLine(c, CountLine(run.totals.records, run.calculateOnly ? "calculated." : "displayed. ",
                         run.aborted));
  SetColour(c, kBlack, kWhite);
  std::string totals = TotalsLine(run.totals);
  // Padding to the screen's width makes the black on white bar fill its row and carries the cursor
  // to the next one, so no NewLine stands between the two total lines.
  Print(c, totals + Spaces(kScreenCols - static_cast<int>(totals.size())));
  std::string tax = SalesTaxLine(run.totals);
  Print(c, tax + Spaces(kScreenCols - static_cast<int>(tax.size())));
  SetColour(c, kWhite, kBlack);
  NewLine(c);
}
}  // namespace

namespace {
// Step 1: (D)isplay or (H)ardcopy. False at Esc.
bool AskDisplayOrHardcopy(Console& c, ReportRun& run) {
  for (;;) {
    PrintAt(c, 21, 9, "   Press a key for (D)isplay or (H)ardcopy / <ESC> Main Menu  ");
    int k = WaitKeyOrClick(c);
    if (k == Key::Esc) return false;
    // Lower case to upper: 'd' is 100 and 'D' is 68. Clicks and other keys match neither letter,
    // so the effect is played and the question asked again.
    if (k == 'd' || k == 'h') k -= 32;
    if (k == 'D' || k == 'H') {
      run.hardcopy = k == 'H';
      return true;
    }
    PlayEffect(c, 1);
  }
}

// Step 2, for a hardcopy: the printer ready and the job open. False when either fails (the
// failure shown).
bool OpenReportJob(CustomerDesk d, PrintJob& job) {
  Console& c = d.con;
  // The printer is checked before the job is opened, so a printer that is not ready leaves no job
  // to close.
  if (PrinterReady(c) != kPrinterReady) return false;
  if (OpenPrintJob(job, "search-report", d.settings.formsLength, d.settings.laserFlag)) return true;
  ShowPrintFailure(c, job.error);
  return false;
}

// Step 3: display and calculate, or calculate only; the keys that act meanwhile; the window.
void AskCalculateOnly(Console& c, ReportRun& run) {
  SetColour(c, kWhite, kBlack);
  ClearScreen(c);
  ShowCentred(c, " Press (D)isplay and calculate / (C)alculate only. ", kBrightWhiteOnBlack, 12);
  // Only C chooses calculating alone; another key, or a click, means display and calculate.
  run.calculateOnly = WaitLetter(c) == 'C';
  ShowCentred(c, " Press 'P' Pause / 'F' Fast / 'S' Slow / <Esc> Abort search. ",
              kBrightWhiteOnBlack, 24);
  // The band ends at row 23 so that the line of keys on row 24 stays put while records scroll. The
  // line ends after it move the cursor down, so the first record starts low in the band.
  SetScrollBand(c, 1, 23);
  for (int i = 0; i < 16; ++i) NewLine(c);
}

// Step 4, for a hardcopy: the report's heading (a hardcopy runs fast).
void PrintReportHeading(CustomerDesk d, const LastSearch& last, PrintJob& job, ReportRun& run) {
  SendPageLengthCommand(job);
  PrintJobLine(job, "");
  PrintJobLine(job, "DATA-BASE SEARCH REPORT");
  PrintJobLine(job, "");
  ZonedLine line{job, {}};
  ZoneItem(line, "Field choice: " + FieldLabel(d.settings, last.choice));
  ZoneNext(line);
  ZoneItem(line, " Criteria: " + last.text);
  ZoneEnd(line);
  PrintJobLine(job, "Compilation date: " + DateText(d.con.clock));
  PrintJobLine(job, std::string(80, '-'));
  PrintJobLine(job, "");
  // This replaces the slow start, so printing does not wait for a key at each record; 'S' can
  // still slow it down.
  run.pacing = Pacing::kFast;
}

// Step 5: every marked record in turn counted into the totals, and shown and printed unless
// only calculated, with the key read after each.
void ReportMarkedRecords(CustomerDesk d, PrintJob& job, ReportRun& run) {
  Console& c = d.con;
  CustomerDb& db = d.db;
  if (db.top > db.capacity) db.top = db.capacity;
  KeyWatch watch;
  ScanResult scan = WalkRecords(
      1, db.top,
      [&](const ScannedRecord& scanned) {
        CustomerRecord rec = UnpackScanned(scanned);
        InvoiceFigures f = SearchReportFigures(rec);
        // The totals are added before the choices below, so calculating only and displaying give
        // the same sums.
        AddFigures(run.totals, f);
        if (run.calculateOnly) return true;
        DisplayRecord(c, scanned.number, rec, f);
        // The key is read before the record is printed but acted on after it. A record at which
        // Esc is pressed is therefore still on paper, matching the totals that already count it.
        int key = run.pacing == Pacing::kSlow ? WaitLetter(c) : TypedLetter(c, watch);
        if (run.hardcopy) PrintRecord(job, scanned.number, rec, f);
        return ActOnKey(c, key, run);
      },
      [&db](int r) { return IsMarked(db.matchFlags, r); });
  if (!scan.ok) ShowReadFailure(c, scan.error);
}

// Step 7: the wait for Esc back to the main menu.
void WaitForMainMenu(Console& c) {
  NewLine(c);
  NewLine(c);
  SetColour(c, kBlinking + kBrightWhite, kBlack);
  Print(c, "                          Press <Esc> for main menu.                            ");
  while (WaitKeyOrClick(c) != Key::Esc) {
  }
  SetColour(c, kGreen, kBlack);
}
}  // namespace

bool SearchReport(CustomerDesk d, const LastSearch& last) {
  // 1. display or hardcopy; 2. the printer and the job; 3. calculate only or not; 4. the
  // printed heading; 5. the marked records; 6. the job closed and the totals shown; 7. the
  // wait for the main menu.
  Console& c = d.con;
  ReportRun run;
  SetColour(c, kWhite, kBlack);
  PrintJob job;
  // The job is opened only after H was chosen. If this fails nothing has been printed or counted,
  // and the current record is dropped just as after a full report.
  if (!AskDisplayOrHardcopy(c, run) || (run.hardcopy && !OpenReportJob(d, job))) {
    d.db.current = 0;
    return true;
  }
  AskCalculateOnly(c, run);
  if (run.hardcopy) PrintReportHeading(d, last, job, run);
  // Without a hardcopy the job was never opened; the walk touches it only when run.hardcopy is
  // set.
  ReportMarkedRecords(d, job, run);
  // The job is finished first: a notice about it comes before the totals, not over them.
  if (run.hardcopy) {
    PrintReportEnd(job, run.totals, run.calculateOnly, run.aborted);
    ShowPrintResult(c, ClosePrintJob(job));
  }
  ShowReportEnd(c, run);
  d.db.current = 0;
  WaitForMainMenu(c);
  return true;
}
