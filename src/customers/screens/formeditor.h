// The full-screen field editor of the record screen and the invoice header screen: fields laid
// out one per row, edited in overwrite mode until Esc.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/settings.h"
#include "customers/store/custdb.h"

// The form: fields one per row from topRow down, all starting at leftCol, each as wide as its
// width (the record screen: rows 3-22 at column 27 with the 20 customer field widths; the
// invoice header screen: its 19 header fields).
struct FormTable {
  int topRow = 3;
  int leftCol = 27;
  std::vector<int> widths;
  // The fields are a customer record's 20 (the record screen): "*" then copies from them as
  // they stand on the screen (CopySourceOf the edited fields) instead of from copySource.
  bool copyFromRecordFields = false;
};

// What the F9 ("*") copy takes on the first five rows of the form: DATE, NAME, COMPANY NAME,
// ADDRESS and CITY,ST,ZIP of the current customer, for elements 1-5 in that order.
using FormCopySource = std::array<std::string, 5>;
FormCopySource CopySourceOf(const CustomerRecord& rec);

// The ACCOUNT # test of a new customer record (field 2 of the form), run once, when the cursor
// first stands on the third row: below kLowestAccountNumber warns and goes back to the field;
// equal to the account number of an index entry of db is a duplicate.
struct FormAccountCheck {
  const CustomerDb* db = nullptr;  // whose index holds the account numbers in use
  std::string duplicate;           // set on a duplicate: the account text, trimmed
};

enum class FormResult { Finished, DuplicateAccount };

// Account numbers below this draw a warning (they could be taken for record numbers).
constexpr int kLowestAccountNumber = 32000;

// Edits the fields (padded to their widths as they are changed) until Esc; the menu sound of
// the settings plays at the end. Keys are read as text, so soft keys type their text (F2 the
// date and Enter, F9 "*" and Enter, F3 "-"). A "*" on the first five rows copies the matching
// copySource text (trailing blanks dropped, upper-cased, cut to the field's width) into the
// field instead of being typed. With an accountCheck a duplicate returns DuplicateAccount at
// once, its text in accountCheck->duplicate.
FormResult FormEditor(Console& c, const Settings& settings, const FormTable& form,
                      std::vector<std::string>& fields, const FormCopySource& copySource,
                      FormAccountCheck* accountCheck = nullptr);
