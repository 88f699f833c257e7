/*
 * Converts stock items to and from the 111-byte records of the file. PackStockItem appends the
 * fields in order while UnpackStockItem takes them out by offset, so a change to the order or
 * width of a field must be made in both. Numbers are stored low byte first. A deleted item is an
 * ordinary record with a reserved item number, and a service code is known by the start of its
 * notes.
 */
#include "stock/store/stockitem.h"

#include <cstring>

#include "console/format.h"

const char* const kDeletedItemNumber = "Z~";

namespace {
// Each offset is the one before plus that field's width: the location at 39 takes 10 bytes, so the
// usage date is at 49.
constexpr int kDescriptionAt = 14, kLocationAt = 39, kUsageDateAt = 49, kUsageQtyAt = 57,
              kNotesAt = 61, kReorderAt = 99, kPriceAt = 101, kCostAt = 105, kOnHandAt = 109;
static_assert(kOnHandAt + 2 == kStockRecordBytes, "the fields fill the record exactly");

void PutInt16(std::string& out, int16_t v) {
  // Going through the unsigned type keeps the bit pattern of negative numbers: -2 is stored as FE
  // FF.
  uint16_t u = static_cast<uint16_t>(v);
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>(u >> 8);
}

void PutSingle(std::string& out, float v) {
  uint32_t u;
  // Copies the bits of the float, not its value: 1.0 is stored as 00 00 80 3F.
  std::memcpy(&u, &v, 4);
  for (int k = 0; k < 4; ++k) out += static_cast<char>((u >> (8 * k)) & 0xFF);
}

uint32_t LittleEndian(const std::string& b, int at, int n) {
  uint32_t v = 0;
  // Works from the highest byte down; without the unsigned cast, bytes above 7F could be
  // sign-extended and spoil the result.
  for (int k = n - 1; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + k]);
  return v;
}

int16_t GetInt16(const std::string& b, int at) {
  return static_cast<int16_t>(static_cast<uint16_t>(LittleEndian(b, at, 2)));
}

float GetSingle(const std::string& b, int at) {
  uint32_t u = LittleEndian(b, at, 4);
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}
}  // namespace

std::string PackStockItem(const StockItem& item) {
  std::string out;
  out.reserve(kStockRecordBytes);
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

StockItem UnpackStockItem(const std::string& bytes) {
  // Missing text bytes are blanks and missing number bytes zeros, as in a record never written.
  std::string b = bytes.substr(0, kStockRecordBytes);
  // Taken before the padding, so that text can tell given bytes from added ones. With 20 bytes
  // given, the description keeps its first 6 and the rest become blanks.
  const size_t given = b.size();
  b.resize(kStockRecordBytes, '\0');
  auto text = [&](int at, int width) {
    std::string t = b.substr(static_cast<size_t>(at), static_cast<size_t>(width));
    for (size_t k = 0; k < t.size(); ++k)
      if (static_cast<size_t>(at) + k >= given) t[k] = ' ';
    return t;
  };
  StockItem item;
  item.itemNumber = text(0, kItemNumberWidth);
  item.description = text(kDescriptionAt, kDescriptionWidth);
  item.location = text(kLocationAt, kLocationWidth);
  item.usageDate = text(kUsageDateAt, kUsageDateWidth);
  item.usageQty = GetSingle(b, kUsageQtyAt);
  item.notes = text(kNotesAt, kNotesWidth);
  item.reorderPoint = GetInt16(b, kReorderAt);
  item.unitPrice = GetSingle(b, kPriceAt);
  item.unitCost = GetSingle(b, kCostAt);
  item.onHand = GetInt16(b, kOnHandAt);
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

bool IsDeletedItemNumber(const std::string& itemNumber) {
  // Item numbers are held blank-padded, so the blanks must go before the comparison.
  return TrimRight(itemNumber) == kDeletedItemNumber;
}

bool IsServiceCode(const StockItem& item) {
  // Notes shorter than three characters simply compare unequal; lower-case letters match too.
  return UpperCase(item.notes.substr(0, 3)) == "SVC";
}
