#include "app/invoice_offers.h"

// Posting is not in this version yet: the question is answered no.
// With posting: if (AskPostPayment(prog.con)) RunPostPayment(prog).
void OfferPostPayment(Program& prog) { (void)prog; }
