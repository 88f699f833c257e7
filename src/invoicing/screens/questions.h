// The questions asked once a new or edited invoice is stored.
#pragma once
#include "console/screen.h"

// " Do you wish to print invoice? " in the standard frame; true for yes.
bool AskPrintInvoice(Console& c);
// " Do you wish to post payment to this invoice. "; true for yes.
bool AskPostPayment(Console& c);
