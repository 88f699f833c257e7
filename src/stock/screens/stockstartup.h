// The stock file's step of start-up: the index built from STOCK.DAT with its notices.
#pragma once
#include <string>

#include "console/screen.h"
#include "stock/store/stockindex.h"

// Shows " Indexing n Inventory and Service Code Items..." while the index is built, or
// " NO INVENTORY RECORDS FOUND..." for 1 second when the file holds no item; a file that cannot
// be made or read is named with its reason, and the run goes on with an empty index.
void StartStockIndex(Console& c, StockState& s, const std::string& folder);
