// "Read/Edit Invoices": the slot choice screen, the read of the chosen invoice, its display and
// the access code in front of editing its header.
#pragma once
#include "invoicing/screens/desk.h"

// Shows the four slots of the current record and reads the invoice chosen (with a click on a
// look-up summary, d.screens.directInvoice and the slot letter in d.screens.searchText, the
// clicked slot is taken at once). A read invoice is shown; the right access code opens its
// header for editing (then kOfferPrintAndPost once stored), anything else shows its summary
// and the slots again. Esc returns kMenu.
InvoiceNext SlotChoiceScreen(InvoiceDesk d);
