// The record screen on which a customer is typed in or changed, and the security code gate in
// front of editing and deleting.
#pragma once
#include <string>

#include "console/nextstep.h"
#include "customers/screens/desk.h"
#include "customers/store/record.h"

// Runs the record screen in desk.screens.entryMode (new, edit, headings only then the
// look-up display) until the record is written or the entry is cancelled. The entry mode is 0
// afterwards. What comes next: after "-" (F3) at " Select Option: " the record is written and a
// new invoice is to be written for it (NextStep::kNewInvoice); a duplicate account number
// hands over to the look-up of that account (NextStep::kLookUpAccount); in mode 2 whatever the
// look-up display hands over to.
[[nodiscard]] NextStep RecordScreen(CustomerDesk desk);
// The 20 field headings on rows 3-22 in their black-on-white boxes, each followed by the
// field-end marker "}" when desk.screens.headingStyle is HeadingStyle::kRecordHeadings.
void DrawRecordHeadings(CustomerDesk desk);
// Step 12 of the record screen: "RECORD #" and the number at row 2, column 33, the 20 fields
// at rows 3-22, column 27 (each shown at its stored width, as it will be written); also sets
// desk.screens.skipAccountCheck, so that a following edit does not test the account number.
void RecordDisplay(CustomerDesk desk);
// Asks for the editing security code, typed where it cannot be seen; true on a match. On a
// mismatch the screen is cleared and the caller goes back to the main menu.
bool SecurityCodeGate(CustomerDesk desk);

