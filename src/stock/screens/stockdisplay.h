// The two displays of a stock item, one field a line from row 12, column 1, printed at the
// cursor so that what follows them goes on below (and scrolls them up when it runs past the
// screen). The full one is the inventory control screens'; the short one is shown when an item
// is taken onto an invoice line.
#pragma once
#include <string>
#include <vector>

#include "console/screen.h"
#include "stock/store/stockitem.h"

// The lines of each display, in order.
std::vector<std::string> FullStockLines(const StockItem& item);
std::vector<std::string> ShortStockLines(const StockItem& item);

// Each prints its lines from row 12, column 1; the cursor ends at the start of the line after.
void ShowFullStockItem(Console& c, const StockItem& item);
void ShowShortStockItem(Console& c, const StockItem& item);
