#include "customers/screens/formeditor.h"

#include <algorithm>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/palette.h"
#include "console/yesno.h"
#include "customers/store/custdb.h"

namespace {
constexpr int kCopyRows = 5;  // the F9 copy works on the first five rows of the form
// DATE, NAME, COMPANY NAME, ADDRESS, CITY,ST,ZIP among a customer record's fields (0-based),
// as CopySourceOf takes them.
constexpr size_t kRecordCopyField[kCopyRows] = {0, 2, 3, 4, 5};

constexpr int kScanHome = 71, kScanUp = 72, kScanLeft = 75, kScanRight = 77, kScanEnd = 79,
              kScanDown = 80, kScanIns = 82, kScanDel = 83;

// Fields are expected at their full width; one that is shorter (a copied text, a text read
// from a file) is padded with blanks before it is changed, so that every character typed
// inside the field's width is kept, as the screen shows it.
void PadToWidth(std::string& field, int width) {
  if (static_cast<int>(field.size()) < width) field.resize(static_cast<size_t>(width), ' ');
}

void ShowField(Console& c, const std::string& field, int width, int row, int leftCol) {
  if (width > 0)
    PutTextAt(c, PadRight(field, static_cast<size_t>(width)), row, leftCol, PrintAttribute(c));
}

enum class AccountCheck { Passed, Low, Duplicate };

// The ACCOUNT # test of a new record: below 32000 warns, equal to an index entry's account
// number is a duplicate (the trimmed text is then handed to the look-up).
AccountCheck CheckAccount(FormAccountCheck& check, const std::string& accountField) {
  std::string text = Trim(UpperCase(accountField));
  if (text.empty()) return AccountCheck::Passed;
  double value = NumberValue(text);
  if (value < kLowestAccountNumber) return AccountCheck::Low;
  if (check.db && FindDuplicateAccount(*check.db, value) != 0) {
    check.duplicate = text;
    return AccountCheck::Duplicate;
  }
  return AccountCheck::Passed;
}

// The form being edited: its fields, and the cell the cursor is on.
struct FormEdit {
  Console& c;
  const FormTable& form;
  std::vector<std::string>& fields;
  int count;    // fields on the form
  int lastRow;  // the row of the last field
  int row, col;

  int Index() const { return row - form.topRow; }  // 0-based field under the cursor
  int Width() const { return form.widths[static_cast<size_t>(Index())]; }
  int LastCol() const { return form.leftCol + std::max(Width(), 1) - 1; }
  std::string& Here() { return fields[static_cast<size_t>(Index())]; }
  void Show() { ShowField(c, Here(), Width(), row, form.leftCol); }
  void NextRow() {
    row = row == lastRow ? form.topRow : row + 1;
    col = form.leftCol;
  }
  // The character under the cursor taken out, the field closing up behind it.
  void DeleteAtCursor() {
    PadToWidth(Here(), Width());
    Here().erase(static_cast<size_t>(col - form.leftCol), 1);
    Here().push_back(' ');
    Show();
  }
};

// What the ACCOUNT # test came to, on leaving the account row of a new record.
enum class AccountStep { kGoOn, kTypeAgain, kDuplicate };

// An account number below the lowest sends the cursor back to it; one that another record
// has ends the form.
AccountStep TestAccountNumber(FormEdit& e, FormAccountCheck& check) {
  Console& c = e.c;
  if (NumberValue(e.fields[1]) <= 0) return AccountStep::kGoOn;
  AccountCheck result = CheckAccount(check, e.fields[1]);
  if (result == AccountCheck::Low) {
    Locate(c, 23, 25);
    Print(c, "Acct. number must be greater than ");
    PrintNumber(c, kLowestAccountNumber);
    PlayEffect(c, 3);
    e.row = e.form.topRow + 1, e.col = e.form.leftCol;
    return AccountStep::kTypeAgain;
  }
  if (result == AccountCheck::Duplicate) {
    PlayEffect(c, 1);
    PutTextAt(c, "Duplicate account number.", 24, 50, kBlinkingBrightGreenOnBlack);
    SetColour(c, kWhite, kBlack);
    ShowCursor(c, false);
    PressAnyKey(c);
    return AccountStep::kDuplicate;
  }
  return AccountStep::kGoOn;
}

// A key with a scan code: the cursor moved, or Del and Ins.
void TakeFormScanKey(FormEdit& e, int scan) {
  const int leftCol = e.form.leftCol;
  switch (scan) {
    case kScanRight:
      if (e.col < e.LastCol()) ++e.col;
      break;
    case kScanLeft:
      if (e.col > leftCol) --e.col;
      break;
    case kScanEnd: e.col = e.LastCol(); break;
    case kScanHome: e.col = leftCol; break;
    case kScanDown: e.NextRow(); break;
    case kScanUp:
      if (e.row > e.form.topRow) --e.row, e.col = leftCol;
      break;
    case kScanDel: e.DeleteAtCursor(); break;
    case kScanIns:
      PadToWidth(e.Here(), e.Width());
      e.Here().insert(static_cast<size_t>(e.col - leftCol), 1, ' ');
      e.Here().pop_back();
      e.Show();
      break;
    default: break;  // other extended keys mean nothing here
  }
}

// "*" on one of the first rows: the field copied from the record (as it stands on the form,
// or as it was given).
void CopyIntoField(FormEdit& e, const FormCopySource& copySource) {
  const int index = e.Index(), width = e.Width();
  const std::string& source = e.form.copyFromRecordFields && e.fields.size() >= 6
                                  ? e.fields[kRecordCopyField[index]]
                                  : copySource[static_cast<size_t>(index)];
  std::string text = UpperCase(TrimRight(source));
  if (static_cast<int>(text.size()) > width) text.resize(static_cast<size_t>(std::max(width, 0)));
  e.Here() = text;
  e.Show();
}

// A printable character typed over the cell under the cursor.
void TypeIntoForm(FormEdit& e, unsigned char ch) {
  if (e.Width() < 1) return;
  PadToWidth(e.Here(), e.Width());
  e.Here()[static_cast<size_t>(e.col - e.form.leftCol)] = static_cast<char>(ch);
  PutTextAt(e.c, std::string(1, static_cast<char>(ch)), e.row, e.col, PrintAttribute(e.c));
  if (e.col < e.LastCol()) ++e.col;
}
}  // namespace

FormCopySource CopySourceOf(const CustomerRecord& rec) {
  return {Field(rec, 1), Field(rec, 3), Field(rec, 4), Field(rec, 5), Field(rec, 6)};
}

// Until Esc: 1. the cursor placed; 2. leaving the account row of a new record tests its
// number; 3. a key taken: a scan key, the copy key, a printable character, Backspace or
// Enter.
FormResult FormEditor(Console& c, const Settings& settings, const FormTable& form,
                      std::vector<std::string>& fields, const FormCopySource& copySource,
                      FormAccountCheck* accountCheck) {
  bool armed = accountCheck != nullptr;
  const int count = static_cast<int>(std::min(fields.size(), form.widths.size()));
  if (count == 0) return FormResult::Finished;
  FormEdit e{c, form, fields, count, form.topRow + count - 1, form.topRow, form.leftCol};
  for (;;) {
    Locate(c, e.row, e.col);
    ShowCursor(c, true);
    if (armed && e.row == form.topRow + 2 && count >= 2) {
      armed = false;
      AccountStep step = TestAccountNumber(e, *accountCheck);
      if (step == AccountStep::kTypeAgain) continue;
      if (step == AccountStep::kDuplicate) return FormResult::DuplicateAccount;
    }
    std::string key = WaitKeyText(c);
    if (key.size() == 2 && key[0] == '\0') {
      TakeFormScanKey(e, static_cast<unsigned char>(key[1]));
      continue;
    }
    const unsigned char ch = static_cast<unsigned char>(key[0]);
    if (ch == '*' && e.Index() < kCopyRows) {
      CopyIntoField(e, copySource);
      continue;
    }
    // Printable: the ASCII characters up to "z", and the code page 437 letters with accents
    // (128-165: é, ñ, ü, á ...) that a terminal sends for the user's own language.
    if ((ch >= 32 && ch <= 122) || (ch >= 128 && ch <= 165)) {
      TypeIntoForm(e, ch);
      continue;
    }
    switch (ch) {
      case Key::Backspace:
        if (e.col > form.leftCol) {
          --e.col;
          e.DeleteAtCursor();
        }
        break;
      case Key::Enter: e.NextRow(); break;
      case Key::Esc:
        ShowCursor(c, false);
        if (settings.menuSound) PlayEffect(c, 1);
        return FormResult::Finished;
      default: break;  // "{", "|", "}", "~" (the vacant mark), the graphics and control codes
    }
  }
}
