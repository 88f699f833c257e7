// The Invoice column of the main menu: rows 1-3 read/edit, create and edit line items; row 4
// prints the current invoice, row 5 posts a payment or debit, row 6 prints shipping labels.
#pragma once
#include "app/program.h"

void RunInvoiceColumn(Program& prog, int row);
// The invoice of slot 1-4 of the current customer, read at once (a click on its summary in the
// look-up display).
void RunOpenInvoiceSlot(Program& prog, int slot);
