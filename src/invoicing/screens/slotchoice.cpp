#include "invoicing/screens/slotchoice.h"

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/securitycode.h"
#include "console/txtin.h"
#include "invoicing/screens/entry.h"
#include "invoicing/screens/header.h"
#include "invoicing/screens/notices.h"
#include "invoicing/screens/summary.h"
#include "invoicing/store/groupfile.h"

namespace {
void DrawSlots(InvoiceDesk d) {
  Console& c = d.con;
  const uint8_t block = VideoMode(c) == kMonoTextMode ? kBlackOnWhite : PaletteAttribute(kBlack, kBlue);
  PutTextAt(c, std::string(61, ' '), 1, 10, kWhiteOnBlack);
  PutTextAt(c, std::string(31, ' '), 23, 25, kWhiteOnBlack);
  ClearArea(c, {7, 25, 18, 55}, block);
  PutTextAt(c, " Enter Invoice A, B, C, or D ", 8, 26, kBlackOnWhite);
  for (int s = 1; s <= kInvoiceSlots; ++s) {
    std::string shown = IsSlotVacant(d.db.record, s) ? "VACANT  "
                                                     : GetInvoiceSlot(d.db.record, s).number + "  ";
    PutTextAt(c, std::string("(") + SlotLetter(s) + ") " + shown, 10 + s, 35, block);
  }
  PutTextAt(c, " Press <Esc> for Menu. ", 17, 28, block);
}

// The key of the slot screen: a letter folded to upper case, Esc, or 0 to read again.
int SlotKey(Console& c) {
  int row = 0, col = 0;
  int key = WaitKeyOrClick(c, row, col);
  if (key >= Key::MouseLeft) {
    // A click on row 13 gives 'A' + 2, the same key as typing C.
    if (row >= 11 && row <= 14) return 'A' + row - 11;
    if (row == 17) return Key::Esc;
    return 0;
  }
  if (key == Key::Enter || key == 0) return 0;
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  return key;
}

// The access code typed where it cannot be seen; true when it is the code in force.
bool AccessCodeAccepted(InvoiceDesk d) {
  Console& c = d.con;
  Locate(c, 23, 1);
  PrintLine(c, "Type ACCESS CODE then <Enter> TO Edit screen ");
  EntryOptions opts;
  opts.hidden = true;
  opts.staysOnLine = true;
  std::string typed = LineEntry(c, "or simply press <Enter> to continue.>> ", opts);
  bool match = !typed.empty() && SecurityCodeMatches(d.settings, typed);
  WipeText(typed);
  return match;
}

// What choosing a slot came to.
enum class SlotRead {
  kRead,      // its invoice is in hand, belonging to this record
  kRedraw,    // nothing read; the slot screen is drawn again
  kKeepShown  // nothing read; what is on the screen stays till the next key
};

// The key to act on: the slot asked for directly (once), else a key read.
int NextSlotKey(Console& c, int& directSlot) {
  if (directSlot >= 1 && directSlot <= 4) {
    int key = 'A' + directSlot - 1;
    directSlot = 0;
    return key;
  }
  return SlotKey(c);
}

// The invoice of the slot chosen with `key`, read from its group file into `found`; what went
// wrong is shown.
SlotRead ReadSlotInvoice(InvoiceDesk d, int key, int slot, Invoice& found, int32_t& number) {
  Console& c = d.con;
  const std::string letter(1, static_cast<char>(key));
  number =
      static_cast<int32_t>(RoundToInteger(NumberValue(GetInvoiceSlot(d.db.record, slot).number)));
  if (number == 0) {
    PutTextAt(c, " No Invoice " + letter + " in Record # " + std::to_string(d.db.current) + "   ",
              18, 26, kBlackOnWhite);
    Pause(c, 2);
    return SlotRead::kRedraw;
  }
  ClearToStandardFrame(c);
  ShowCentred(c, " SEARCHING FOR INVOICE... PLEASE WAIT... ", kBrightWhiteOnBlack, 12);
  Flush(c);
  d.invoicing.flags.ready = false;
  InvoiceReadResult r = ReadInvoice(number, found);
  if (r.outcome == InvoiceReadOutcome::kNoGroupFile) {
    PrintAt(c, 23, 15, "No invoice (" + letter + ") exists...Press <Esc> to continue.");
    return SlotRead::kKeepShown;
  }
  if (r.outcome == InvoiceReadOutcome::kNotInFile) {
    SetColour(c, kWhite, kBlack);
    ClearScreen(c);
    PrintAt(c, 1, 1, "Reached end of file - Couldn't find invoice");
    Pause(c, 3);
    return SlotRead::kRedraw;
  }
  if (r.outcome == InvoiceReadOutcome::kDamaged) {
    ShowInvoiceDamaged(c, number, r.path);
    return SlotRead::kRedraw;
  }
  // A slot that names another record's invoice (inconsistent data) reads nothing: opening
  // it here would file it under this record at the next store.
  if (!InvoiceBelongsTo(found, d.db.current)) {
    ShowInvoiceOfAnotherRecord(c, number, found.recordText, d.db.current, static_cast<char>(key));
    return SlotRead::kRedraw;
  }
  return SlotRead::kRead;
}

// The invoice read put in hand and shown; true when the access code opens it for editing.
bool ShowSlotInvoice(InvoiceDesk d, Invoice& found, int slot) {
  InvoiceState& st = d.invoicing;
  found.slot = static_cast<int16_t>(slot);
  st.invoice = found;
  st.flags.ready = true;
  ShowInvoiceHeader(d);
  DrawInvoiceLabels(d);
  return !st.flags.quiet && AccessCodeAccepted(d);
}
}  // namespace

// Until Esc, or an invoice opened for editing: 1. the slots drawn; 2. a slot chosen;
// 3. its invoice read; 4. shown, and opened for editing when the access code is typed, else
// its summary shown.
InvoiceNext SlotChoiceScreen(InvoiceDesk d, int directSlot) {
  Console& c = d.con;
  InvoiceState& st = d.invoicing;
  InvoiceScreens& s = d.invoiceScreens;
  s.previousNumber = st.invoice.number;
  st.invoice.number = -1;
  // Leaving the screen gives back the invoice in hand: the one held before, or the one read
  // last here. A choice that finds nothing takes no number.
  int32_t inHand = s.previousNumber;

  bool redraw = true;
  for (;;) {
    if (redraw) {
      SetColour(c, kWhite, kBlack);
      ResetScrollBand(c);
      DrawSlots(d);
    }
    redraw = true;
    int key = NextSlotKey(c, directSlot);
    if (key == 0) {
      redraw = false;
      continue;
    }
    if (key == Key::Esc) {
      PutTextAt(c, std::string(31, ' '), 17, 25, kWhiteOnBlack);
      st.invoice.number = inHand;
      return InvoiceNext::kMenu;
    }
    if (key < 'A' || key > 'D') {
      PlayEffect(c, 1);
      continue;
    }
    const int slot = key - 'A' + 1;
    s.lastSlot = slot;
    Invoice found;
    int32_t number = 0;
    SlotRead read = ReadSlotInvoice(d, key, slot, found, number);
    if (read != SlotRead::kRead) {
      redraw = read == SlotRead::kRedraw;
      continue;
    }
    inHand = number;
    if (ShowSlotInvoice(d, found, slot)) {
      SetColour(c, kWhite, kBlack);
      ClearScreen(c);
      st.flags.existingInvoice = true;
      s.skipCodeItems = true;
      s.entryMode = InvoiceEntryMode::kFieldsHeld;
      return InvoiceEntryScreen(d);
    }
    ShowInvoiceSummary(d);
    st.invoice.number = -1;  // choosing again
  }
}
