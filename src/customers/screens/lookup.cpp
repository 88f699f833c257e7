// The look-up screens: the prompt, the look-up display with its keys and clicks, the clone
// dialog and the delete confirmation.
#include "customers/screens/lookup.h"

#include <cctype>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/txtin.h"
#include "console/yesno.h"
#include "customers/screens/dbscreens.h"
#include "customers/store/custdb.h"
#include "customers/screens/dialer.h"
#include "customers/screens/recordscreen.h"

namespace {
// Field numbers count from 1, as Field() takes them; a record's field 20 is drawn on screen row
// 22, two below its number.
constexpr int kTelephoneField = 7;
constexpr int kTaxRateField = 20;

// Where the look-up goes next.
enum class Step { Prompt, Interpret, Show, Display, Keys, Menu };

// The state one look-up carries from step to step. The steps take it by reference, and next keeps
// its initial value unless the invoice key or the record screen sets it.
struct Run {
  CustomerDesk desk;
  int readMode = 1;
  bool handOver = false;  // the record screen's duplicate account number: no prompt
  NextStep next;          // what the look-up hands over to when it ends
};

// ---- The prompt ---------------------------------------------------------------------------

Step Prompt(Run& run) {
  // The copy is cheap and still the same desk: it holds references, so changes reach the program's
  // own data base and screen state.
  CustomerDesk desk = run.desk;
  Console& c = desk.con;
  CustomerScreens& s = desk.screens;
  ClearToStandardFrame(c);
  // No record is current while the prompt is up, and the scan position goes one past the top
  // record: 251 when top is 250. Read mode 3 below makes a record current again.
  desk.db.current = 0;
  s.scanPosition = desk.db.top + 1;
  s.fromIndexSearch = false;
  PutTextAt(c, " Press <Esc> key for Menu ", 23, 27, kBlinkingGreenOnBlack);
  // The flag works once. It is cleared here so that a later return to this step in the same
  // look-up does ask the user for a text.
  if (run.handOver) {
    run.handOver = false;
    return Step::Interpret;
  }

  PutTextAt(c, std::string(78, ' '), 24, 2, kWhiteOnBlack);
  PutTextAt(c, " Read Record Mode ", 12, 31, kBlackOnWhite);
  SetColour(c, kWhite, kBlack);
  Locate(c, 14, 24);
  // Read mode 3 asks nothing: it shows the record looked up last. The "." only has to be
  // non-empty, because Show sends an empty search text back to the prompt.
  if (run.readMode == 3) {
    if (s.lastLookedUp != 0) {
      desk.db.current = static_cast<int16_t>(s.lastLookedUp);
      s.searchText = ".";
      return Step::Show;
    }
    PlayEffect(c, 2);
    Print(c, " No Record is currently active. ");
    PressAnyKey(c);
    return Step::Menu;
  }
  Print(c, run.readMode == 1 ? " Enter customer or company name."
                             : "  Enter record # or account #.");
  Locate(c, 16, 23);
  Print(c, "-->  ");
  // The field starts empty: a text left from the last look-up would be partly overwritten.
  std::string typed;
  int exitCode = kFieldNext;
  TextField(c, typed, run.readMode == 1 ? 8 : 11, {.upperCase = true}, exitCode, 23);
  SetForeground(c, kBrightGreen);
  PrintAt(c, 23, 28, std::string(25, ' '));
  // Esc leaves before the typed text is stored, so the search text of the previous look-up
  // survives an abandoned prompt.
  if (exitCode == kFieldEscape) return Step::Menu;
  s.searchText = typed;
  return Step::Interpret;
}

// ---- The display --------------------------------------------------------------------------

void DrawKeyBars(Console& c) {
  PutTextAt(c, " <Esc> Main / <spc> Edit / <F6> Clone / <F4> Delete / <Tab> Dial ", 23, 10,
            ColourDisplay(c) ? kWhiteOnBlue : kBlackOnWhite);
  PutTextAt(c, " Scan down <<<< / up >>>> / Invoice <F10> ", 24, 20,
            ColourDisplay(c) ? kBlackOnGreen : kBlackOnWhite);
}

// An invoice slot field as it is stored, then blank-padded to eight characters.
std::string SlotText(const CustomerRecord& rec, int field) {
  return PadRight(PadRight(Field(rec, field), static_cast<size_t>(FieldWidth(field))), 8);
}

void DrawInvoiceSummaries(Console& c, const CustomerRecord& rec) {
  for (int slot = 0; slot < 4; ++slot) {
    const int row = 4 + 3 * slot;
    // Each slot takes three rows and four fields: slot 0 has row 4 and fields 21-24, slot 3 has
    // row 13 and fields 33-36. TranslateClick lists the same rows, so the two must change
    // together.
    const int f = 21 + 4 * slot;  // number, date, total, balance due
    PutTextAt(c, " ", row, 59, kWhiteOnBlack);
    PutTextAt(c, SlotText(rec, f) + "  " + SlotText(rec, f + 1) + " ", row, 60, kBlackOnWhite);
    PutTextAt(c, " ", row + 1, 59, kWhiteOnBlack);
    PutTextAt(c, SlotText(rec, f + 2) + "  " + SlotText(rec, f + 3) + " ", row + 1, 60,
              kBlackOnWhite);
    PutTextAt(c, std::string(21, '-'), row + 2, 59, kWhiteOnBlack);
  }
}

// The record display and its headings (the record screen's headings-only mode: no field-end
// markers, a blank TAX RATE shows the default rate).
Step Show(Run& run) {
  CustomerDesk desk = run.desk;
  Console& c = desk.con;
  CustomerDb& db = desk.db;
  CustomerScreens& s = desk.screens;
  // Remembered before the read, so that read mode 3 can come back to this record number from a
  // later look-up.
  s.lastLookedUp = db.current;
  // The tests run left to right: the read is tried only for a current record above 0 and a search
  // text whose value is not negative. Otherwise db.record is shown as it already stands.
  if (NumberValue(s.searchText) >= 0 && db.current > 0 && !ReadRecord(db)) {
    ShowReadFault(c, db);  // a record that cannot be read is never shown blank
    return Step::Menu;
  }
  if (s.searchText.empty()) return Step::Prompt;
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  RecordDisplay(desk);
  s.headingStyle = HeadingStyle::kNoHeadingMarkers;
  DrawRecordHeadings(desk);
  // A reference into the record in memory: the default rate put in below becomes part of
  // db.record, not just of the display, though nothing is written to disk here.
  std::string& rate = Field(db.record, kTaxRateField);
  if (Trim(rate).empty()) {
    PrintAt(c, kTaxRateField + 2, 27, desk.settings.defaultTaxRate);
    rate = desk.settings.defaultTaxRate;
  }
  return Step::Display;
}

// Adds the key bars and invoice summaries to a record that is already on the screen. LookUpDisplay
// starts here, so its caller must have db.record filled and displayed.
Step Display(Run& run) {
  CustomerDesk desk = run.desk;
  Console& c = desk.con;
  DrawKeyBars(c);
  if (desk.screens.fromIndexSearch)
    PutTextAt(c, " PRESS <Enter> for next match ", 1, 25,
              ColourDisplay(c) ? kBlinkingBrightGreenOnBlack : kBlackOnWhite);
  PutTextAt(c, " Invoices: ", 2, 64, kBlackOnWhite);
  PutTextAt(c, "INV#/amt. DATE/$due", 3, 60, kRedOnWhite);
  DrawInvoiceSummaries(c, desk.db.record);
  SetColour(c, kWhite, kBlack);
  return Step::Keys;
}

// ---- Keys and clicks ----------------------------------------------------------------------

// The look-up's meaning of a key: its code's character, upper-cased, through the
// translations in their order (a later one sees what an earlier one made).
char TranslateKey(int key) {
  // The sign is dropped, so -75 and 75 mean the same key. Codes above 255 become '\0', which Keys
  // answers by redrawing the key bars.
  const int code = key < 0 ? -key : key;
  char k = static_cast<char>(std::toupper(code & 0xFF));
  if (code > 255) k = '\0';
  if (k == '@') k = 'C';
  if (k == '=') k = '-';
  if (k == '>') k = '+';
  // The order matters: 'D' must become '@' before 'B' becomes 'D'. So 100 ('d') ends as '@', the
  // invoices, and 98 ('b') ends as 'D', delete. In the same way '@' had to become 'C' further up,
  // or 'D' would end as clone.
  if (k == 'D') k = '@';
  if (k == 'B') k = 'D';
  // From here on the tests look at the code itself, so they override whatever the character
  // translations made of it.
  if (code == 62) k = 'D';
  if (code == 9) k = 'M';
  if (code == 77) k = '+';
  if (code == 75) k = '-';
  return k;
}

// The meaning of a click at (row, col); '\0' when the click means nothing there. An invoice
// summary gives its slot letter in slot.
char TranslateClick(int row, int col, char& slot) {
  slot = '\0';
  // The column ranges follow the text DrawKeyBars puts at column 10: " <Esc> Main " fills columns
  // 10-21 and the "/" at 22 means nothing. A change to that text needs new ranges here.
  if (row == 23) {
    if (col >= 10 && col <= 21) return '\x1b';
    if (col >= 23 && col <= 34) return ' ';
    if (col >= 36 && col <= 47) return 'C';
    if (col >= 49 && col <= 61) return 'D';
    if (col >= 63 && col <= 74) return 'M';
    return '\0';
  }
  if (row == 24) {
    if (col >= 20 && col <= 34) return '-';
    if (col >= 36 && col <= 44) return '+';
    if (col >= 46 && col <= 59) return '@';
    return '\0';
  }
  // The whole of row 1 counts as Enter, whatever the column and whether or not the next-match
  // notice is shown.
  if (row == 1) return '\r';
  static const int kSlotRows[4] = {4, 7, 10, 13};
  // Only the two text rows of a summary count, at any column; the dashed row below them does not.
  // Row 11 belongs to the third slot and gives 'C'.
  for (int i = 0; i < 4; ++i) {
    if (row == kSlotRows[i] || row == kSlotRows[i] + 1) {
      slot = static_cast<char>('A' + i);
      return '@';
    }
  }
  return '\0';
}

// Opens the current record in the record screen. The result is always Step::Menu: where the
// program goes afterwards travels in run.next.
Step Edit(Run& run) {
  CustomerDesk desk = run.desk;
  Console& c = desk.con;
  // Clone sets this flag just before it calls Edit, and a fresh copy then goes to the record
  // screen without the security code. Clearing it at once makes the next edit ask again.
  if (desk.screens.cloned) {
    desk.screens.cloned = false;
  } else if (!SecurityCodeGate(desk)) {
    return Step::Menu;
  }
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  desk.screens.headingStyle = HeadingStyle::kRecordHeadings;
  RecordDisplay(desk);
  desk.screens.entryMode = RecordEntryMode::kEditRecord;
  run.next = RecordScreen(desk);
  return Step::Menu;
}

// Turns the displayed record into a new customer: the copy is prepared in db.record, a free record
// number is chosen for it, and Edit opens it under that number.
Step Clone(Run& run) {
  CustomerDesk desk = run.desk;
  Console& c = desk.con;
  CustomerDb& db = desk.db;
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  PrintAt(c, 12, 23, " (1) Clone entire record. ");
  PrintAt(c, 13, 23, " (2) Clone only name, address, etc. ");
  PrintAt(c, 14, 32, "Press ");
  Print(c, "1");
  Print(c, " OR ");
  Print(c, "2");
  int kind = 0;
  // Only 1, 2 or a click on one of the two rows ends the wait; other keys, Esc included, are
  // ignored.
  while (kind == 0) {
    int row = 0, col = 0;
    int k = WaitKeyOrClick(c, row, col);
    if (k == '1' || (k >= Key::MouseLeft && row == 12)) kind = 1;
    if (k == '2' || (k >= Key::MouseLeft && row == 13)) kind = 2;
  }
  ClearScreen(c);
  PrintAt(c, 24, 27, " CLONING... Please wait...");
  // Fields 1-7 are kept and 8-20 blanked to their full widths, as the form editor expects its
  // fields.
  if (kind == 2)
    for (int f = 8; f <= 20; ++f) Field(db.record, f) = std::string(FieldWidth(f), ' ');
  Pause(c, 1);
  // From here db.current is the new record's number, while the lines below rely on db.record still
  // holding the copy. With 0 no record was chosen and the clone is given up.
  if (ChooseFreeRecord(c, db) == 0) return Step::Menu;
  Field(db.record, 1) = "New date";
  // The 16 invoice fields, four slots of four, describe the source customer's invoices, so the
  // copy starts without them.
  for (int f = 21; f <= 36; ++f) Field(db.record, f).clear();
  desk.screens.cloned = true;
  return Edit(run);
}

Step Delete(Run& run) {
  CustomerDesk desk = run.desk;
  Console& c = desk.con;
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  if (!SecurityCodeGate(desk)) return Step::Menu;
  Locate(c, 12, 14);
  ShowCursor(c, true);
  PlayEffect(c, 2);
  Print(c, "ARE YOU SURE YOU WANT TO DELETE RECORD # " + NumberItem(desk.db.current) + "?  Y/N ");
  int k = WaitKeyOrClick(c);
  ShowCursor(c, false);
  // Any other key, or a click, leaves the record alone. The look-up ends either way, since the
  // deletion shows its own outcome.
  if (k == 'Y' || k == 'y') DeleteRecordOnScreen(c, desk.db);
  return Step::Menu;
}

// Waits for a key or click and turns both into one set of letters, so the switch serves the two
// alike. It returns only when the look-up has to go elsewhere.
Step Keys(Run& run) {
  CustomerDesk desk = run.desk;
  Console& c = desk.con;
  CustomerDb& db = desk.db;
  CustomerScreens& s = desk.screens;
  for (;;) {
    int row = 0, col = 0;
    ShowPointer(c);
    int k = WaitKeyOrClick(c, row, col);
    HidePointer(c);
    char key;
    char slot = '\0';
    if (k >= Key::MouseLeft) {
      key = TranslateClick(row, col, slot);
      if (key == '\0') continue;  // a click elsewhere means nothing
    } else {
      key = TranslateKey(k);
    }

    switch (key) {
      case '\x1b':
      case 'P':
        SetColour(c, kWhite, kBlack);
        ResetScrollBand(c);
        ClearScreen(c);
        return Step::Menu;
      case '@':
        // A key leaves slot at '\0' and asks for the invoice column; a click on a summary names
        // its slot, 'B' giving 2.
        run.next = slot != '\0' ? NextStep::OpenInvoiceSlot(slot - 'A' + 1) : NextStep::InvoiceColumn();
        return Step::Menu;
      // Scanning works by searching for the neighbouring record number: from record 12, '+' looks
      // up 13 and '-' looks up 11. Numbers past either end are left to InterpretSearchText.
      case '+':
        s.searchText = NumberText(static_cast<int32_t>(db.current + 1));
        return Step::Interpret;
      case '-':
        s.searchText = NumberText(static_cast<int32_t>(db.current - 1));
        return Step::Interpret;
      // The search text is left unchanged, so the same text is interpreted once more to look for
      // the next match.
      case '\r':
        return Step::Interpret;
      case 'M':
        Dial(c, Field(db.record, kTelephoneField), 1, DialMode::kTone);
        continue;  // the display stays as it is
      case 'C':
        return Clone(run);
      case 'D':
        return Delete(run);
      case ' ':
        return Edit(run);
      default:
        DrawKeyBars(c);
        continue;
    }
  }
}

// Runs the steps until one of them gives Step::Menu. The usual path is Prompt, Interpret, Show,
// Display, Keys; from Keys a scan or Enter goes back to Interpret.
void RunLookUp(Run& run, Step step) {
  for (;;) {
    switch (step) {
      case Step::Prompt:
        step = Prompt(run);
        break;
      case Step::Interpret: {
        switch (InterpretSearchText(run.desk)) {
          case LookUpNext::Menu: step = Step::Menu; break;
          case LookUpNext::Prompt: step = Step::Prompt; break;
          case LookUpNext::Show: step = Step::Show; break;
        }
        break;
      }
      case Step::Show:
        step = Show(run);
        break;
      case Step::Display:
        step = Display(run);
        break;
      case Step::Keys:
        step = Keys(run);
        break;
      case Step::Menu:
        return;
    }
  }
}
}  // namespace

NextStep LookUp(CustomerDesk desk, int readMode) {
  Run run{desk, readMode, false, {}};
  RunLookUp(run, Step::Prompt);
  return run.next;
}

// The search text must be set before Prompt runs: with the hand-over flag Prompt only draws the
// frame and resets the scan state, then returns without asking.
NextStep LookUpDuplicate(CustomerDesk desk, const std::string& accountText) {
  Run run{desk, 2, true, {}};
  desk.screens.pendingAccount = accountText;
  desk.screens.searchText = accountText;
  // The first search looks for the account number in the index, even one small enough to be
  // taken for a record number.
  Prompt(run);
  // The first search is made outside RunLookUp because it needs the extra argument; later searches
  // in the same look-up go through the loop in the ordinary way.
  LookUpNext next = InterpretSearchText(desk, true);
  RunLookUp(run, next == LookUpNext::Menu     ? Step::Menu
                 : next == LookUpNext::Prompt ? Step::Prompt
                                              : Step::Show);
  return run.next;
}

NextStep LookUpDisplay(CustomerDesk desk) {
  Run run{desk, 1, false, {}};
  RunLookUp(run, Step::Display);
  return run.next;
}
