#include "app/column_invoice_print.h"

#include "app/notyet.h"

void RunPrintCurrentInvoice(Program& prog) { NotYetNotice(prog, kColInvoice, 4); }

void RunShippingLabels(Program& prog) { NotYetNotice(prog, kColInvoice, 6); }
