#include "stock/screens/stockedit.h"

#include <cmath>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/txtin.h"
#include "console/yesno.h"
#include "stock/screens/inventory.h"
#include "stock/screens/picklist.h"
#include "stock/screens/stockdisplay.h"
#include "stock/screens/stocknotices.h"
#include "stock/store/stockqty.h"

namespace {
constexpr int kEntryRow = 24, kEntryCol = 10;

enum class EditChoice { AddQuantity, SubtractQuantity, EditFields, Escape };

// Waits until a listed key or a click on rows 18 to 21, the rows where EditStockItems prints the
// options. The column of a click is not looked at, and an option moved to another row must be
// moved here too.
EditChoice ReadEditChoice(Console& c) {
  for (;;) {
    int row = 0, col = 0;
    int k = WaitKeyOrClick(c, row, col);
    if (k >= Key::MouseLeft) {
      if (row == 18) return EditChoice::AddQuantity;
      if (row == 19) return EditChoice::SubtractQuantity;
      if (row == 20) return EditChoice::EditFields;
      if (row == 21) return EditChoice::Escape;
      continue;
    }
    switch (k) {
      case 'A': case 'a': return EditChoice::AddQuantity;
      case 'D': case 'd': return EditChoice::SubtractQuantity;
      case 'E': case 'e': return EditChoice::EditFields;
      case Key::Esc: return EditChoice::Escape;
      default: break;
    }
  }
}

// Writes the current item; when that fails the item is read back, so that what is held is
// what the file holds. False then.
bool WriteCurrent(StockDesk& d, const std::string& what) {
  StockState& s = d.stock;
  StockFileResult r = WriteStockItem(s, d.folder);
  if (r) return true;
  ShowStockFileFailure(d.c, r, what);
  StockItem disk;
  if (ReadStockRecord(d.folder, s.currentRecord, disk)) s.current = disk;
  return false;
}

// The A and D choices: "Enter qty. to add:  " or "Enter qty. to subtract:  ", the entry rounded
// down and written at once. True when the user wants to edit another item.
bool ChangeQuantity(StockDesk& d, bool add) {
  Console& c = d.c;
  StockState& s = d.stock;
  NewLine(c);
  Print(c, add ? "Enter qty. to add:  " : "Enter qty. to subtract:  ");
  std::string typed;
  int exitCode = 0;
  TextField(c, typed, 5, {}, exitCode, kWhiteOnBlue);
  const double value = NumberValue(typed);
  const int16_t before = s.current.onHand;
  if (!(add ? AddWholeQuantity(s.current, value) : SubtractWholeQuantity(s.current, value))) {
    ShowQuantityRefused(c);
  } else if (!WriteCurrent(d, "The quantity was not changed:")) {
    s.current.onHand = before;
  }
  ClearArea(c, {23, 1, 23, kScreenCols}, PrintAttribute(c));
  PrintAt(c, kEntryRow, 40, add ? "Edit another? " : "Edit another?");
  return YesNoPrompt(c) == kYes;
}

void ShowFieldMenu(Console& c) {
  ClearArea(c, {18, 1, 23, kScreenCols}, PrintAttribute(c));
  const int fg = ForegroundColour(c), bg = BackgroundColour(c);
  SetColour(c, kBrown, kBlack);
  PrintAt(c, 5, 56, "Select Edit Field:");
  const struct {
    int row;
    const char* text;
  } items[] = {{7, "1. Item Number"}, {8, "2. Description"},     {9, "3. Location"},
               {10, "4. Usage Reference Date"}, {12, "5. Notes"}, {13, "6. Reorder-point"},
               {14, "7. Unit Price"},  {15, "8. Unit Cost"},     {16, "9. Quantity On Hand"},
               {17, "  <Esc>  Escape"}};
  for (const auto& item : items) PrintAt(c, item.row, 56, item.text);
  SetColour(c, fg, bg);
}

// 1-9, or 0 for Esc.
int ReadFieldChoice(Console& c) {
  for (;;) {
    int row = 0, col = 0;
    int k = WaitKeyOrClick(c, row, col);
    if (k >= Key::MouseLeft) {
      // Row 11 has no menu item, so the rows above and below it need different offsets: row 10
      // gives field 4 and row 12 gives field 5. A click on row 11 is ignored.
      if (row >= 7 && row <= 10) return row - 6;
      if (row >= 12 && row <= 16) return row - 7;
      if (row == 17) return 0;
      continue;
    }
    if (k >= '1' && k <= '9') return k - '0';
    if (k == Key::Esc) return 0;
  }
}

// The field's prompt at row 24, column 10, and a TextField holding its value.
std::string EditText(Console& c, const std::string& prompt, const std::string& value, int width,
                     bool upperCase) {
  Locate(c, kEntryRow, kEntryCol);
  ShowCursor(c, true);
  Print(c, prompt);
  std::string text = value;
  int exitCode = 0;
  TextField(c, text, width, {.upperCase = upperCase}, exitCode, kWhiteOnBlue);
  return text;
}

// Fields are held padded with blanks to their full width; without them the entry field opens with
// just the text.
std::string TextWithoutTrailing(const std::string& s) { return TrimRight(s); }

// A text field of the item: the typed text, padded to the field's width (upper-cased for the
// item number).
void EditItemText(Console& c, std::string& field, const char* prompt, int width, bool upperCase,
                  bool upperCaseResult) {
  std::string typed = EditText(c, prompt, TextWithoutTrailing(field), width, upperCase);
  field = PadRight(upperCaseResult ? UpperCase(typed) : typed, width);
}

// The usage date: typed on the last row (F2 gives today), and the usage quantity starts again.
void EditUsageDate(Console& c, StockItem& item) {
  Locate(c, kEntryRow, kEntryCol);
  ShowCursor(c, true);
  PrintLine(c, "Enter New Usage Date or press <F2> ");
  EntryOptions opts;
  opts.staysOnLine = true;  // the entry is on the last row: nothing scrolls
  item.usageDate = PadRight(UpperCase(LineEntry(c, "", opts)), kUsageDateWidth);
  item.usageQty = 0;
  ShowCursor(c, false);
  ClearArea(c, {kEntryRow + 1, 1, kEntryRow + 1, kScreenCols}, PrintAttribute(c));
}

// The reorder point or the quantity on hand: a whole quantity, or refused as it stands.
void EditQuantity(Console& c, int16_t& quantity, const char* prompt) {
  std::string typed = EditText(c, prompt, TrimLeft(NumberText(quantity)), 5, false);
  int16_t value = 0;
  if (!RoundedQuantity(NumberValue(typed), value)) {
    ShowQuantityRefused(c);
    return;
  }
  quantity = value;
}

// The unit price or the unit cost.
void EditAmount(Console& c, float& amount, const char* prompt) {
  std::string typed = EditText(c, prompt, TrimLeft(SingleNumberText(amount)), 8, false);
  amount = static_cast<float>(NumberValue(typed));
}

// Edits one field of the current item in memory; it is written when field editing ends.
void EditField(StockDesk& d, int field, bool& numberChanged) {
  Console& c = d.c;
  StockItem& item = d.stock.current;
  switch (field) {
    case 1:
      EditItemText(c, item.itemNumber, "New Item Number: ", kItemNumberWidth, true, true);
      numberChanged = true;
      break;
    case 2:
      EditItemText(c, item.description, "New Description: ", kDescriptionWidth, true, false);
      break;
    case 3:
      EditItemText(c, item.location, "New location: ", kLocationWidth, false, false);
      break;
    case 4: EditUsageDate(c, item); break;
    case 5:
      EditItemText(c, item.notes, "Enter New Item notes: ", kNotesWidth, true, false);
      break;
    case 6: EditQuantity(c, item.reorderPoint, "Enter New Reorder-point: "); break;
    case 7: EditAmount(c, item.unitPrice, "Enter New Unit Price: "); break;
    case 8: EditAmount(c, item.unitCost, "Enter Unit Cost: "); break;
    case 9: EditQuantity(c, item.onHand, "Quantity on hand: "); break;
    default: break;
  }
  PrintAt(c, kEntryRow, 9, Spaces(62));
}

// Field editing until Esc, then the item written and its index entry renamed.
void EditFields(StockDesk& d, bool& numberChanged) {
  Console& c = d.c;
  StockState& s = d.stock;
  for (;;) {
    ShowFieldMenu(c);
    const int field = ReadFieldChoice(c);
    if (field == 0) break;
    EditField(d, field, numberChanged);
  }
  // Record 0 means that there is no current item, and so no place in the file to write to.
  if (s.currentRecord == 0) {
    PrintAt(c, kEntryRow, kEntryCol, "ABORTED...NO RECORD WAS FOUND");
    Pause(c, 1);
    return;
  }
  // The index entry is renamed only after a successful write, so the index does not take on a
  // number the file has not.
  if (!WriteCurrent(d, "The item was not changed:")) return;
  // The entry is looked up by record because sorting moves positions. Once renamed it may be out
  // of order, and the binary search can miss items until EditStockItems has sorted.
  if (int p = IndexPositionOfRecord(s, s.currentRecord); p > 0)
    SetEntryItemNumber(s.index[static_cast<size_t>(p)], s.current.itemNumber);
}

// Makes the item found by typing the current item again (the pick list's look-ups move the
// current item on to the last item it listed). False when it can no longer be read.
bool TakeTypedItem(StockDesk& d, const StockFindOutcome& found) {
  StockState& s = d.stock;
  if (!found.foundByTyping) return false;
  // Read into a local item first, so that a failed read leaves the current item as it was.
  StockItem item;
  if (!ReadStockRecord(d.folder, found.record, item)) return false;
  s.current = item;
  s.currentRecord = static_cast<int16_t>(found.record);
  // Item, record number and position are replaced together: WriteStockItem writes the current item
  // to whatever record is current.
  s.currentPosition = IndexPositionOfRecord(s, found.record);
  return true;
}
}  // namespace

StockFindOutcome FindStockItems(StockDesk& d, bool fromEdit) {
  Console& c = d.c;
  StockState& s = d.stock;
  StockFindOutcome out;
  for (;;) {
    const std::string picked = PickStockItem(c, s, d.folder);
    ShowCentred(c, " Type an item number (SKU)... Then Press <Enter> ", kBrightWhiteOnBlack, 2);
    ShowCentred(c, fromEdit ? " or Press <Esc> for Edit options. " : " or Press <Esc> for Current Menu. ",
                kBrightWhiteOnBlack, 3);
    Locate(c, 3, 60);
    std::string text = picked;
    int exitCode = 0;
    TextField(c, text, kItemNumberWidth, {.upperCase = true}, exitCode, kWhiteOnBlue);
    if (exitCode == kFieldEscape) {
      Locate(c, 4, 1);
      Print(c, std::string(60, '_'));
      ResetScrollBand(c);
      return out;
    }
    StockFind f = FindStockItem(s, d.folder, TrimRight(text));
    ClearScreen(c);
    if (f) {
      ShowFullStockItem(c, s.current);
      out.foundByTyping = true;
      out.record = s.currentRecord;
    } else {
      PlayEffect(c, 1);
      out = StockFindOutcome{};
      if (!f.file) ShowStockFileFailure(c, f.file, "The item cannot be read:");
      PrintAt(c, 12, 10, text + " NOT FOUND IN CURRENT INVENTORY. ");
    }
    PressAnyKey(c);
  }
}

void EditStockItems(StockDesk& d) {
  Console& c = d.c;
  StockState& s = d.stock;
  if (!AskStockSecurityCode(c, d.settings)) return;
  // A pass ends with a return on Esc or after the last quantity change, with a continue for
  // another quantity change, or with the question at the bottom, which follows field editing and
  // an item that was not found.
  for (;;) {
    bool numberChanged = false;
    ClearScreen(c);
    StockFindOutcome found = FindStockItems(d, true);
    if (!TakeTypedItem(d, found)) {
      ClearScreen(c);
      PrintAt(c, 12, 17, "Can not edit...  Item selected was not found...");
    } else {
      ClearScreen(c);
      ShowFullStockItem(c, s.current);
      // The display leaves the cursor on row 22. On a screen that scrolls at row 25, three of
      // these new lines move the cursor and five scroll, which brings the ten fields to rows 7 to
      // 16, level with their entries in ShowFieldMenu, and frees the rows below for the options.
      for (int i = 0; i < 8; ++i) NewLine(c);
      PrintAt(c, 18, 30, " (A)dd quantity");
      PrintAt(c, 19, 30, " (D)elete quantity ");
      PrintAt(c, 20, 30, " (E)dit item");
      PrintAt(c, 21, 30, " <Esc> to Menu");
      PrintAt(c, 23, 30, " SELECT A, D, E, or <Esc> ");
      switch (ReadEditChoice(c)) {
        case EditChoice::Escape: return;
        case EditChoice::AddQuantity:
          if (ChangeQuantity(d, true)) continue;
          return;
        case EditChoice::SubtractQuantity:
          if (ChangeQuantity(d, false)) continue;
          return;
        case EditChoice::EditFields: EditFields(d, numberChanged); break;
      }
    }
    Locate(c, 23, 1);
    Print(c, Spaces(20) + "Find and Edit another stock item? ");
    const bool again = YesNoPrompt(c) == kYes;
    NewLine(c);
    Print(c, "Please Wait...");
    // Sorted before the answer is acted on, so the index is in order both for the next search and
    // on leaving.
    if (numberChanged) {
      NewLine(c);
      NewLine(c);
      Print(c, "SORTING...PLEASE WAIT...");
      SortStockIndex(s);
    }
    if (!again) return;
  }
}
