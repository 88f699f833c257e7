// The inventory control screens of the iNvty column: find and show a stock item, add items,
// delete the item last found, print the inventory and edit an item (its on-hand quantity or
// any field). Deleting and editing ask for the editing security code first.
#pragma once
#include <string>

#include "stock/screens/stockdesk.h"

constexpr int kInventoryFind = 1, kInventoryAdd = 2, kInventoryDelete = 3, kInventoryPrint = 4,
              kInventoryEdit = 5;

// The inventory control screen and the action of the iNvty choice 1-5; returns when it is done.
void RunInventory(StockDesk d, int choice);

// The security code prompt of stock maintenance: true when the code typed is the one in force.
// Anything else (an empty entry included) clears the screen and gives false.
bool AskStockSecurityCode(Console& c, Settings& s);
