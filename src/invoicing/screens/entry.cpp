#include "invoicing/screens/entry.h"

#include <vector>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "customers/screens/formeditor.h"
#include "invoicing/screens/codeitems.h"
#include "invoicing/screens/header.h"
#include "invoicing/screens/summary.h"

namespace {
constexpr int kFieldCol = 27;
const uint8_t kLineOne = PaletteAttribute(kGrey, kGreen);

void DrawEntryScreen(InvoiceDesk d) {
  Console& c = d.con;
  const Invoice& inv = d.invoicing.invoice;
  PutTextAt(c, std::string(80, ' '), 1, 1, kLineOne);
  PutTextAt(c,
            "Rec #" + std::to_string(d.db.current) + " " + Field(d.db.record, 2) + " Invoice# " +
                std::to_string(inv.number) + std::string(9, ' '),
            1, 10, kLineOne);
  ShowCentred(c, " Press <F9> to copy from main record. (Use F9 only on fields 1 - 5) ",
              kBrightWhiteOnBlack, 2);
  int col = 13;
  // Each piece starts where the last one ended: " PRESS " takes 7 characters from column 13, so
  // "<Enter>" starts at column 20.
  auto put = [&](const std::string& text, uint8_t attr) {
    PutTextAt(c, text, 23, col, attr);
    col += static_cast<int>(text.size());
  };
  put(" PRESS ", kLineOne);
  put("<Enter>", kBlackOnWhite);
  put(" for each line, ", kLineOne);
  put("  ", kLineOne);
  put(" <Esc> ", kBlackOnWhite);
  put(" when finished. ", kLineOne);
  DrawInvoiceLabels(d);
}

enum class Answer { kYes, kNo, kCancel };

Answer Confirm(Console& c) {
  const std::string prompt = " IS INFORMATION CORRECT? (Y/N) or <Esc> to Cancel ";
  for (;;) {
    PutTextAt(c, prompt, 23, 15, PaletteAttribute(kBrightWhite, kBlue));
    int key = WaitKeyOrClick(c);
    // The blanks must cover the whole 50-character prompt. It is wiped before the key is judged,
    // and an unknown key draws it again.
    PutTextAt(c, std::string(51, ' '), 23, 15, kGreyOnBlack);
    if (key == 'y' || key == 'Y') return Answer::kYes;
    if (key == 'n' || key == 'N') return Answer::kNo;
    if (key == Key::Esc) return Answer::kCancel;
  }
}

// Nothing is stored; the customer must be looked up again before the next invoice action.
void CancelEntry(InvoiceDesk d) {
  Console& c = d.con;
  ClearToStandardFrame(c);
  PutTextAt(c, " Function Cancelled ", 12, 29, kBlackOnWhite);
  Pause(c, 1);
  InvoiceState& st = d.invoicing;
  d.invoiceScreens.entryMode = InvoiceEntryMode::kNewInvoice;
  st.invoice.numberText.clear();
  st.invoice.number = 0;
  d.db.current = 0;
  // A flag left over would make the next new invoice take this one's number text and skip
  // its code items.
  st.flags.newInvoice = false;
  st.flags.existingInvoice = false;
  st.flags.ready = false;
  d.invoiceScreens.skipCodeItems = false;
}
// A new invoice takes the record's first free slot and the next invoice number; false, when
// the record is full or the numbers are used up, after saying so.
bool TakeSlotAndNumber(InvoiceDesk d) {
  Console& c = d.con;
  Invoice& inv = d.invoicing.invoice;
  int slot = FindFreeInvoiceSlot(d.db.record);
  if (slot == 0) {
    PrintAt(c, 12, 30, "THIS RECORD IS FULL...");
    // How to go on: a clone keeps the account number (and the name the statements group by),
    // so the new record's invoices come on the same statement as these four.
    ShowCentred(c, "For more invoices: Look-up, <F6> Clone; same Acct. #, one statement for both.",
                PrintAttribute(c), 13);
    Pause(c, 3);
    return false;
  }
  if (NewInvoiceNumber(d.db.lastInvoice, inv) == 0) {
    PlayEffect(c, 1);
    PrintAt(c, 12, 17, "INVOICE NUMBERS ARE USED UP (LAST # 999999)...");
    Pause(c, 3);
    return false;
  }
  inv.slot = static_cast<int16_t>(slot);
  return true;
}

// The header fields edited on the entry screen (blanked first for a new invoice).
void EditHeaderFields(InvoiceDesk d, bool blank) {
  Console& c = d.con;
  Invoice& inv = d.invoicing.invoice;
  std::vector<int> widths;
  for (int k = 1; k <= kHeaderFields; ++k) widths.push_back(HeaderFieldWidth(k));
  DrawEntryScreen(d);
  if (blank) {
    for (int k = 1; k <= kHeaderFields; ++k)
      inv.header[k - 1] = std::string(static_cast<size_t>(widths[k - 1]), ' ');
  }
  for (int k = 1; k <= kHeaderFields; ++k) PrintAt(c, k + 2, kFieldCol, inv.header[k - 1]);
  std::vector<std::string> fields(inv.header.begin(), inv.header.end());
  d.screens.skipAccountCheck = false;  // the header edit uses up the record display's flag
  FormEditor(c, d.settings, FormTable{3, kFieldCol, widths}, fields, CopySourceOf(d.db.record));
  for (int k = 1; k <= kHeaderFields; ++k) inv.header[k - 1] = fields[k - 1];
}

// The code items added, and the invoice stored with their stock moves.
InvoiceNext AddItemsAndStore(InvoiceDesk d) {
  InvoiceScreens& s = d.invoiceScreens;
  // The code items' stock moves are kept with the invoice and reach STOCK.DAT only with it.
  JournalUnit unit("invoice " + std::to_string(d.invoicing.invoice.number));
  if (!s.skipCodeItems) {
    s.addToExisting = false;
    AddCodeItems(d);
  }
  s.skipCodeItems = false;
  if (!StoreInvoiceUnit(d, unit)) return InvoiceNext::kMenu;
  d.invoicing.flags.ready = true;
  return InvoiceNext::kOfferPrintAndPost;
}
}  // namespace

// 1. a new invoice's slot and number; 2. the header edited until it is confirmed (Esc
// cancels the entry); 3. the code items added and the invoice stored.
InvoiceNext InvoiceEntryScreen(InvoiceDesk d) {
  Console& c = d.con;
  InvoiceScreens& s = d.invoiceScreens;
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  PutTextAt(c, std::string(80, ' '), 1, 1, kLineOne);
  bool blank = s.entryMode == InvoiceEntryMode::kNewInvoice;
  if (s.entryMode == InvoiceEntryMode::kNewInvoice && !TakeSlotAndNumber(d))
    return InvoiceNext::kMenu;
  for (;;) {
    EditHeaderFields(d, blank);
    blank = false;
    ShowInvoiceHeader(d);
    Answer answer = Confirm(c);
    if (answer == Answer::kCancel) {
      CancelEntry(d);
      return InvoiceNext::kMenu;
    }
    if (answer == Answer::kYes) {
      s.entryMode = InvoiceEntryMode::kNewInvoice;
      break;
    }
    s.entryMode = InvoiceEntryMode::kFieldsHeld;
    SetColour(c, kWhite, kBlack);
    ClearScreen(c);
  }
  return AddItemsAndStore(d);
}
