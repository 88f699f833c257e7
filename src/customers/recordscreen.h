// The record screen on which a customer is typed in or changed, the field editor it shares with
// the invoice header screen, and the security code gate in front of editing and deleting.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "customers/desk.h"
#include "customers/record.h"

// Runs the record screen in desk.screens.entryMode (0 new, 1 edit, 2 headings only then the
// look-up display) until the record is written, the entry is cancelled or a duplicate account
// number hands over to the look-up (LookUpDuplicate). The entry mode is 0 afterwards. After
// "-" (F3) at " Select Option: " the record is written and desk.screens.newInvoiceRequested
// is set for the invoice screens.
void RecordScreen(CustomerDesk desk);
// The 20 field headings on rows 3-22 in their black-on-white boxes, each followed by the
// field-end marker "}" when desk.screens.headingStyle is -1.
void DrawRecordHeadings(CustomerDesk desk);
// Step 12 of the record screen: "RECORD #" and the number at row 2, column 33, the 20 fields
// at rows 3-22, column 27 (each shown at its stored width, as it will be written); also sets
// desk.screens.skipAccountCheck, so that a following edit does not test the account number.
void RecordDisplay(CustomerDesk desk);
// Asks for the editing security code, typed where it cannot be seen; true on a match. On a
// mismatch the screen is cleared and the caller goes back to the main menu.
bool SecurityCodeGate(CustomerDesk desk);

// Result of the field editor.
enum class FormResult { Finished, DuplicateAccount };

// What the F9 ("*") copy takes on the first five rows of the form: DATE, NAME, COMPANY NAME,
// ADDRESS and CITY,ST,ZIP of the current customer, for elements 1-5 in that order.
using FormCopySource = std::array<std::string, 5>;
FormCopySource CopySourceOf(const CustomerRecord& rec);

// Edits fields laid out one per row from topRow down, all starting at leftCol, each as wide as
// its width, in overwrite mode. Keys are read as text, so soft keys type their text (F2 the
// date and Enter, F9 "*" and Enter, F3 "-"). A "*" on the first five rows copies the matching
// copySource text (trailing blanks dropped, upper-cased, cut to the field's width) into the
// field instead of being typed. accountCheck (the record screen): unless
// desk.screens.skipAccountCheck is set, the ACCOUNT # (field 2) is tested once, when the cursor
// first stands on the third row; a duplicate returns DuplicateAccount at once with the account
// text in desk.screens.pendingAccount. skipAccountCheck is cleared on entry in any case.
// Returns Finished on Esc.
FormResult FormEditor(CustomerDesk desk, int topRow, int leftCol, std::vector<std::string>& fields,
                      const std::vector<int>& widths, const FormCopySource& copySource,
                      bool accountCheck = false);

// Account numbers below this draw a warning (they could be taken for record numbers).
constexpr int kLowestAccountNumber = 32000;
