// "Edit Invoice line-items": the choice between editing the invoice's code items and adding
// new ones, then the store of the invoice and its customer record.
#pragma once
#include "invoicing/screens/desk.h"

void LineItemsMenu(InvoiceDesk d);
