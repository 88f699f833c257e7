// The invoice entry screen: a new invoice's header, or the header of a read invoice edited
// behind the access code; the confirmation, the code items of a new invoice and the store.
#pragma once
#include "invoicing/screens/desk.h"

// Runs the entry screen in d.invoiceScreens.entryMode (a new invoice: a free slot and the next
// number are taken and the fields blanked; or the fields hold the invoice's data). Returns
// kOfferPrintAndPost once the invoice and the record are stored, kMenu otherwise.
InvoiceNext InvoiceEntryScreen(InvoiceDesk d);
