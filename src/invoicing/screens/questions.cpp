/*
 * Asks the yes-or-no questions that follow a stored invoice. Only kYes counts as consent; the
 * printing and posting themselves are left to the caller.
 */
#include "invoicing/screens/questions.h"

#include "console/msgbx.h"
#include "console/palette.h"
#include "console/yesno.h"

bool AskPrintInvoice(Console& c) {
  ClearToStandardFrame(c);
  ShowCentred(c, " Do you wish to print invoice? ", kBrightWhiteOnBlack, 12);
  Locate(c, 14, 32);
  return YesNoPrompt(c) == kYes;
}

bool AskPostPayment(Console& c) {
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  ShowCentred(c, " Do you wish to post payment to this invoice. ", kBrightWhiteOnBlack, 12);
  Locate(c, 14, 32);
  return YesNoPrompt(c) == kYes;
}
