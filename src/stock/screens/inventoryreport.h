// The printed inventory lists: the items to reorder, all items with their quantities, the cost
// analysis with the total value of the stock, and the item numbers alone. Each runs through the
// index in item-number order and reads every item by its record number, so that an item is
// printed once however many share its item number; deleted items are left out.
#pragma once
#include "stock/screens/stockdesk.h"

void PrintInventory(StockDesk& d);
