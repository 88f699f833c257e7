// The list of stock items an item can be picked from with the mouse: offered before an item
// number is typed at the inventory find prompt and on invoice code-item lines.
#pragma once
#include <string>

#include "console/screen.h"
#include "stock/store/stockindex.h"

// Asks whether to see the list; shows it 15 items a page in index order (wrapping round after
// the last item), with Home, End, Page Up / Up, other keys for the next page and S to skip to
// the items beginning with a typed text. Returns the item number clicked (trailing blanks
// removed), or "" for No, Esc or a list without a click. The look-ups made for the lines leave
// the current item at the last one listed.
std::string PickStockItem(Console& c, StockState& s, const std::string& folder);
