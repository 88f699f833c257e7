// "Read/Edit Invoices": the slot choice screen, the read of the chosen invoice, its display and
// the access code in front of editing its header.
#pragma once
#include "invoicing/screens/desk.h"

// Shows the four slots of the current record and reads the invoice chosen (directSlot 1-4: the
// summary clicked in the look-up display, taken at once). A read invoice is shown; the right access code opens its
// header for editing (then kOfferPrintAndPost once stored), anything else shows its summary
// and the slots again. Esc returns kMenu.
InvoiceNext SlotChoiceScreen(InvoiceDesk d, int directSlot = 0);
