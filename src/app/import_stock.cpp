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

StockPlan PlanStockImport(const std::string& csvText, bool update, ImportProblems& problems) {
  StockPlan plan;
  std::string bytes, reason;
  struct stat st{};
  if (::lstat(kStockFile, &st) == 0 &&
      !ReadWholeFile(kStockFile, bytes, static_cast<size_t>(kStockCapacity) * kStockRecordBytes, &reason)) {
    problems.Add(std::string(kStockFile) + " cannot be read: " + reason);
    return plan;
  }
  const int records = static_cast<int>(bytes.size() / kStockRecordBytes);
  std::map<std::string, int> stored;  // item number: its record
  std::vector<int> deleted;
  for (int r = 1; r <= records; ++r) {
    StockItem item = UnpackStockItem(bytes.substr(static_cast<size_t>(r - 1) * kStockRecordBytes, kStockRecordBytes));
    if (IsDeletedItemNumber(item.itemNumber))
      deleted.push_back(r);
    else
      stored.emplace(Key(item.itemNumber), r);
  }
  if (!CheckUtf8(csvText, problems)) return plan;
  CsvParse parsed = ParseImportCsv(csvText, problems);
  if (parsed.rows.empty()) return plan;
  const CsvRow& header = parsed.rows[0].values;
  const std::map<std::string, int> byKey = StockColumnKeys();
  std::vector<int> columns;
  std::vector<std::string> unknown, twice;
  std::set<int> seen;
  for (const std::string& h : header) {
    auto it = byKey.find(HeaderKey(h));
    if (it == byKey.end() || HeaderKey(h).empty()) {
      unknown.push_back(h);
      columns.push_back(-1);
      continue;
    }
    if (!seen.insert(it->second).second) twice.push_back(h);
    columns.push_back(it->second);
  }
  AddHeaderProblems(unknown, twice, problems);
  if (!seen.count(kItemCol)) problems.Add("line 1: no ITEM NUMBER column; every item needs its number");
  if (!problems.empty()) return plan;

  std::map<std::string, int> lineOf;  // item number: its line in the file
  std::vector<std::pair<int, StockItem>> changed;  // stored record, its new item
  std::vector<StockItem> added;
  for (size_t r = 1; r < parsed.rows.size(); ++r) {
    const CsvRecord& row = parsed.rows[r];
    const std::string where = "line " + std::to_string(row.line) + ": ";
    if (!RowFitsHeader(row.line, row.values.size(), columns.size(), problems)) continue;
    StockItem item;
    bool good = true, anything = false;
    size_t itemColumn = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (columns[i] == kRecordCol) continue;
      if (columns[i] == kItemCol) itemColumn = i;
      anything = anything || !Trim(row.values[i]).empty();
      CellPlace at{row.line, static_cast<int>(i + 1), header[i], row.values[i]};
      good = SetStockField(item, columns[i], at, problems) && good;
    }
    if (!good) continue;
    if (!anything) {
      problems.Add(where + "the row holds no item");
      continue;
    }
    const std::string key = Key(item.itemNumber);
    CellPlace at{row.line, static_cast<int>(itemColumn + 1), header[itemColumn], row.values[itemColumn]};
    if (key.empty()) {
      problems.Add(PlaceText(at) + "is blank; every item needs its number");
      continue;
    }
    if (IsDeletedItemNumber(key)) {
      problems.Add(PlaceText(at) + "marks a deleted item; it cannot be an item number");
      continue;
    }
    if (auto l = lineOf.find(key); l != lineOf.end()) {
      problems.Add(PlaceText(at) + "is also the item number of line " + std::to_string(l->second));
      continue;
    }
    lineOf[key] = row.line;
    auto s = stored.find(key);
    if (s == stored.end()) {
      added.push_back(item);
      continue;
    }
    if (!update) {
      problems.Add(PlaceText(at) + "is stored already, as record " + std::to_string(s->second) +
                   " (--update replaces that item's fields)");
      continue;
    }
    // The stored item keeps every field the file has no column for.
    StockItem now = UnpackStockItem(bytes.substr(static_cast<size_t>(s->second - 1) * kStockRecordBytes,
                                                 kStockRecordBytes));
    for (int c : seen) {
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
    changed.push_back({s->second, now});
  }
  const long after = records + std::max<long>(0, static_cast<long>(added.size()) - static_cast<long>(deleted.size()));
  if (after > kStockCapacity)
    problems.Add("the stock file holds at most " + std::to_string(kStockCapacity) + " items; " +
                 std::to_string(records - static_cast<long>(deleted.size())) + " are stored and the file adds " +
                 std::to_string(added.size()));
  if (!problems.empty()) return plan;
  for (const auto& [record, item] : changed)
    plan.writes.push_back({static_cast<int64_t>(record - 1) * kStockRecordBytes, PackStockItem(item)});
  // New items take the records of deleted ones first, as stock maintenance adds them; the rest
  // go after the last whole record (a partial record at the end is written over).
  std::string tail;
  for (size_t k = 0; k < added.size(); ++k) {
    if (k < deleted.size())
      plan.writes.push_back({static_cast<int64_t>(deleted[k] - 1) * kStockRecordBytes, PackStockItem(added[k])});
    else
      tail += PackStockItem(added[k]);
  }
  if (!tail.empty()) plan.writes.push_back({static_cast<int64_t>(records) * kStockRecordBytes, tail});
  plan.added = static_cast<int>(added.size());
  plan.updated = static_cast<int>(changed.size());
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
