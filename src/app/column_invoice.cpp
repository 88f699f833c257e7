#include "app/column_invoice.h"

#include "app/column_accts.h"
#include "app/column_invoice_print.h"
#include "app/invoice_offers.h"
#include "invoicing/screens/dispatch.h"

void RunInvoiceColumn(Program& prog, int row) {
  switch (InvoiceDispatch(InvoiceDeskOf(prog), row)) {
    case InvoiceNext::kMenu:
      return;
    case InvoiceNext::kOfferPrintAndPost:
      OfferPrintInvoice(prog);
      OfferPostPayment(prog);
      return;
    case InvoiceNext::kPrintCurrent:
      RunPrintCurrentInvoice(prog);
      return;
    case InvoiceNext::kPostPayment:
      RunPostPayment(prog);
      return;
    case InvoiceNext::kShippingLabels:
      RunShippingLabels(prog);
      return;
  }
}
