// quillon import stock: the items of a CSV with the stock export's header, checked whole
// before STOCK.DAT is written, then stored through the import's one write of the file.
#include <sys/stat.h>

#include <map>
#include <set>

#include "app/csvio.h"
#include "app/import_check.h"
#include "console/files.h"
#include "console/format.h"
#include "stock/store/stockindex.h"
#include "stock/store/stockitem.h"

namespace {
// The columns of the stock export, in its order.
enum StockColumn { kRecordCol, kItemCol, kDescriptionCol, kLocationCol, kUsageDateCol, kUsageQtyCol,
                   kNotesCol, kReorderCol, kPriceCol, kCostCol, kOnHandCol, kStockColumns };
const char* const kStockHeader[kStockColumns] = {
    "RECORD", "ITEM NUMBER", "DESCRIPTION", "LOCATION", "USAGE DATE", "USAGE QUANTITY",
    "NOTES", "REORDER POINT", "UNIT PRICE", "UNIT COST", "ON HAND"};
struct StockAlias {
  const char* names;  // "|"-separated
  StockColumn column;
};
const StockAlias kStockAliases[] = {
    {"Item|Item #|Item No|Code|SKU|Part Number", kItemCol},
    {"Desc|Name", kDescriptionCol},
    {"Bin|Shelf", kLocationCol},
    {"Reorder|Reorder Level", kReorderCol},
    {"Price|Sell Price", kPriceCol},
    {"Cost|Vendor Cost", kCostCol},
    {"Quantity|Qty|Qty On Hand|In Stock", kOnHandCol},
};

template <typename Visit>
void EachName(const char* names, Visit visit) {
  std::string all = names;
  for (size_t at = 0; at != std::string::npos;) {
    size_t bar = all.find('|', at);
    visit(all.substr(at, bar == std::string::npos ? bar : bar - at));
    at = bar == std::string::npos ? bar : bar + 1;
  }
}

std::map<std::string, int> StockColumnKeys() {
  std::map<std::string, int> byKey;
  for (int c = 0; c < kStockColumns; ++c) byKey[HeaderKey(kStockHeader[c])] = c;
  for (const StockAlias& a : kStockAliases)
    EachName(a.names, [&](const std::string& n) { byKey.emplace(HeaderKey(n), a.column); });
  return byKey;
}

const int kTextWidth[kStockColumns] = {0, kItemNumberWidth, kDescriptionWidth, kLocationWidth,
                                       kUsageDateWidth, 0, kNotesWidth, 0, 0, 0, 0};

// Sets the item's field of the column from the cell's value; false, with the problem added,
// when the field cannot hold it.
bool SetStockField(StockItem& item, int column, const CellPlace& at, ImportProblems& problems) {
  std::string text, why;
  if (!ToCp437Checked(at.value, text, why)) {
    problems.Add(PlaceText(at) + why);
    return false;
  }
  auto bad = [&](const std::string& what) {
    problems.Add(PlaceText(at) + what);
    return false;
  };
  const std::string t = Trim(text);
  long long whole = 0;
  double number = 0;
  switch (column) {
    case kUsageQtyCol: case kPriceCol: case kCostCol:
      if (t.empty()) number = 0;
      else if (!ParseDecimal(t, number) || number < -1e9 || number > 1e9)
        return bad("is not a number from -1000000000 to 1000000000");
      (column == kUsageQtyCol ? item.usageQty : column == kPriceCol ? item.unitPrice : item.unitCost) =
          static_cast<float>(number);
      return true;
    case kReorderCol: case kOnHandCol:
      if (t.empty()) whole = 0;
      else if (!ParseWhole(t, whole) || whole < -32768 || whole > 32767)
        return bad("is not a whole number from -32768 to 32767");
      (column == kReorderCol ? item.reorderPoint : item.onHand) = static_cast<int16_t>(whole);
      return true;
    case kUsageDateCol:
      if (!t.empty() && !ParseImportDate(t, text))
        return bad("is not a date: dates are mm-dd-yy or yyyy-mm-dd (1966 to 2065)");
      if (t.empty()) text.clear();
      break;
    case kItemCol:
      text = t;
      break;
    default:
      break;
  }
  if (column != kLocationCol) text = UpperCase(text);
  if (static_cast<int>(text.size()) > kTextWidth[column])
    return bad("is " + std::to_string(text.size()) + " characters, the field holds " +
               std::to_string(kTextWidth[column]));
  std::string& field = column == kItemCol          ? item.itemNumber
                       : column == kDescriptionCol ? item.description
                       : column == kLocationCol    ? item.location
                       : column == kUsageDateCol   ? item.usageDate
                                                   : item.notes;
  field = text;
  return true;
}

std::string Key(const std::string& itemNumber) { return UpperCase(TrimRight(itemNumber)); }

struct StockPlan {
  std::vector<ImportWrite> writes;
  int added = 0, updated = 0;
};

// What the rows are checked against and what they come to.
struct StockRows {
  std::string bytes;                  // STOCK.DAT
  int records = 0;                    // its whole records
  std::map<std::string, int> stored;  // item number: its record
  std::vector<int> deleted;           // the records of deleted items, in order
  CsvRow header;
  std::vector<int> columns;           // each column's StockColumn, -1 for one unknown
  std::set<int> seen;                 // the columns the file has
  std::map<std::string, int> lineOf;  // item number: its line in the file
  std::vector<std::pair<int, StockItem>> changed;  // stored record, its new item
  std::vector<StockItem> added;
};

StockItem StoredItem(const StockRows& s, int record) {
  return UnpackStockItem(s.bytes.substr(static_cast<size_t>(record - 1) * kStockRecordBytes, kStockRecordBytes));
}

// 1. The stored items: STOCK.DAT read (a missing one holds none), each item number's record
// and the deleted records.
bool ReadStoredItems(StockRows& s, ImportProblems& problems) {
  std::string reason;
  struct stat st{};
  if (::lstat(kStockFile, &st) == 0 &&
      !ReadWholeFile(kStockFile, s.bytes, static_cast<size_t>(kStockCapacity) * kStockRecordBytes, &reason)) {
    problems.Add(std::string(kStockFile) + " cannot be read: " + reason);
    return false;
  }
  s.records = static_cast<int>(s.bytes.size() / kStockRecordBytes);
  for (int r = 1; r <= s.records; ++r) {
    StockItem item = StoredItem(s, r);
    if (IsDeletedItemNumber(item.itemNumber))
      s.deleted.push_back(r);
    else
      s.stored.emplace(Key(item.itemNumber), r);
  }
  return true;
}

// 2. The header's columns: problems for names it does not know, for a column named twice and
// for a file without item numbers.
void ReadStockColumns(StockRows& s, ImportProblems& problems) {
  const std::map<std::string, int> byKey = StockColumnKeys();
  std::vector<std::string> unknown, twice;
  for (const std::string& h : s.header) {
    auto it = byKey.find(HeaderKey(h));
    if (it == byKey.end() || HeaderKey(h).empty()) {
      unknown.push_back(h);
      s.columns.push_back(-1);
      continue;
    }
    if (!s.seen.insert(it->second).second) twice.push_back(h);
    s.columns.push_back(it->second);
  }
  AddHeaderProblems(unknown, twice, problems);
  if (!s.seen.count(kItemCol)) problems.Add("line 1: no ITEM NUMBER column; every item needs its number");
}

// The stored item with the fields the file has columns for; every other field kept.
StockItem UpdatedItem(const StockRows& s, int record, const StockItem& item) {
  StockItem now = StoredItem(s, record);
  for (int c : s.seen) {
    switch (c) {
      case kDescriptionCol: now.description = item.description; break;
      case kLocationCol: now.location = item.location; break;
      case kUsageDateCol: now.usageDate = item.usageDate; break;
      case kUsageQtyCol: now.usageQty = item.usageQty; break;
      case kNotesCol: now.notes = item.notes; break;
      case kReorderCol: now.reorderPoint = item.reorderPoint; break;
      case kPriceCol: now.unitPrice = item.unitPrice; break;
      case kCostCol: now.unitCost = item.unitCost; break;
      case kOnHandCol: now.onHand = item.onHand; break;
      default: break;
    }
  }
  return now;
}

// 3. One row: a value for each column, each field that can hold its value, an item number
// that is not blank, not a deleted item's, not twice in the file, and not stored unless the
// import updates stored items.
void CheckStockRow(StockRows& s, const CsvRecord& row, bool update, ImportProblems& problems) {
  const std::string where = "line " + std::to_string(row.line) + ": ";
  if (!RowFitsHeader(row.line, row.values.size(), s.columns.size(), problems)) return;
  StockItem item;
  bool good = true, anything = false;
  size_t itemColumn = 0;
  for (size_t i = 0; i < s.columns.size(); ++i) {
    if (s.columns[i] == kRecordCol) continue;
    if (s.columns[i] == kItemCol) itemColumn = i;
    anything = anything || !Trim(row.values[i]).empty();
    CellPlace at{row.line, static_cast<int>(i + 1), s.header[i], row.values[i]};
    good = SetStockField(item, s.columns[i], at, problems) && good;
  }
  if (!good) return;
  if (!anything) return problems.Add(where + "the row holds no item");
  const std::string key = Key(item.itemNumber);
  CellPlace at{row.line, static_cast<int>(itemColumn + 1), s.header[itemColumn], row.values[itemColumn]};
  if (key.empty()) return problems.Add(PlaceText(at) + "is blank; every item needs its number");
  if (IsDeletedItemNumber(key)) return problems.Add(PlaceText(at) + "marks a deleted item; it cannot be an item number");
  if (auto l = s.lineOf.find(key); l != s.lineOf.end())
    return problems.Add(PlaceText(at) + "is also the item number of line " + std::to_string(l->second));
  s.lineOf[key] = row.line;
  auto stored = s.stored.find(key);
  if (stored == s.stored.end()) return s.added.push_back(item);
  if (!update)
    return problems.Add(PlaceText(at) + "is stored already, as record " + std::to_string(stored->second) +
                        " (--update replaces that item's fields)");
  s.changed.push_back({stored->second, UpdatedItem(s, stored->second, item)});
}

// 5. The writes: the updated items in their records; new items in the records of deleted ones
// first, as stock maintenance adds them, the rest after the last whole record (a partial
// record at the end is written over).
void PlanStockWrites(const StockRows& s, StockPlan& plan) {
  for (const auto& [record, item] : s.changed)
    plan.writes.push_back({static_cast<int64_t>(record - 1) * kStockRecordBytes, PackStockItem(item)});
  std::string tail;
  for (size_t k = 0; k < s.added.size(); ++k) {
    if (k < s.deleted.size())
      plan.writes.push_back({static_cast<int64_t>(s.deleted[k] - 1) * kStockRecordBytes, PackStockItem(s.added[k])});
    else
      tail += PackStockItem(s.added[k]);
  }
  if (!tail.empty()) plan.writes.push_back({static_cast<int64_t>(s.records) * kStockRecordBytes, tail});
  plan.added = static_cast<int>(s.added.size());
  plan.updated = static_cast<int>(s.changed.size());
}

StockPlan PlanStockImport(const std::string& csvText, bool update, ImportProblems& problems) {
  // 1. The stored items; 2. the file and its header; 3. each row; 4. the stock file's
  // capacity; 5. the writes.
  StockPlan plan;
  StockRows s;
  if (!ReadStoredItems(s, problems)) return plan;
  if (!CheckUtf8(csvText, problems)) return plan;
  CsvParse parsed = ParseImportCsv(csvText, problems);
  if (parsed.rows.empty()) return plan;
  s.header = parsed.rows[0].values;
  ReadStockColumns(s, problems);
  if (!problems.empty()) return plan;
  for (size_t r = 1; r < parsed.rows.size(); ++r) CheckStockRow(s, parsed.rows[r], update, problems);
  const long deleted = static_cast<long>(s.deleted.size());
  const long after = s.records + std::max<long>(0, static_cast<long>(s.added.size()) - deleted);
  if (after > kStockCapacity)
    problems.Add("the stock file holds at most " + std::to_string(kStockCapacity) + " items; " +
                 std::to_string(s.records - deleted) + " are stored and the file adds " + std::to_string(s.added.size()));
  if (!problems.empty()) return plan;
  PlanStockWrites(s, plan);
  return plan;
}
}  // namespace

std::vector<std::pair<std::string, std::string>> StockHeaderAliases() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const StockAlias& a : kStockAliases) {
    std::string names;
    EachName(a.names, [&](const std::string& n) { names += (names.empty() ? "" : ", ") + n; });
    out.push_back({names, kStockHeader[a.column]});
  }
  return out;
}

ImportReport ImportStockCsv(const std::string& csvText, bool checkOnly, bool update) {
  ImportReport report;
  ImportProblems problems;
  StockPlan plan = PlanStockImport(csvText, update, problems);
  if (!problems.empty()) {
    report.errors = problems.Lines();
    return report;
  }
  report.imported = plan.added;
  report.updated = plan.updated;
  std::string reason;
  if (!checkOnly && !plan.writes.empty() && !StoreImportWrites(kStockFile, plan.writes, reason)) {
    report.errors.push_back(std::string(kStockFile) + ": " + reason);
    return report;
  }
  report.ok = true;
  return report;
}
