#include "invoicing/screens/lineitemsmenu.h"

#include "console/devices.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "invoicing/screens/codeitems.h"
#include "invoicing/screens/header.h"
#include "invoicing/screens/summary.h"

void LineItemsMenu(InvoiceDesk d) {
  Console& c = d.con;
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  PutTextAt(c, " EDIT INVOICE LINE-ITEMS MENU: ", 9, 24, kBlackOnWhite);
  PutTextAt(c, " (E)dit existing item(s) on current invoice? ", 11, 18, kWhiteOnBlack);
  PutTextAt(c, " (A)dd NEW items line to current invoice?    ", 12, 18, kWhiteOnBlack);
  ShowCentred(c, "Enter 'E' or 'A'", kBrightWhiteOnBlack, 18);
  // The lines' stock moves are kept with the invoice and reach STOCK.DAT only with it.
  JournalUnit unit("invoice " + d.invoicing.invoice.numberText);
  for (;;) {
    int key = WaitKeyOrClick(c);
    if (key == 'e' || key == 'E') {
      EditCodeItems(d);
      break;
    }
    if (key == 'a' || key == 'A') {
      d.invoiceScreens.addToExisting = true;
      AddCodeItems(d);
      break;
    }
    PlayEffect(c, 1);
  }
  // The invoice is stored under its own number and in its own slot, changed or not.
  ShowInvoiceHeader(d);
  (void)StoreInvoiceUnit(d, unit);
}
