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
  const uint8_t block = VideoMode(c) == kMonoTextMode ? kBlackOnWhite : PaletteAttribute(kBlack, 9);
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
}  // namespace

InvoiceNext SlotChoiceScreen(InvoiceDesk d, int directSlot) {
  Console& c = d.con;
  InvoiceState& st = d.invoicing;
  InvoiceScreens& s = d.invoiceScreens;
  s.previousNumber = st.invoice.number;
  st.invoice.number = -1;
  // Leaving the screen gives back the invoice in hand: the one held before, or the one read
  // last here. A choice that finds nothing takes no number.
  int32_t inHand = s.previousNumber;
  auto giveBack = [&] { st.invoice.number = inHand; };

  bool redraw = true;
  for (;;) {
    if (redraw) {
      SetColour(c, kWhite, kBlack);
      ResetScrollBand(c);
      DrawSlots(d);
    }
    redraw = true;
    int key;
    if (directSlot >= 1 && directSlot <= 4) {
      key = 'A' + directSlot - 1;
      directSlot = 0;
    } else {
      key = SlotKey(c);
    }
    if (key == 0) {
      redraw = false;
      continue;
    }
    if (key == Key::Esc) {
      PutTextAt(c, std::string(31, ' '), 17, 25, kWhiteOnBlack);
      giveBack();
      return InvoiceNext::kMenu;
    }
    if (key < 'A' || key > 'D') {
      PlayEffect(c, 1);
      continue;
    }
    const int slot = key - 'A' + 1;
    s.lastSlot = slot;
    const int32_t number =
        static_cast<int32_t>(RoundToInteger(NumberValue(GetInvoiceSlot(d.db.record, slot).number)));
    if (number == 0) {
      PutTextAt(c,
                " No Invoice " + std::string(1, static_cast<char>(key)) + " in Record # " +
                    std::to_string(d.db.current) + "   ",
                18, 26, kBlackOnWhite);
      Pause(c, 2);
      continue;
    }

    ClearToStandardFrame(c);
    ShowCentred(c, " SEARCHING FOR INVOICE... PLEASE WAIT... ", kBrightWhiteOnBlack, 12);
    Flush(c);
    st.flags.ready = false;
    Invoice found;
    InvoiceReadResult r = ReadInvoice(number, found);
    if (r.outcome == InvoiceReadOutcome::kNoGroupFile) {
      PrintAt(c, 23, 15,
              "No invoice (" + std::string(1, static_cast<char>(key)) +
                  ") exists...Press <Esc> to continue.");
      redraw = false;
      continue;
    }
    if (r.outcome == InvoiceReadOutcome::kNotInFile) {
      SetColour(c, kWhite, kBlack);
      ClearScreen(c);
      PrintAt(c, 1, 1, "Reached end of file - Couldn't find invoice");
      Pause(c, 3);
      continue;
    }
    if (r.outcome == InvoiceReadOutcome::kDamaged) {
      ShowInvoiceDamaged(c, number, r.path);
      continue;
    }

    // A slot that names another record's invoice (inconsistent data) reads nothing: opening
    // it here would file it under this record at the next store.
    if (!InvoiceBelongsTo(found, d.db.current)) {
      ShowInvoiceOfAnotherRecord(c, number, found.recordText, d.db.current,
                                 static_cast<char>(key));
      continue;
    }
    found.slot = static_cast<int16_t>(slot);
    st.invoice = found;
    inHand = number;
    st.flags.ready = true;
    ShowInvoiceHeader(d);
    DrawInvoiceLabels(d);
    if (!st.flags.quiet && AccessCodeAccepted(d)) {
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
