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
}  // namespace

FormCopySource CopySourceOf(const CustomerRecord& rec) {
  return {Field(rec, 1), Field(rec, 3), Field(rec, 4), Field(rec, 5), Field(rec, 6)};
}

FormResult FormEditor(Console& c, const Settings& settings, const FormTable& form,
                      std::vector<std::string>& fields, const FormCopySource& copySource,
                      FormAccountCheck* accountCheck) {
  const int topRow = form.topRow, leftCol = form.leftCol;
  const std::vector<int>& widths = form.widths;
  bool armed = accountCheck != nullptr;

  const int count = static_cast<int>(std::min(fields.size(), widths.size()));
  if (count == 0) return FormResult::Finished;
  const int lastRow = topRow + count - 1;
  int row = topRow, col = leftCol;

  for (;;) {
    Locate(c, row, col);
    ShowCursor(c, true);
    const int index = row - topRow;  // 0-based field under the cursor
    const int width = widths[static_cast<size_t>(index)];
    std::string& field = fields[static_cast<size_t>(index)];
    const int lastCol = leftCol + std::max(width, 1) - 1;

    if (armed && row == topRow + 2 && count >= 2) {
      armed = false;
      if (NumberValue(fields[1]) > 0) {
        AccountCheck result = CheckAccount(*accountCheck, fields[1]);
        if (result == AccountCheck::Low) {
          Locate(c, 23, 25);
          Print(c, "Acct. number must be greater than ");
          PrintNumber(c, kLowestAccountNumber);
          PlayEffect(c, 3);
          row = topRow + 1, col = leftCol;
          continue;
        }
        if (result == AccountCheck::Duplicate) {
          PlayEffect(c, 1);
          PutTextAt(c, "Duplicate account number.", 24, 50, kBlinkingBrightGreenOnBlack);
          SetColour(c, kWhite, kBlack);
          ShowCursor(c, false);
          PressAnyKey(c);
          return FormResult::DuplicateAccount;
        }
      }
    }

    std::string key = WaitKeyText(c);
    if (key.size() == 2 && key[0] == '\0') {
      switch (static_cast<unsigned char>(key[1])) {
        case kScanRight:
          if (col < lastCol) ++col;
          break;
        case kScanLeft:
          if (col > leftCol) --col;
          break;
        case kScanEnd:
          col = lastCol;
          break;
        case kScanHome:
          col = leftCol;
          break;
        case kScanDown:
          row = row == lastRow ? topRow : row + 1;
          col = leftCol;
          break;
        case kScanUp:
          if (row > topRow) --row, col = leftCol;
          break;
        case kScanDel:
          PadToWidth(field, width);
          field.erase(static_cast<size_t>(col - leftCol), 1);
          field.push_back(' ');
          ShowField(c, field, width, row, leftCol);
          break;
        case kScanIns:
          PadToWidth(field, width);
          field.insert(static_cast<size_t>(col - leftCol), 1, ' ');
          field.pop_back();
          ShowField(c, field, width, row, leftCol);
          break;
        default:
          break;  // other extended keys mean nothing here
      }
      continue;
    }

    const unsigned char ch = static_cast<unsigned char>(key[0]);
    if (ch == '*' && index < kCopyRows) {
      const std::string& source = form.copyFromRecordFields && fields.size() >= 6
                                      ? fields[kRecordCopyField[index]]
                                      : copySource[static_cast<size_t>(index)];
      std::string text = UpperCase(TrimRight(source));
      if (static_cast<int>(text.size()) > width) text.resize(static_cast<size_t>(std::max(width, 0)));
      field = text;
      ShowField(c, field, width, row, leftCol);
      continue;
    }
    // Printable: the ASCII characters up to "z", and the code page 437 letters with accents
    // (128-165: é, ñ, ü, á ...) that a terminal sends for the user's own language.
    if ((ch >= 32 && ch <= 122) || (ch >= 128 && ch <= 165)) {
      if (width < 1) continue;
      PadToWidth(field, width);
      field[static_cast<size_t>(col - leftCol)] = static_cast<char>(ch);
      PutTextAt(c, std::string(1, static_cast<char>(ch)), row, col, PrintAttribute(c));
      if (col < lastCol) ++col;
      continue;
    }
    switch (ch) {
      case Key::Backspace:
        if (col > leftCol) {
          --col;
          PadToWidth(field, width);
          field.erase(static_cast<size_t>(col - leftCol), 1);
          field.push_back(' ');
          ShowField(c, field, width, row, leftCol);
        }
        break;
      case Key::Enter:
        row = row == lastRow ? topRow : row + 1;
        col = leftCol;
        break;
      case Key::Esc:
        ShowCursor(c, false);
        if (settings.menuSound) PlayEffect(c, 1);
        return FormResult::Finished;
      default:
        break;  // "{", "|", "}", "~" (the vacant mark), the graphics and control codes
    }
  }
}
