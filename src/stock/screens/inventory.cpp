/*
 * Runs one inventory choice: it draws the control screen, then finds, adds, deletes, prints or
 * edits stock items. Adding and deleting write the stock record first and touch the index in
 * memory only when that write succeeds, so the two stay in step. A deleted item keeps its record
 * and its index entry under a special item number, and adding fills such entries before it
 * lengthens the file. Both sort the index once their changes are made, so index positions do not
 * last, while record numbers do. Deleting works on the current item held in the shared stock
 * state, so an item must have been found beforehand.
 */
#include "stock/screens/inventory.h"

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/securitycode.h"
#include "console/txtin.h"
#include "console/yesno.h"
#include "stock/screens/inventoryreport.h"
#include "stock/screens/picklist.h"
#include "stock/screens/stockdisplay.h"
#include "stock/screens/stockedit.h"
#include "stock/screens/stocknotices.h"
#include "stock/store/stockqty.h"

namespace {
// The number shown is the count of records in use. Deleting does not lower it, so deleted items
// waiting for reuse are included.
void ShowControlScreen(StockDesk& d) {
  Console& c = d.c;
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  DrawStandardFrame(c);
  PutTextAt(c, " INVENTORY CONTROL MODULE ", 6, 27, kBlackOnWhite);
  PrintAt(c, 14, 28, "<Esc> Main Menu.         ");
  PutTextAt(c,
            " Top Number of Inventory Records: " + NumberText(static_cast<int32_t>(d.stock.count)) +
                " ",
            23, 21, kBlackOnWhite);
}

// Asks a 16-bit quantity with the numeric entry until it fits.
int16_t AskQuantity(Console& c, const std::string& prompt) {
  // There is no way out but a number that fits: a refused one shows the notice and the same
  // question is put again.
  for (;;) {
    int16_t value = 0;
    if (RoundedQuantity(NumberValue(NumericEntry(c, prompt)), value)) return value;
    ShowQuantityRefused(c);
  }
}

// The entry field starts where the cursor stands after the prompt, so the prompt has to be printed
// first.
std::string AskLine(Console& c, const std::string& prompt, int width) {
  Print(c, prompt);
  std::string text;
  LinePrompt(c, CursorAt(c).row, CursorAt(c).col, width, {}, text);
  NewLine(c);
  return text;
}

// Writes a new item over the deleted item at index position slot, or as a new last record.
// False when adding must end (no room left).
bool SaveNewItem(StockDesk& d, int slot, const StockItem& item) {
  Console& c = d.c;
  StockState& s = d.stock;
  // Reuse keeps the entry's record number and changes only its item number. The count stays as it
  // is, so this works even when the table is full.
  if (slot > 0) {
    StockIndexEntry& e = s.index[static_cast<size_t>(slot)];
    if (StockFileResult r = WriteStockRecord(d.folder, e.record, item); !r) {
      ShowStockFileFailure(c, r, "The item was not added:");
      // A failed write still returns true: index and count are unchanged, and the user may try
      // another item.
      return true;
    }
    SetEntryItemNumber(e, item.itemNumber);
    return true;
  }
  if (s.count >= s.capacity) {
    PlayEffect(c, 2);
    ClearScreen(c);
    Print(c, "Exceeds available record space");
    Pause(c, 2);
    return false;
  }
  const int record = s.count + 1;
  if (StockFileResult r = WriteStockRecord(d.folder, record, item); !r) {
    ShowStockFileFailure(c, r, "The item was not added:");
    return true;
  }
  // Entries are numbered from 1, so the vector needs one element more than the record number. With
  // 41 records the new one is 42, and the index must hold at least 43 elements.
  if (s.index.size() <= static_cast<size_t>(record)) s.index.resize(static_cast<size_t>(record) + 1);
  StockIndexEntry& e = s.index[static_cast<size_t>(record)];
  e.record = static_cast<int16_t>(record);
  SetEntryItemNumber(e, item.itemNumber);
  s.count = record;
  return true;
}

void AddItems(StockDesk& d) {
  Console& c = d.c;
  StockState& s = d.stock;
  for (;;) {
    // Looked up afresh for each item, since the item just added may have filled the entry found
    // before.
    const int slot = FirstDeletedEntry(s);
    ClearScreen(c);
    PrintLine(c, " Press <Enter> to escape. ");
    const std::string number = UpperCase(TrimRight(AskLine(c, "Code Item: ", kItemNumberWidth)));
    // An entry of blanks counts as empty too, because it was trimmed first.
    if (number.empty()) break;
    StockItem item;
    item.itemNumber = PadRight(number, kItemNumberWidth);
    item.description = PadRight(UpperCase(AskLine(c, "Description: ", kDescriptionWidth)),
                                kDescriptionWidth);
    item.location = PadRight(LineEntry(c, "Location   : "), kLocationWidth);
    item.usageDate = PadRight(UpperCase(AskLine(c, "Usage Start Date: ", kUsageDateWidth)),
                              kUsageDateWidth);
    item.usageQty = 0;
    NewLine(c);
    NewLine(c);
    PrintLine(c, "Type in svc for the first 3 characters for the following Item Notes");
    PrintLine(c, "if the item is a service code instead of inventory stock.");
    item.notes = PadRight(UpperCase(AskLine(c, "Item Notes: ", kNotesWidth)), kNotesWidth);
    NewLine(c);
    item.reorderPoint = AskQuantity(c, "Reorder pt.: ");
    item.unitPrice = static_cast<float>(NumberValue(NumericEntry(c, "Unit Price : ")));
    item.unitCost = static_cast<float>(NumberValue(NumericEntry(c, "Unit Vendor cost : ")));
    item.onHand = AskQuantity(c, "Quantity   : ");
    const bool room = SaveNewItem(d, slot, item);
    // Positions move with the sort that follows: no item stays the one last found.
    ForgetCurrentItem(s);
    if (!room) break;
    NewLine(c);
    Print(c, "Add another? ");
    if (YesNoPrompt(c) != kYes) break;
  }
  // Every way out of the loop comes through here, so several added items cost one sort.
  SortStockIndex(s);
}

void DeleteCurrentItem(StockDesk& d) {
  Console& c = d.c;
  StockState& s = d.stock;
  ClearScreen(c);
  // Record numbers start at 1; zero means that no item is current.
  if (s.currentRecord == 0) {
    DrawStandardFrame(c);
    ShowCentred(c, " No Item number found - Look up Item number to delete..", kBrightWhiteOnBlack,
                12);
    PressAnyKey(c);
    return;
  }
  if (!AskStockSecurityCode(c, d.settings)) return;
  ClearScreen(c);
  DrawStandardFrame(c);
  ShowCentred(c, " Current Inventory Record: ", kBrightWhiteOnBlack, 10);
  PrintAt(c, 12, 30, "Item-number: " + s.current.itemNumber);
  ShowCentred(c, " Press `D` to delete current record. - <Esc> key for menu...", kWhiteOnBlack, 14);
  int k = WaitKeyOrClick(c);
  // Any key other than D leaves the item untouched.
  if (k != 'D' && k != 'd') return;
  PrintAt(c, 16, 3, " Deleting current item:" + s.current.itemNumber);  // inside the frame
  NewLine(c);
  // If this write fails, the index and the current item stay as they were, so the delete can be
  // tried again.
  if (StockFileResult r = WriteStockRecord(d.folder, s.currentRecord, DeletedStockItem()); !r) {
    ShowStockFileFailure(c, r, "The item was not deleted:");
    return;
  }
  // The entry is found by its record number: a position remembered before a sort may name
  // another item by now.
  if (int p = IndexPositionOfRecord(s, s.currentRecord); p > 0)
    SetEntryItemNumber(s.index[static_cast<size_t>(p)], kDeletedItemNumber);
  // Otherwise a later delete would still aim at this record, which adding may have given to
  // another item by then.
  ForgetCurrentItem(s);
  NewLine(c);
  PrintAt(c, 20, 20, "Item record deleted... Re-sorting Index");
  SortStockIndex(s);
  PrintAt(c, 21, 35, " Sort Done ");
  Pause(c, 1);
  ClearScreen(c);
}
}  // namespace

bool AskStockSecurityCode(Console& c, Settings& s) {
  ClearScreen(c);
  ShowCursor(c, true);
  // The caller's colours are kept here and put back once the prompt is printed.
  const int fg = ForegroundColour(c), bg = BackgroundColour(c);
  SetColour(c, kBrightWhite, kBlack);
  PrintAt(c, 16, 14, " Please enter security code...or just Enter to Escape ");
  SetColour(c, fg, bg);
  Locate(c, 18, 35);
  EntryOptions hidden;
  hidden.hidden = true;
  hidden.questionMark = false;
  std::string typed = LineEntry(c, "", hidden);
  ShowCursor(c, false);
  const bool ok = !typed.empty() && SecurityCodeMatches(s, typed);
  // The comparison is finished by now, so the typed code need not stay in memory.
  WipeText(typed);
  if (!ok) ClearScreen(c);
  return ok;
}

void RunInventory(StockDesk d, int choice) {
  ShowControlScreen(d);
  Console& c = d.c;
  switch (choice) {
    case kInventoryFind:
      if (d.stock.count == 0) {
        PrintAt(c, 16, 28, "No records in file yet. ");
        PrintAt(c, 17, 28, "Press any key to continue.");
        WaitKeyOrClick(c);
        // Leaves the switch, not the function, so the scroll band is still reset below.
        break;
      }
      FindStockItems(d, false);
      break;
    case kInventoryAdd: AddItems(d); break;
    case kInventoryDelete: DeleteCurrentItem(d); break;
    case kInventoryPrint: PrintInventory(d); break;
    case kInventoryEdit: EditStockItems(d); break;
    default: break;
  }
  ResetScrollBand(c);
}
