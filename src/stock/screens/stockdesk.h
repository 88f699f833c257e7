// What the inventory screens work with: the console, the stock index and current item, the
// settings (security code, company header, forms length) and the folder of STOCK.DAT.
#pragma once
#include <string>

#include "console/screen.h"
#include "console/settings.h"
#include "stock/store/stockindex.h"

struct StockDesk {
  Console& c;
  StockState& stock;
  Settings& settings;
  std::string folder;  // "" the current folder
};
