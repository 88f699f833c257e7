#include "app/invoice_offers.h"

// Invoice printing is not in this version yet: the question is answered no.
// With printing: if (AskPrintInvoice(prog.con)) print the current invoice.
void OfferPrintInvoice(Program& prog) { (void)prog; }
