#include "invoicing/screens/codeitems.h"

#include <algorithm>

#include "console/format.h"
#include "console/keys.h"
#include "console/palette.h"
#include "console/txtin.h"
#include "console/yesno.h"
#include "invoicing/screens/belowzero.h"
#include "invoicing/store/linestock.h"
#include "invoicing/store/totals.h"
#include "stock/screens/picklist.h"
#include "stock/screens/stocknotices.h"

namespace {
const char* const kAmount = "$#####.##";

void Tab(Console& c, int col) { Locate(c, CursorAt(c).row, col); }

// A quantity typed for a line, asked again while it would not fit a 16-bit quantity.
std::string QuantityText(Console& c) {
  for (;;) {
    Print(c, "  Quantity  >>   ");
    std::string q;
    int exit = 0;
    TextField(c, q, 5, {}, exit, kBlackOnWhite);
    if (QuantityFits(q)) return q;
    ShowQuantityRefused(c);
    NewLine(c);
  }
}

enum class PriceAnswer { kYes, kNo, kCancel };

PriceAnswer UnitPriceOk(Console& c) {
  NewLine(c);
  SetColour(c, kBlinking + kBrightGreen, kBlack);
  Print(c, "Is Unit Price OK? ");
  SetColour(c, kWhite, kBlack);
  PutTextAt(c, "Press <Esc> to cancel this entry. ", CursorAt(c).row + 2, 1, kBlackOnWhite);
  for (;;) {
    int a = YesNoPrompt(c);
    if (a == kYes) return PriceAnswer::kYes;
    if (a == kNo) return PriceAnswer::kNo;
    if (a == kCancelled) return PriceAnswer::kCancel;
  }
}

// The lines of the invoice after adding: two pages' waits, the heading shown once.
void ShowAddedLines(InvoiceDesk d) {
  Console& c = d.con;
  Invoice& inv = d.invoicing.invoice;
  Locate(c, 2, 3);
  Print(c, "Qty.");
  Tab(c, 10);
  Print(c, "code# or stock#");
  Tab(c, 30);
  Print(c, "Description");
  Tab(c, 55);
  Print(c, "Unit price");
  Tab(c, 65);
  Print(c, "Extension");
  const int lines = LinesInUse(inv);
  int onPage = 0;
  for (int i = 0; i < lines; ++i) {
    const CodeItem& item = inv.items[i];
    inv.unitPrices[i] = NumberValue(item.unitPrice);
    ++onPage;
    Locate(c, onPage + 4, 3);
    Print(c, item.quantity);
    Tab(c, 10);
    Print(c, item.itemNumber);
    Tab(c, 30);
    Print(c, item.description);
    Tab(c, 55);
    Print(c, FormatNumber(kAmount, inv.unitPrices[i]));
    Tab(c, 65);
    PrintLine(c, FormatNumber(kAmount, LineProduct(item, inv.unitPrices[i])));
    if (i + 1 == 11 || i + 1 == 21) {
      PressAnyKey(c);
      ClearScreen(c);
      onPage = 0;
    }
  }
}
}  // namespace

// The seven lines fill rows 12-18. AddCodeItems clears and reuses the screen from row 19 down, so
// a line added here needs that row moved too.
void ShowStockShort(Console& c, const StockItem& item) {
  Locate(c, 12, 1);
  PrintLine(c, "Item Number:   " + item.itemNumber);
  PrintLine(c, "Description:   " + item.description);
  PrintLine(c, "   Location:   " + item.location);
  PrintLine(c, "      Notes:   " + item.notes);
  PrintLine(c, "Reorder pt.:   " + NumberText(item.reorderPoint));
  PrintLine(c, FormatNumber(" Unit Price: $$####.##", item.unitPrice));
  PrintLine(c, "    On-Hand  :   " + NumberText(item.onHand));
}

// Shows nothing when the stock was moved, so it can be called with any outcome.
void ShowLineStockFailure(Console& c, const LineStockResult& r) {
  if (r.outcome == LineStockOutcome::kRefused) ShowQuantityRefused(c);
  if (r.outcome == LineStockOutcome::kFileFailed)
    ShowStockFileFailure(c, r.file, "The stock was not moved:");
}

namespace {
// Steps 1-3 of adding: the count of lines already on the invoice (none unless lines are added
// to an existing one), the screen cleared and headed. Returns the count.
int StartAddingLines(InvoiceDesk d) {
  Console& c = d.con;
  Invoice& inv = d.invoicing.invoice;
  if (inv.items[0].itemNumber.empty()) inv.itemCountText = "0";
  int count = std::clamp<int>(RoundToInteger(NumberValue(inv.itemCountText)), 0, kMaxCodeItems);
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  if (d.invoiceScreens.addToExisting) {
    inv.number = static_cast<int32_t>(RoundToInteger(NumberValue(inv.numberText)));
  } else {
    inv.itemCountText.clear();
    count = 0;
    for (CodeItem& item : inv.items) item = CodeItem{};
  }
  ClearScreen(c);
  Print(c, " ADD INVOICE PARTS MODE: ");
  Print(c, "    invoice# " + std::to_string(inv.number) + "    ");
  SetScrollBand(c, 5, 24);
  return count;
}

// The item number of the next line, picked from the stock list (when there is stock) and then
// typed or confirmed; false when Esc or an empty number ends the adding.
bool NextItemNumber(InvoiceDesk d, std::string& entry) {
  Console& c = d.con;
  std::string picked;
  if (d.stock.count > 0) {
    ResetScrollBand(c);
    ClearScreen(c);
    picked = PickStockItem(c, d.stock, d.stockFolder);
  }
  ResetScrollBand(c);
  SetColour(c, kWhite, kBlack);
  Locate(c, 22, 1);
  PrintLine(c, " Press <Enter> to escape and store this invoice.           ");
  PrintLine(c, " To ADD an item to the invoice, Type-in a stock # or service code... ");
  Print(c, " Then Press <Enter> for taxable or <F9> for non-tax item.  ");
  entry = picked;
  int exit = 0;
  TextField(c, entry, kCodeItemNumberWidth, {.upperCase = true}, exit, kBlackOnWhite);
  return exit != kFieldEscape && !Trim(entry).empty();
}

// The unit price and description of line k (from 0): the stock item's, or typed; false when
// the line is cancelled.
bool PriceAndDescription(InvoiceDesk d, CodeItem& line, int k, bool inStock) {
  Console& c = d.con;
  Invoice& inv = d.invoicing.invoice;
  if (inStock) {
    ShowStockShort(c, d.stock.current);
    PriceAnswer answer = UnitPriceOk(c);
    // The entries below go where the question was.
    ClearArea(c, {19, 1, 24, 80}, PrintAttribute(c));
    Locate(c, 19, 1);
    switch (answer) {
      case PriceAnswer::kYes:
        inv.unitPrices[k] = static_cast<double>(d.stock.current.unitPrice);
        line.unitPrice = NumberText(inv.unitPrices[k]);
        line.description = d.stock.current.description;
        return true;
      case PriceAnswer::kNo:
        line.unitPrice = LineEntry(c, "     Amount >>   ");
        line.description = LineDescription(LineEntry(c, "description >>   "));
        return true;
      case PriceAnswer::kCancel: return false;
    }
    return false;
  }
  for (int i = 0; i < 4; ++i) NewLine(c);
  PrintLine(c, " This partnumber is not in current inventory list.");
  PrintLine(c, " Press <Enter> to continue or any other key to cancel this entry. ");
  if (WaitKeyOrClick(c) != Key::Enter) {
    ClearScreen(c);
    return false;
  }
  Print(c, "Description >>   ");
  LinePrompt(c, CursorAt(c).row, CursorAt(c).col, kCodeDescriptionWidth, {}, line.description);
  line.description = LineDescription(line.description);
  NewLine(c);
  Print(c, "      Amount >>  ");
  int exit = 0;
  TextField(c, line.unitPrice, 8, {}, exit, kBlackOnWhite);
  NewLine(c);
  return true;
}

// Step 9: the quantity; a line found in stock takes it out of stock now. False when the stock
// file failed and the line is cancelled.
bool QuantityTaken(InvoiceDesk d, CodeItem& line, bool inStock) {
  Console& c = d.con;
  for (;;) {
    if (CursorAt(c).col > 1) NewLine(c);
    line.quantity = QuantityText(c);
    if (!inStock) return true;
    WarnIfBelowZero(c, d.stock.current, NumberValue(line.quantity));
    LineStockResult moved = TakeCurrentItemForLine(d.stock, d.stockFolder, line.quantity);
    if (moved.outcome == LineStockOutcome::kMoved) return true;
    ShowLineStockFailure(c, moved);
    if (moved.outcome == LineStockOutcome::kFileFailed) return false;
  }
}

// Step 4: one line added as line `count` + 1, which counts it; false when the adding ends
// here.
bool AddOneLine(InvoiceDesk d, int& count) {
  Console& c = d.con;
  Invoice& inv = d.invoicing.invoice;
  if (inv.number < 1000) {
    PrintLine(c, "Must read invoice prior to editing.");
    Print(c, " Press any Key... ");
    WaitKeyOrClick(c);
    return false;
  }
  CodeItem& line = inv.items[count];
  ++count;
  std::string entry;
  if (!NextItemNumber(d, entry)) {
    --count;
    return false;
  }
  line = CodeItem{};
  line.itemNumber = LineItemNumber(entry);
  ClearScreen(c);
  StockFind f = FindStockItem(d.stock, d.stockFolder, StockLookupText(line.itemNumber));
  if (!f.file) ShowStockFileFailure(c, f.file, "The stock item could not be read:");
  if (!PriceAndDescription(d, line, count - 1, f.found)) {
    line = CodeItem{};
    --count;
    return true;
  }
  if (!QuantityTaken(d, line, f.found)) {
    line = CodeItem{};
    --count;
  }
  ClearScreen(c);
  PutTextAt(c, std::string(40, ' '), CursorAt(c).row, 1, PrintAttribute(c));
  return true;
}

// Steps 5-8: the count kept, the lines shown, the notice of a full invoice.
void FinishAddingLines(InvoiceDesk d, int count) {
  Console& c = d.con;
  Invoice& inv = d.invoicing.invoice;
  inv.itemCount = static_cast<int16_t>(count);
  inv.itemCountText = std::to_string(count);
  ResetScrollBand(c);
  ClearScreen(c);
  ShowAddedLines(d);
  if (count >= kMaxCodeItems) {
    PrintLine(c, "Maximum of 30 stock or service code items have been entered for this invoice.");
    PressAnyKey(c);
  }
  NewLine(c);
  NewLine(c);
  ResetScrollBand(c);
}
}  // namespace

void AddCodeItems(InvoiceDesk d) {
  int count = StartAddingLines(d);
  while (count < kMaxCodeItems && AddOneLine(d, count)) {
  }
  FinishAddingLines(d, count);
}
