// The invoice header display and the labels of the invoice entry screen.
#pragma once
#include "invoicing/screens/desk.h"

// Clears the screen; line 1 "INVOICE # " number " from RECORD #" record " " ACCOUNT #; the 19
// header fields at rows 3-21, column 27. The non-code sums are computed again.
void ShowInvoiceHeader(InvoiceDesk d);
// Field labels 23-41 right-aligned to end at column 24 on rows 3-21, each field's end marked
// by "}", and the non-tax hint at row 22.
void DrawInvoiceLabels(InvoiceDesk d);
