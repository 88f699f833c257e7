/*
 * Turns a stock item into its record bytes and back. Packing appends the fields one after another,
 * so the order of the appends is itself the layout, while unpacking goes to each field's fixed
 * offset; a change to one needs the matching change in the other. The numbers pass through helpers
 * that shift single bytes, which gives the same file on a host of either byte order.
 */
#include "stock/store/stockitem.h"

#include <cstring>

#include "console/format.h"

const char* const kDeletedItemNumber = "Z~";

namespace {
using namespace stock_record;

// Going through the unsigned type gives a negative value its two's-complement bytes: -2 becomes
// 0xFFFE, stored as FE FF.
void PutInt16(std::string& out, int16_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>(u >> 8);
}

void PutSingle(std::string& out, float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  for (int k = 0; k < 4; ++k) out += static_cast<char>((u >> (8 * k)) & 0xFF);
}

// Starts at the highest byte: 2C 01 gives 0x01, then 0x012C, which is 300. Without the unsigned
// char cast a byte of 0x80 or more could be sign-extended and overwrite the bits above it. The
// caller must see that b holds at + n bytes.
uint32_t LittleEndian(std::string_view b, int at, int n) {
  uint32_t v = 0;
  for (int k = n - 1; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + k]);
  return v;
}

int16_t GetInt16(std::string_view b, int at) {
  return static_cast<int16_t>(static_cast<uint16_t>(LittleEndian(b, at, 2)));
}

float GetSingle(std::string_view b, int at) {
  uint32_t u = LittleEndian(b, at, 4);
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}
}  // namespace

std::string PackStockItem(const StockItem& item) {
  std::string out;
  out.reserve(kStockRecordBytes);
  // Each text must come out at exactly its width, or every field after it would shift.
  out += PadRight(item.itemNumber, kItemNumberWidth);
  out += PadRight(item.description, kDescriptionWidth);
  out += PadRight(item.location, kLocationWidth);
  out += PadRight(item.usageDate, kUsageDateWidth);
  PutSingle(out, item.usageQty);
  out += PadRight(item.notes, kNotesWidth);
  PutInt16(out, item.reorderPoint);
  PutSingle(out, item.unitPrice);
  PutSingle(out, item.unitCost);
  PutInt16(out, item.onHand);
  return out;
}

void UnpackStockItemInto(std::string_view bytes, StockItem& item) {
  // Missing text bytes are blanks and missing number bytes zeros, as in a record never written.
  char whole[kStockRecordBytes];
  std::string_view b = bytes.substr(0, kStockRecordBytes);
  if (b.size() < static_cast<size_t>(kStockRecordBytes)) {
    std::memset(whole, ' ', sizeof whole);
    std::memcpy(whole, b.data(), b.size());
    // Numbers beyond the bytes given are zero, whatever blanks stand for the text.
    for (int at : {kUsageQtyAt, kReorderAt, kPriceAt, kCostAt, kOnHandAt}) {
      const int width = at == kReorderAt || at == kOnHandAt ? 2 : 4;
      // Tested byte by byte because the input may end inside a number: with 100 bytes, the reorder
      // point keeps byte 99 and gets zero for byte 100.
      for (int k = 0; k < width; ++k)
        if (static_cast<size_t>(at + k) >= b.size()) whole[at + k] = '\0';
    }
    b = std::string_view(whole, sizeof whole);
  }
  auto text = [&](std::string& to, int at, int width) {
    to.assign(b.data() + at, static_cast<size_t>(width));
  };
  text(item.itemNumber, 0, kItemNumberWidth);
  text(item.description, kDescriptionAt, kDescriptionWidth);
  text(item.location, kLocationAt, kLocationWidth);
  text(item.usageDate, kUsageDateAt, kUsageDateWidth);
  item.usageQty = GetSingle(b, kUsageQtyAt);
  text(item.notes, kNotesAt, kNotesWidth);
  item.reorderPoint = GetInt16(b, kReorderAt);
  item.unitPrice = GetSingle(b, kPriceAt);
  item.unitCost = GetSingle(b, kCostAt);
  item.onHand = GetInt16(b, kOnHandAt);
}

StockItem UnpackStockItem(const std::string& bytes) {
  StockItem item;
  UnpackStockItemInto(bytes, item);
  return item;
}

StockItem DeletedStockItem() {
  StockItem item;
  item.itemNumber = PadRight(kDeletedItemNumber, kItemNumberWidth);
  item.description = Spaces(kDescriptionWidth);
  item.location = Spaces(kLocationWidth);
  item.usageDate = Spaces(kUsageDateWidth);
  item.notes = Spaces(kNotesWidth);
  return item;
}

bool IsDeletedItemNumber(std::string_view itemNumber) {
  // The usual case, an item number at its full width, in one comparison.
  if (itemNumber.size() == kItemNumberWidth)
    return std::memcmp(itemNumber.data(), kDeletedAtFullWidth, kItemNumberWidth) == 0;
  // All blanks or empty gives npos, taken as length 0, which does not match the marker.
  const size_t last = itemNumber.find_last_not_of(' ');
  return itemNumber.substr(0, last == std::string_view::npos ? 0 : last + 1) == kDeletedItemNumber;
}

