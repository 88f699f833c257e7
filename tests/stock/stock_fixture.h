// The golden stock file of the stock tests: three items and five bytes of junk after them.
//   record 1  B12  WIDGET, BRASS 12MM   SHELF 4  01-02-93  usage 0    reorder 5  9.95  5.00  10 on hand
//   record 2  C7   HINGE PIN            BIN 7    01-02-93  usage 2.5  reorder 3  4.50  2.25  20 on hand
//   record 3  A9   LABOUR, PER HOUR     (service code: notes "SVC BENCH WORK")   35.00       0 on hand
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "stock/store/stockitem.h"

inline std::string GoldenStockBytes() {
  std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/tests/stock/fixtures/three_items.dat",
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Record n (from 1) of a stock file's bytes.
inline std::string StockRecordBytes(const std::string& file, int n) {
  return file.substr(static_cast<size_t>(n - 1) * 111, 111);
}

// A stock file of items with these item numbers, in this record order; each description is
// "ITEM " and its item number.
inline std::string StockFileOf(const std::vector<std::string>& numbers) {
  std::string file;
  for (const std::string& n : numbers) {
    StockItem item;
    item.itemNumber = n;
    item.description = "ITEM " + n;
    item.onHand = 1;
    file += PackStockItem(item);
  }
  return file;
}
