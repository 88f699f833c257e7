/*
 * Prints the current invoice only when the user agrees to it.
 */
#include "app/column_invoice_print.h"
#include "app/invoice_offers.h"
#include "invoicing/screens/questions.h"

void OfferPrintInvoice(Program& prog) {
  if (AskPrintInvoice(prog.con)) RunPrintCurrentInvoice(prog);
}
