// The Invoice column of the main menu: rows 1-3 read/edit, create and edit line items; row 4
// prints the current invoice, row 5 posts a payment or debit, row 6 prints shipping labels.
#pragma once
#include "app/program.h"

void RunInvoiceColumn(Program& prog, int row);
