// Finding stock items by item number at the inventory find prompt, and the edit of the item
// found: its on-hand quantity raised or lowered, or any of its fields changed.
#pragma once
#include "stock/screens/stockdesk.h"

struct StockFindOutcome {
  bool foundByTyping = false;  // the last item number typed at the prompt was found
  int record = 0;              // and this is its record
};
// The pick list and the find prompt, over and over until Esc; each item number typed is shown
// in full or said not to be in the inventory. fromEdit chooses the Esc hint.
StockFindOutcome FindStockItems(StockDesk& d, bool fromEdit);
// The security code, then find and edit until the user has done.
void EditStockItems(StockDesk& d);
