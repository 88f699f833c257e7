// What follows the store of a new or edited invoice: the offer to print it, then the offer to
// post a payment or debit to it. Each is one call, in a file of its own.
#pragma once
#include "app/program.h"

// " Do you wish to print invoice? " and, on yes, the printing of the current invoice.
void OfferPrintInvoice(Program& prog);
// " Do you wish to post payment to this invoice. " and, on yes, the posting screen.
void OfferPostPayment(Program& prog);
