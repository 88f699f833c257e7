#include "invoicing/screens/dispatch.h"

#include "console/format.h"
#include "console/msgbx.h"
#include "invoicing/screens/entry.h"
#include "invoicing/screens/lineitemsmenu.h"
#include "invoicing/screens/notices.h"
#include "invoicing/screens/slotchoice.h"
#include "invoicing/store/groupfile.h"

InvoiceNext InvoiceDispatch(InvoiceDesk d, int choice, int directSlot) {
  Console& c = d.con;
  InvoiceState& st = d.invoicing;
  st.flags.newInvoice = false;
  d.invoiceScreens.addToExisting = false;
  if (d.db.current < 1) {
    // A cancelled record entry leaves no customer: the invoice in hand is let go with it.
    st.invoice.number = 0;
    st.invoice.numberText.clear();
  }
  PutTextAt(c, " Current record is # " + std::to_string(d.db.current) + " ", 10, 28,
            MenuColour(c, MenuPart::kBar));
  PutTextAt(c, " INVOICE MODE: ", 8, 33, MenuColour(c, MenuPart::kBar));
  if (d.db.current < 1) {
    ShowMustLookUp(c);
    return InvoiceNext::kMenu;
  }
  switch (choice) {
    case 1:
      return SlotChoiceScreen(d, directSlot);
    case 2:
      // A new invoice starts clean: no number text kept, its code items asked for.
      st.flags.newInvoice = true;
      st.flags.existingInvoice = false;
      d.invoiceScreens.skipCodeItems = false;
      d.invoiceScreens.entryMode = InvoiceEntryMode::kNewInvoice;
      ClearInvoice(st.invoice);
      return InvoiceEntryScreen(d);
    case 3:
      if (!st.flags.ready || st.invoice.number < 1000 ||
          !IsInvoiceOfCurrentRecord(st, d.db.current)) {
        ShowMustReadInvoice(c);
        return InvoiceNext::kMenu;
      }
      LineItemsMenu(d);
      return InvoiceNext::kMenu;
    case 4:
      // Only an invoice of this customer, with its own number and slot, is printed.
      if (!IsInvoiceOfCurrentRecord(st, d.db.current)) {
        ShowMustReadInvoice(c);
        return InvoiceNext::kMenu;
      }
      return InvoiceNext::kPrintCurrent;
    case 5:
      return InvoiceNext::kPostPayment;
    case 6:
      return InvoiceNext::kShippingLabels;
    default:
      return InvoiceNext::kMenu;
  }
}
