// STOCK.DAT as start-up, the look-ups and the inventory lists meet it. Whatever the file holds,
// the index takes only whole records up to the capacity, stays in item-number order and names
// each record once; every record unpacks and packs back to its exact bytes; an index whose
// item numbers are plain text finds every item under its own number; the displays, the
// quantity arithmetic and the printed lists take any field values.
// Input: byte 0 the stock capacity (1-32); the rest is STOCK.DAT.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/format.h"
#include "fuzz_support.h"
#include "stock/screens/inventory.h"
#include "stock/screens/stockdisplay.h"
#include "stock/screens/stockstartup.h"
#include "stock/store/stockindex.h"
#include "stock/store/stockqty.h"

namespace {
// Two singles of the same bits (a NaN is not equal to itself).
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool PlainText(const StockIndexEntry& e) {
  for (char ch : e.itemNumber)
    if (static_cast<unsigned char>(ch) < 0x20 || (ch >= 'a' && ch <= 'z')) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FreshDataFolder();
  const std::string file = AsBytes(data + 1, size - 1);
  PutFile(kStockFile, file);
  setenv("QUILLON_PRINTER", "lpt1.prn", 1);

  StockState s;
  s.capacity = 1 + data[0] % 32;
  Console con;
  ScriptedTerminal term;
  UseScript(con, term);
  try {
    StartStockIndex(con, s, "");
  } catch (const ScriptEnded&) {
  }
  const int whole = static_cast<int>(file.size() / kStockRecordBytes);
  Require(s.count == (whole < s.capacity ? whole : s.capacity), "item count is not the whole records");
  Require(FileSize(kStockFile) == static_cast<int64_t>(file.size()), "indexing changed the file");

  std::vector<char> seen(static_cast<size_t>(s.count) + 1, 0);
  bool plain = true;
  for (int i = 1; i <= s.count; ++i) {
    const StockIndexEntry& e = s.index[static_cast<size_t>(i)];
    Require(e.record >= 1 && e.record <= s.count, "an entry names a record outside the file");
    Require(!seen[static_cast<size_t>(e.record)], "two entries name one record");
    seen[static_cast<size_t>(e.record)] = 1;
    if (i > 1)
      Require(std::memcmp(s.index[static_cast<size_t>(i - 1)].itemNumber.data(), e.itemNumber.data(),
                          kItemNumberWidth) <= 0,
              "the index is out of item-number order");
    plain = plain && PlainText(e);

    const std::string bytes = file.substr(static_cast<size_t>(e.record - 1) * kStockRecordBytes,
                                          kStockRecordBytes);
    StockItem item = UnpackStockItem(bytes);
    Require(PackStockItem(item) == bytes, "a record does not pack back to its bytes");
    const StockRecordView v = ViewStockRecord(bytes.data());
    Require(v.itemNumber == item.itemNumber && v.description == item.description &&
                v.location == item.location && v.usageDate == item.usageDate &&
                v.notes == item.notes && v.reorderPoint == item.reorderPoint &&
                v.onHand == item.onHand && SameBits(v.usageQty, item.usageQty) &&
                SameBits(v.unitPrice, item.unitPrice) && SameBits(v.unitCost, item.unitCost),
            "a record seen in place differs from the item read from it");
    Require(v.deleted == IsDeletedItemNumber(item.itemNumber) && v.service == IsServiceCode(item),
            "a record seen in place is marked otherwise than its item");
    ShowFullStockItem(con, item);
    ShowShortStockItem(con, item);
    StockItem moved = item;
    if (TakeForLine(moved, item.usageQty))
      Require(moved.onHand >= kQuantityMin && moved.onHand <= kQuantityMax, "on hand out of range");
    const int16_t before = moved.onHand;
    if (!AddWholeQuantity(moved, item.unitPrice))
      Require(moved.onHand == before, "a refused quantity change changed the item");
  }
  if (plain) {
    for (int i = 1; i <= s.count; ++i) {
      const std::string number = EntryItemNumber(s.index[static_cast<size_t>(i)]);
      StockFind f = FindStockItem(s, "", number);
      Require(f.found, "an item is not found under its own item number");
      Require(TrimRight(s.current.itemNumber) == number, "a look-up found another item");
    }
  }

  // The four lists, each to the printer file: any key other than R, A, C is the numbers list.
  for (const char* key : {"r", "a", "c", "p"}) {
    UseScript(con, term, std::string("x") + key + "x");
    Settings settings;
    try {
      RunInventory(StockDesk{con, s, settings, ""}, kInventoryPrint);
    } catch (const ScriptEnded&) {
    }
  }
  Require(FileSize(kStockFile) == static_cast<int64_t>(file.size()), "a report changed the file");
  return 0;
}
