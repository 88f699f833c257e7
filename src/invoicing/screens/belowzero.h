// The warning a code item gives before its quantity is taken when it would leave a stock item
// below zero on hand. It only warns: the quantity is taken as typed.
#pragma once
#include <string>

#include "console/screen.h"
#include "stock/store/stockindex.h"

// The item's quantity on hand after `taken` more of it go out on an invoice, rounded to the
// nearest integer (halves to the even neighbour) as the stock moves round it.
long OnHandAfter(const StockItem& item, double taken);

// When taking `taken` (> 0) of the item would take it from zero or more to below zero on hand
// and it is not a service code: one line at the cursor says so, and a key goes on.
void WarnIfBelowZero(Console& c, const StockItem& item, double taken);
// The same for the item a line's item number names (its non-tax mark left off); nothing when
// it is not in stock. Looking it up makes it the current stock item.
void WarnIfBelowZero(Console& c, StockState& s, const std::string& folder,
                     const std::string& itemNumber, double taken);
