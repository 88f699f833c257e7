#include "app/column_invoice.h"

#include "app/column_accts.h"
#include "app/column_invoice_print.h"
#include "app/notyet.h"

void RunInvoiceColumn(Program& prog, int row) {
  switch (row) {
    case 4: RunPrintCurrentInvoice(prog); return;
    case 5: RunPostPayment(prog); return;
    case 6: RunShippingLabels(prog); return;
    default: NotYetNotice(prog, kColInvoice, row); return;
  }
}

void RunOpenInvoiceSlot(Program& prog, int slot) {
  (void)slot;
  NotYetNotice(prog, kColInvoice, 1);
}
