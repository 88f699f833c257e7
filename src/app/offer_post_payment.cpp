/*
 * Runs the post-payment action only when the user agrees to it.
 */
#include "app/column_accts.h"
#include "app/invoice_offers.h"
#include "invoicing/screens/questions.h"

void OfferPostPayment(Program& prog) {
  if (AskPostPayment(prog.con)) RunPostPayment(prog);
}
