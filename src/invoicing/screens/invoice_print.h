// Printing the current invoice, and the shipping-label entry of the Invoice column.
#pragma once
#include "console/screen.h"
#include "console/settings.h"
#include "customers/store/record.h"
#include "invoicing/store/invoice.h"

// The alignment prompt (Esc returns at once), printer readiness (a cancel asks again), the
// printing, what became of the job, and "Print again?". An empty closing remark setting is
// given the built-in thanks, which it then keeps for the run. With no current invoice (no
// number) a notice says so and nothing is printed.
void PrintCurrentInvoice(Console& c, const Invoice& inv, const CustomerRecord& rec,
                         int recordNumber, Settings& settings);

// Shipping labels are not in this version: the notice, a key, and nothing is printed.
void ShowShippingLabels(Console& c);
