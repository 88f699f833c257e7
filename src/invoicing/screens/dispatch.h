// The Invoice column of the main menu: the checks every invoice action makes first, then
// reading and editing, creating and the line items; printing, posting and shipping labels are
// handed back to the app layer.
#pragma once
#include "invoicing/screens/desk.h"

// Invoice menu choice 1 "Read/Edit Invoices", 2 "Create Invoice", 3 "Edit Invoice line-items",
// 4 "Print Current Invoice", 5 "Post Payment or Debit", 6 "Print Shipping Label(s)".
// directSlot 1-4 with choice 1: that slot's invoice is read at once (a summary clicked in the
// look-up display).
InvoiceNext InvoiceDispatch(InvoiceDesk d, int choice, int directSlot = 0);
