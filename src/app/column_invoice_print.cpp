/*
 * Passes the current invoice, customer record and settings from Program to the printing screens.
 */
#include "app/column_invoice_print.h"

#include "invoicing/screens/invoice_print.h"

void RunPrintCurrentInvoice(Program& prog) {
  PrintCurrentInvoice(prog.con, prog.invoicing.invoice, prog.db.record, prog.db.current,
                      prog.settings);
}

void RunShippingLabels(Program& prog) { ShowShippingLabels(prog.con); }
