#include "invoicing/screens/codeitems.h"

void AddCodeItems(InvoiceDesk d) { (void)d; }

void EditCodeItems(InvoiceDesk d) { (void)d; }
