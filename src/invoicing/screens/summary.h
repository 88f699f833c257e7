// The invoice summary display (the code items a page at a time, the totals block and the
// transactions summary) and the store that shows it first.
#pragma once
#include "console/journal.h"
#include "invoicing/screens/desk.h"

// Computes the totals and shows them: the code-item lines in pages of 11, 10 and 9 with the
// press-any-key wait after each page, the totals block and the transactions summary, which
// waits for Enter or a click. With the quiet flag nothing waits.
void ShowInvoiceSummary(InvoiceDesk d);
// The payments and debits under the totals, the balance due and, unless quiet, the wait for
// Enter (or a click) at row 23.
void ShowTransactionsSummary(InvoiceDesk d);

// The summary display, " Storing invoice to hard disk ", then the store of the current
// invoice into its group file and its slot of the record held in memory. True when stored;
// a refusal or a failed write has shown its notice.
bool ShowAndStoreInvoice(InvoiceDesk d);
// ShowAndStoreInvoice, then the customer record written (which saves the invoice counter).
bool StoreInvoiceAndRecord(InvoiceDesk d);
// StoreInvoiceAndRecord as the end of the open unit of the journal, which holds the stock
// moves of the invoice's code items too: the unit is committed, so that the invoice, its stock
// moves, its slot and the counters are on disk together, or none of them. True when they are;
// otherwise the user has been told, the invoice, the record and the counter in memory are as
// they were before the store, and the invoice is no longer ready (it must be read again).
bool StoreInvoiceUnit(InvoiceDesk d, JournalUnit& unit);
