/*
 * Runs an invoice screen and then the step which that screen asks for. InvoiceDispatch returns an
 * InvoiceNext value, and FollowInvoiceNext turns it into printing, posting or labels, whether the
 * invoice was chosen by menu row or by slot.
 */
#include "app/column_invoice.h"

#include "app/column_accts.h"
#include "app/column_invoice_print.h"
#include "app/invoice_offers.h"
#include "invoicing/screens/dispatch.h"

namespace {
// Where the app layer goes once an invoice screen has returned.
void FollowInvoiceNext(Program& prog, InvoiceNext next) {
  switch (next) {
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
}  // namespace

void RunInvoiceColumn(Program& prog, int row) {
  FollowInvoiceNext(prog, InvoiceDispatch(InvoiceDeskOf(prog), row));
}

void RunOpenInvoiceSlot(Program& prog, int slot) {
  // Row 1 is read/edit; the slot is passed along as the invoice to open.
  FollowInvoiceNext(prog, InvoiceDispatch(InvoiceDeskOf(prog), 1, slot));
}
