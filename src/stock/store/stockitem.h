// One item of the stock file STOCK.DAT: a stock item (goods with a quantity on hand, a reorder
// point, a price and a cost) or a service code (notes beginning "SVC"). On disk each item is one
// 111-byte record, fields laid end to end, little-endian:
//
//   offset size  field
//        0   14  item number (text)            61   38  notes (text)
//       14   25  description (text)            99    2  reorder point (16-bit signed)
//       39   10  location (text)              101    4  unit price (IEEE single)
//       49    8  usage start date (text)      105    4  unit vendor cost (IEEE single)
//       57    4  usage quantity (IEEE single) 109    2  quantity on hand (16-bit signed)
//
// Texts are left-justified and blank-padded or cut to their width. There is no header and no
// terminator; record n starts at byte (n - 1) x 111.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

constexpr int kStockRecordBytes = 111;
constexpr int kItemNumberWidth = 14;
constexpr int kDescriptionWidth = 25;
constexpr int kLocationWidth = 10;
constexpr int kUsageDateWidth = 8;
constexpr int kNotesWidth = 38;

// The item number of a deleted item, before its blank padding. It sorts behind every item
// number made of digits, capital letters and the common punctuation.
extern const char* const kDeletedItemNumber;  // "Z~"

struct StockItem {
  std::string itemNumber;   // each text at its full width once read from disk
  std::string description;
  std::string location;
  std::string usageDate;    // the day from which the usage quantity counts
  float usageQty = 0;       // quantity taken by invoices since the usage date
  std::string notes;
  int16_t reorderPoint = 0;
  float unitPrice = 0;
  float unitCost = 0;
  int16_t onHand = 0;
};

// The 111 bytes of an item.
std::string PackStockItem(const StockItem& item);
// The item held by a record's bytes, texts at their full widths exactly as stored. Bytes
// missing at the end read as blanks in the texts and zeros in the numbers.
StockItem UnpackStockItem(const std::string& bytes);
// The same into an item whose texts are reused (no new text is made when they have room).
void UnpackStockItemInto(std::string_view bytes, StockItem& item);

// One whole record seen where its bytes stand, for the lists that go through every item and
// keep none: the texts are views of the bytes (at full width), the numbers decoded from them.
struct StockRecordView {
  std::string_view itemNumber, description, location, usageDate, notes;
  float usageQty = 0;
  int16_t reorderPoint = 0;
  float unitPrice = 0;
  float unitCost = 0;
  int16_t onHand = 0;
  bool deleted = false;  // the item number is the deleted item's
  bool service = false;  // a service code (IsServiceNotes of the notes)
};
// The record of the first kStockRecordBytes bytes at record (which must hold them all).
inline StockRecordView ViewStockRecord(const char* record);

// A deleted item: item number "Z~", the other texts blank, the numbers 0 (texts at full width).
StockItem DeletedStockItem();
// True when the item number, trailing blanks removed, is "Z~".
bool IsDeletedItemNumber(std::string_view itemNumber);
// True when the notes, in upper case, begin with "SVC": a service code rather than goods.
inline bool IsServiceNotes(std::string_view notes) {
  auto upper = [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; };
  return notes.size() >= 3 && upper(notes[0]) == 'S' && upper(notes[1]) == 'V' &&
         upper(notes[2]) == 'C';
}
inline bool IsServiceCode(const StockItem& item) { return IsServiceNotes(item.notes); }

// Where the fields stand in a record (see the table at the top).
namespace stock_record {
constexpr int kDescriptionAt = 14, kLocationAt = 39, kUsageDateAt = 49, kUsageQtyAt = 57,
              kNotesAt = 61, kReorderAt = 99, kPriceAt = 101, kCostAt = 105, kOnHandAt = 109;
static_assert(kOnHandAt + 2 == kStockRecordBytes, "the fields fill the record exactly");

// The little-endian numbers at p, each in one load.
inline uint32_t LittleEndian32At(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}
inline float SingleAt(const char* p) {
  const uint32_t u = LittleEndian32At(p);
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}
inline int16_t Int16At(const char* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap16(v);
  return static_cast<int16_t>(v);
}
// The deleted item's number at full width.
inline constexpr char kDeletedAtFullWidth[kItemNumberWidth + 1] = "Z~            ";
}  // namespace stock_record

// In the header so that a list going through every record sees each field read in place.
[[gnu::always_inline]] inline StockRecordView ViewStockRecord(const char* record) {
  using namespace stock_record;
  StockRecordView v;
  v.itemNumber = std::string_view(record, kItemNumberWidth);
  v.description = std::string_view(record + kDescriptionAt, kDescriptionWidth);
  v.location = std::string_view(record + kLocationAt, kLocationWidth);
  v.usageDate = std::string_view(record + kUsageDateAt, kUsageDateWidth);
  v.usageQty = SingleAt(record + kUsageQtyAt);
  v.notes = std::string_view(record + kNotesAt, kNotesWidth);
  v.reorderPoint = Int16At(record + kReorderAt);
  v.unitPrice = SingleAt(record + kPriceAt);
  v.unitCost = SingleAt(record + kCostAt);
  v.onHand = Int16At(record + kOnHandAt);
  v.deleted = std::memcmp(record, kDeletedAtFullWidth, kItemNumberWidth) == 0;
  v.service = IsServiceNotes(v.notes);
  return v;
}
