// The look-up: finds a customer by name, record number or account number and shows it on the
// look-up display, from which the record is edited, cloned, deleted, dialled, scanned, or its
// invoices opened.
//
// The look-up returns what comes next: NextStep::kOpenInvoiceSlot (an invoice summary was
// clicked: read that invoice at once), kInvoiceColumn (F10, "@", "D": open the Invoice
// column), whatever the record screen of an edit handed over to, or kNone (the main menu).
#pragma once
#include <string>

#include "console/nextstep.h"
#include "customers/screens/desk.h"

// Read mode 1 by name, 2 by record or account number, 3 the record looked up last.
[[nodiscard]] NextStep LookUp(CustomerDesk desk, int readMode);
// The record screen found a duplicate account number: show the record that has it. The
// account text stays in force (desk.screens.pendingAccount) until the main menu is shown again.
[[nodiscard]] NextStep LookUpDuplicate(CustomerDesk desk, const std::string& accountText);
// The look-up display of the current record after its record display and headings are drawn
// (the record screen's headings-only mode ends here): the key bars, the invoice summaries, then
// the keys, and the look-up goes on from there until it returns to the main menu.
[[nodiscard]] NextStep LookUpDisplay(CustomerDesk desk);

// ---- The search (lookupsearch.cpp) -------------------------------------------------------
// Where the look-up goes after the search text has been interpreted.
enum class LookUpNext { Menu, Prompt, Show };
// Interprets desk.screens.searchText: a text beginning with "0" goes back to the menu, a
// number 1..top is that record, any other text (a name, an account number, a number above top)
// runs the index search; forceIndexSearch runs it whatever the number. Nothing found shows
// " NOT IN FILE " and the prompt comes again.
LookUpNext InterpretSearchText(CustomerDesk desk, bool forceIndexSearch = false);
// Walks the index down from desk.screens.scanPosition for the search text (upper-cased first):
// an account number equal to the entry's (in single precision, from the index alone), or a
// NAME or COMPANY NAME beginning with the text (read from disk only for entries whose key
// holds the text's first character). The match becomes the current record and the scan
// position stays at its entry; false when the walk reaches the bottom.
bool IndexSearch(CustomerDesk desk);
// " NOT IN FILE " in the standard frame with the error sound, for a second.
void ShowNotInFile(CustomerDesk desk);
