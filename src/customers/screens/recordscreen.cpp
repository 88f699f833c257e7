// The record entry and edit screen, its heading drawing, the record display and the security
// code gate.
#include "customers/screens/recordscreen.h"

#include <algorithm>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/securitycode.h"
#include "console/txtin.h"
#include "customers/screens/dbscreens.h"
#include "customers/screens/formeditor.h"
#include "customers/store/custdb.h"
#include "customers/screens/lookup.h"

namespace {
constexpr int kFirstRow = 3;        // field 1 is on row 3, field n on row n + 2
constexpr int kFieldCol = 27;       // where every field starts
constexpr int kHeadingCol = 6;      // the heading boxes run from column 6 to column 25
constexpr int kHeadingBox = 19;     // heading and its leading blanks; one more blank follows
constexpr int kTaxRateField = 20;
constexpr int kFields = 20;



void PrintHeaderLine(CustomerDesk desk) {
  Console& c = desk.con;
  const uint8_t green = kBrightWhiteOnGreen;
  std::string first = "      rec #" + NumberItem(desk.db.current) + " / PRESS ";
  int col = 1;
  auto put = [&](const std::string& text, uint8_t attr) {
    PutTextAt(c, text, 1, col, attr);
    col += static_cast<int>(text.size());
  };
  put(first, kWhiteOnBlack);
  put(" <Enter> ", kBlackOnWhite);
  put(" after each line, ", green);
  put("  ", green);
  put(" <Esc> ", kBlackOnWhite);
  put(" when finished. ", green);
}

// A blank TAX RATE takes the default rate, which is also shown on its row.
void ApplyTaxDefault(CustomerDesk desk) {
  std::string& rate = Field(desk.db.record, kTaxRateField);
  if (!Trim(rate).empty()) return;
  PrintAt(desk.con, kTaxRateField + 2, kFieldCol, desk.settings.defaultTaxRate);
  rate = desk.settings.defaultTaxRate;
}

// The 20 customer fields as the editor works on them, and their widths.
std::vector<std::string> EditedFields(const CustomerRecord& rec) {
  std::vector<std::string> f;
  for (int i = 1; i <= kFields; ++i) f.push_back(Field(rec, i));
  return f;
}

std::vector<int> FieldWidths() {
  std::vector<int> w;
  for (int i = 1; i <= kFields; ++i) w.push_back(FieldWidth(i));
  return w;
}

enum class Confirmation { Yes, No, Cancel };

Confirmation Confirm(Console& c) {
  const std::string prompt = " IS INFORMATION CORRECT? (Y/N) or <Esc> to Cancel ";
  for (;;) {
    PutTextAt(c, prompt, 23, 15, kBrightWhiteOnRed);
    int key = WaitKeyOrClick(c);
    PutTextAt(c, std::string(51, ' '), 23, 15, kGreyOnBlack);
    if (key == 'y' || key == 'Y') return Confirmation::Yes;
    if (key == 'n' || key == 'N') return Confirmation::No;
    if (key == Key::Esc) return Confirmation::Cancel;
  }
}

void CancelEntry(CustomerDesk desk) {
  Console& c = desk.con;
  ClearToStandardFrame(c);
  PutTextAt(c, " Function Cancelled ", 12, 29, kBlackOnWhite);
  Pause(c, 1);
  desk.screens.entryMode = RecordEntryMode::kNewRecord;
  // No customer is current: the invoice menu lets the invoice in hand go with it, so that no
  // invoice action works on the abandoned customer.
  desk.db.current = 0;
  if (desk.settings.menuSound) PlayEffect(c, 1);
}

// " Select Option: ": waits for "-" (F3), Esc, "1" or "2"; true after "-". The record was
// written when it was confirmed, so the option screen has nothing left to write.
bool SelectOption(CustomerDesk desk) {
  Console& c = desk.con;
  SetColour(c, kWhite, kBlack);
  ClearScreen(c);
  if (ColourDisplay(c))
    SetColour(c, kBrightWhite, kBlue);
  else
    SetColour(c, kWhite, kBlack);
  PrintAt(c, 12, 32, " Select Option: ");
  NewLine(c);
  PrintAt(c, 14, 29, " <F3> Write New Invoice ");
  PrintAt(c, 15, 29, " <Esc> Go to Main Menu  ");
  SetColour(c, kWhite, kBlack);
  std::string key;
  for (;;) {
    key = WaitKeyText(c);
    if (key == "-" || key == "\x1b" || key == "1" || key == "2") break;
  }
  if (desk.settings.menuSound) PlayEffect(c, 1);
  return key == "-";
}
}  // namespace

void DrawRecordHeadings(CustomerDesk desk) {
  Console& c = desk.con;
  const uint8_t marker = ColourDisplay(c) ? kBlueOnBlack : kWhiteOnBlack;
  for (int i = 1; i <= kFields; ++i) {
    std::string h = FieldLabel(desk.settings, i).substr(0, kHeadingBox);
    std::string box = std::string(static_cast<size_t>(kHeadingBox) - h.size(), ' ') + h + " ";
    PutTextAt(c, box, i + 2, kHeadingCol, kBlackOnWhite);
    if (desk.screens.headingStyle == HeadingStyle::kRecordHeadings)
      PutTextAt(c, "}", i + 2, kFieldCol + FieldWidth(i), marker);
  }
}

void RecordDisplay(CustomerDesk desk) {
  Console& c = desk.con;
  SetColour(c, kWhite, kBlack);
  desk.screens.skipAccountCheck = true;
  Locate(c, 2, 33);
  Print(c, "RECORD #" + NumberItem(desk.db.current));
  for (int i = 1; i <= kFields; ++i)
    PrintAt(c, i + 2, kFieldCol,
            PadRight(Field(desk.db.record, i), static_cast<size_t>(FieldWidth(i))));
}

bool SecurityCodeGate(CustomerDesk desk) {
  Console& c = desk.con;
  ClearScreen(c);
  Locate(c, 12, 22);
  EntryOptions opts;
  opts.hidden = true;
  std::string typed = LineEntry(c, "Please Enter Security Code. ", opts);
  SetColour(c, kWhite, kBlack);
  bool match = SecurityCodeMatches(desk.settings, typed);
  WipeText(typed);
  if (!match) ClearScreen(c);
  ShowSecurityCodeFault(c, desk.settings);
  return match;
}

namespace {
// Steps 1-4: a new record empties its invoice slots and tax rate and takes a free record
// number. False when no record is free.
bool TakeRecordToEdit(CustomerDesk desk) {
  Console& c = desk.con;
  CustomerDb& db = desk.db;
  RecordEntryMode& mode = desk.screens.entryMode;
  ShowCursor(c, false);
  Locate(c, 1, 1);
  SetColour(c, kWhite, kBlack);
  if (mode == RecordEntryMode::kHeadingsOnly) return true;
  if (mode == RecordEntryMode::kNewRecord) {
    for (int f = 21; f <= 40; ++f) Field(db.record, f).clear();
    Field(db.record, kTaxRateField).clear();
  }
  if (mode != RecordEntryMode::kEditRecord && ChooseFreeRecord(c, db) == 0) {
    mode = RecordEntryMode::kNewRecord;
    return false;
  }
  PrintHeaderLine(desk);
  return true;
}

// Steps 9-10: the editor on the 20 fields, which go back into the record unless a duplicate
// account number was typed (then `check` names the record that has it).
FormResult EditRecordFields(CustomerDesk desk, FormAccountCheck& check) {
  CustomerDb& db = desk.db;
  std::vector<std::string> fields = EditedFields(db.record);
  // The record display sets the flag: an existing, cloned or re-edited record is not tested.
  bool armed = !desk.screens.skipAccountCheck;
  desk.screens.skipAccountCheck = false;
  // "*" copies from the record as it stands on the screen, never from the copy in memory
  // (an old value the user has just typed over, or the blanks of a new record).
  FormTable form{kFirstRow, kFieldCol, FieldWidths()};
  form.copyFromRecordFields = true;
  FormResult result = FormEditor(desk.con, desk.settings, form, fields, CopySourceOf(db.record),
                                 armed ? &check : nullptr);
  if (result == FormResult::DuplicateAccount) return result;
  for (int f = 1; f <= kFields; ++f) Field(db.record, f) = fields[static_cast<size_t>(f - 1)];
  return result;
}

// Steps 14-16. A confirmed record goes to disk at once: a run that ends at the option screen
// (the terminal closed, the power gone) must not lose it.
NextStep WriteConfirmedRecord(CustomerDesk desk) {
  CustomerDb& db = desk.db;
  desk.screens.entryMode = RecordEntryMode::kNewRecord;
  if (db.current == 0) db.current = 1;
  UpdateIndexEntry(db, false);
  if (!WriteRecordOnScreen(desk.con, db)) return NextStep::None();  // the failure has been shown
  bool newInvoice = SelectOption(desk);
  desk.screens.entryMode = RecordEntryMode::kNewRecord;
  return newInvoice ? NextStep::NewInvoice() : NextStep::None();
}
}  // namespace

// Until the record is confirmed or the entry given up: 1-4 the record taken; 5-8 the headings
// and the tax rate (the headings alone go on to the look-up); 9-10 the fields edited; 11-13
// the record shown for confirmation; 14-16 written, and the next step chosen.
NextStep RecordScreen(CustomerDesk desk) {
  Console& c = desk.con;
  CustomerDb& db = desk.db;
  RecordEntryMode& mode = desk.screens.entryMode;
  for (;;) {
    if (!TakeRecordToEdit(desk)) return NextStep::None();
    DrawRecordHeadings(desk);
    ApplyTaxDefault(desk);
    if (mode == RecordEntryMode::kHeadingsOnly) {
      mode = RecordEntryMode::kNewRecord;
      return LookUpDisplay(desk);
    }
    if (mode == RecordEntryMode::kNewRecord) {
      for (int f = 1; f <= kFields; ++f)
        Field(db.record, f) = std::string(static_cast<size_t>(FieldWidth(f)), ' ');
    }
    mode = RecordEntryMode::kNewRecord;

    // A duplicate account number goes to the record that has it.
    FormAccountCheck check{&db, {}};
    if (EditRecordFields(desk, check) == FormResult::DuplicateAccount) {
      mode = RecordEntryMode::kNewRecord;
      return NextStep::LookUpAccount(check.duplicate);
    }

    DrawRecordHeadings(desk);
    ApplyTaxDefault(desk);
    RecordDisplay(desk);
    Confirmation answer = Confirm(c);
    if (answer == Confirmation::No) {
      mode = RecordEntryMode::kEditRecord;
      continue;
    }
    if (answer == Confirmation::Cancel) {
      CancelEntry(desk);
      return NextStep::None();
    }
    return WriteConfirmedRecord(desk);
  }
}
