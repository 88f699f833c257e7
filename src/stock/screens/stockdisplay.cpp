/*
 * Turns a stock item into labelled lines of text and prints them. The line builders only read the
 * item and return strings; both Show functions pass the result to one shared printer, so wording
 * and placement can be changed separately.
 */
#include "stock/screens/stockdisplay.h"

#include "console/format.h"

std::vector<std::string> FullStockLines(const StockItem& item) {
  return {"Item Number:   " + item.itemNumber,
          "Description:   " + item.description,
          "   Location:   " + item.location,
          " Usage date:   " + item.usageDate,
          " Usage qty.:   " + SingleNumberText(item.usageQty),
          "      Notes:   " + item.notes,
          "Reorder pt.:   " + NumberText(item.reorderPoint),
          FormatNumber(" Unit Price: $$####.##", item.unitPrice),
          FormatNumber("       Cost: $$####.##", item.unitCost),
          "  Quantity :   " + NumberText(item.onHand)};
}

std::vector<std::string> ShortStockLines(const StockItem& item) {
  return {"Item Number:   " + item.itemNumber,
          "Description:   " + item.description,
          "   Location:   " + item.location,
          "      Notes:   " + item.notes,
          "Reorder pt.:   " + NumberText(item.reorderPoint),
          FormatNumber(" Unit Price: $$####.##", item.unitPrice),
          "    On-Hand  :   " + NumberText(item.onHand)};
}

namespace {
// Only the first row is set here and PrintLine moves the cursor on, so the ten full lines fill
// rows 12 to 21 and the seven short ones rows 12 to 18.
void ShowLines(Console& c, const std::vector<std::string>& lines) {
  Locate(c, 12, 1);
  for (const std::string& line : lines) PrintLine(c, line);
}
}  // namespace

void ShowFullStockItem(Console& c, const StockItem& item) { ShowLines(c, FullStockLines(item)); }

void ShowShortStockItem(Console& c, const StockItem& item) { ShowLines(c, ShortStockLines(item)); }
