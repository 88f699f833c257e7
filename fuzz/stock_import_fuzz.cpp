// Stock import: any bytes as the CSV to import over a stock file of three items (one of them
// deleted). The import never fails loudly; a refused import leaves STOCK.DAT as it was; one that
// goes through leaves whole 111-byte records, the stored items as they were (no --update), and
// exactly as many new items as it says, each with a number that is not blank or a deleted one's.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "app/csvio.h"
#include "console/files.h"
#include "console/format.h"
#include "fuzz_support.h"
#include "stock/store/stockindex.h"
#include "stock/store/stockitem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = AsBytes(data, size);
  FreshDataFolder();
  StockItem a, c;
  a.itemNumber = "B12";
  a.description = "BREAKER";
  c.itemNumber = "C7";
  const std::string before = PackStockItem(a) + PackStockItem(DeletedStockItem()) + PackStockItem(c);
  PutFile(kStockFile, before);
  ImportReport r = ImportStockCsv(text, false);
  std::string after;
  Require(ReadWholeFile(kStockFile, after), "STOCK.DAT cannot be read back");
  if (!r.ok) {
    Require(after == before, "a refused import changed STOCK.DAT");
    Require(!r.errors.empty(), "a refused import gave no reason");
    return 0;
  }
  Require(after.size() % kStockRecordBytes == 0, "the import left a partial record");
  Require(after.compare(0, kStockRecordBytes, before, 0, kStockRecordBytes) == 0 &&
              after.compare(2 * kStockRecordBytes, kStockRecordBytes, before, 2 * kStockRecordBytes,
                            kStockRecordBytes) == 0,
          "the import changed a stored item");
  std::set<std::string> numbers;
  int items = 0;
  for (size_t at = 0; at < after.size(); at += kStockRecordBytes) {
    StockItem item = UnpackStockItem(after.substr(at, kStockRecordBytes));
    if (IsDeletedItemNumber(item.itemNumber)) continue;
    Require(!Trim(item.itemNumber).empty(), "an item was stored without a number");
    Require(numbers.insert(UpperCase(TrimRight(item.itemNumber))).second, "an item number is stored twice");
    ++items;
  }
  Require(items == 2 + r.imported, "the import did not store what it said");
  return 0;
}
