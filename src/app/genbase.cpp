// The generated base. Records are made in order; each record's invoices take the next numbers,
// so that a group file holds the invoices of neighbouring records, as it does in a shop that
// has been filing for years. Half of the other records' invoices are paid in full, about a
// third of those in each of November and December 1994 and January 1995 (a little more in
// January: its month file is the big one); the batch account's invoices are all open.
#include "app/genbase.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "app/backtofolder.h"
#include "app/demo.h"
#include "console/files.h"
#include "console/format.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/invoice.h"
#include "receivables/store/monthfile.h"
#include "receivables/store/shares.h"
#include "stock/store/stockindex.h"
#include "stock/store/stockitem.h"

namespace {
const char* const kLast[] = {"SMITH",  "OKAFOR",   "NGUYEN", "GARCIA", "MURPHY",   "KOWALSKI",
                             "BROWN",  "PATEL",    "JOHANSEN", "RIVERA", "DUBOIS", "TANAKA",
                             "OBRIEN", "SCHMIDT",  "ROSSI",  "WILLIAMS", "CHEN",   "MARTIN",
                             "HUGHES", "ADEYEMI",  "LARSEN", "MORENO", "FISCHER",  "KIM"};
const char* const kFirst[] = {"JOHN", "MARIA", "DAVID", "ANNE", "LUIS",  "GRACE", "PETER",
                              "RUTH", "SAM",   "NORA",  "IVAN", "CLARE", "OMAR",  "JUNE"};
const char* const kStreets[] = {"OAK ST",  "MAIN ST",   "HARBOUR RD", "ELM AVE",
                                "MILL LN", "CHURCH ST", "PARK AVE",   "LAKE DR"};
const char* const kTowns[] = {"SPRINGFIELD,IL 62701", "SPRINGFIELD,IL 62704", "CHATHAM,IL 62629",
                              "ROCHESTER,IL 62563", "SHERMAN,IL 62684"};
const char* const kWords[] = {"BREAKER", "CONDUIT", "DIMMER", "FUSE",   "OUTLET", "BOX",
                              "PANEL",   "WIRE",    "TIMER",  "SWITCH", "LAMP",   "FAN"};

template <size_t N>
const char* Pick(const char* const (&list)[N], long n) {
  return list[static_cast<size_t>(n) % N];
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

CustomerRecord MakeCustomer(int n, const std::string& account) {
  CustomerRecord rec = BlankRecord();
  Field(rec, 1) = TwoDigits(n % 12 + 1) + "-" + TwoDigits(n % 28 + 1) + "-9" + std::to_string(n % 5);
  Field(rec, 2) = account;
  Field(rec, 3) = std::string(Pick(kLast, n * 7)) + "," + Pick(kFirst, n / 3) + " " +
                  std::to_string(n);
  Field(rec, 4) = n % 3 == 0 ? std::string(Pick(kWords, n)) + " SUPPLY CO" : "";
  Field(rec, 5) = std::to_string(10 + n % 900) + " " + Pick(kStreets, n);
  Field(rec, 6) = Pick(kTowns, n);
  Field(rec, 7) = "217-555-" + std::to_string(1000 + n % 9000);
  Field(rec, 8) = n % 3 == 0 ? "COMMERCIAL" : "RESIDENTIAL";
  Field(rec, 12) = "REGULAR CUSTOMER";
  Field(rec, 20) = ".06";
  return rec;
}

StockItem MakeStockItem(int n) {
  StockItem item;
  // Item numbers in no order in the file, so that the index sort has work to do.
  long code = (static_cast<long>(n) * 7919) % 1000003;
  item.itemNumber = std::string(Pick(kWords, n)).substr(0, 1) + std::to_string(100000 + code);
  item.description = std::string(Pick(kWords, n)) + " " + std::to_string(n % 97) + " PART";
  item.location = "AISLE " + std::to_string(n % 40 + 1);
  item.usageDate = "01-01-94";
  item.notes = n % 50 == 0 ? "SVC BILLED BY THE HOUR" : "";
  item.reorderPoint = static_cast<int16_t>(n % 20);
  item.onHand = static_cast<int16_t>((n * 13) % 60);
  item.unitCost = static_cast<float>(1 + n % 200) + 0.25f;
  item.unitPrice = item.unitCost * 2;
  return item;
}

// The sums, their texts and the slot of an invoice of record n, as a store leaves them.
void FileInvoiceInSlot(Invoice& inv, CustomerRecord& rec, int n) {
  SetInvoiceSumTexts(inv, Field(rec, 20));
  inv.recordText = std::to_string(n);
  inv.itemCountText = std::to_string(inv.itemCount);
  SetInvoiceSlot(rec, inv.slot,
                 {inv.numberText, inv.header[0], inv.totalText, inv.balanceDueText,
                  SlotSalesTax(Field(rec, 20), inv.sums.taxable)});
}

GenBaseSummary Fail(GenBaseSummary& r, const std::string& what) {
  r.ok = false;
  r.error = what;
  return r;
}
}  // namespace

GenBaseSummary MakeGeneratedBase(const std::string& folder, const GenBaseOptions& options) {
  namespace fs = std::filesystem;
  GenBaseSummary r;
  const int records = std::clamp(options.records, 1, 32767);
  const int stockCount = std::clamp(options.stockItems < 0 ? records : options.stockItems, 0,
                                    kStockCapacity);
  const int batchRecords = std::min(records, (std::max(options.batchInvoices, 0) + 3) / 4);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (fs::exists(fs::path(folder) / kRecordFile, ec))
    return Fail(r, folder + "/" + kRecordFile + ": a base is there already");
  const BackToFolder back;
  fs::current_path(folder, ec);
  if (ec) return Fail(r, folder + ": " + ec.message());
  std::string settingsError;
  if (!WriteDemoSettings(settingsError)) return Fail(r, settingsError);

  std::vector<StockItem> stock;
  std::string stockBytes;
  stockBytes.reserve(static_cast<size_t>(stockCount) * kStockRecordBytes);
  for (int i = 1; i <= stockCount; ++i) {
    stock.push_back(MakeStockItem(i));
    stockBytes += PackStockItem(stock.back());
  }
  if (!WriteAt(kStockFile, 0, stockBytes)) return Fail(r, std::string(kStockFile) + ": cannot be written");

  // The batch account's records, spread evenly over the file.
  const int stride = batchRecords > 0 ? records / batchRecords : 0;
  auto isBatch = [&](int n) { return stride > 0 && n % stride == 0 && n / stride <= batchRecords; };
  int batchLeft = options.batchInvoices;

  CustomerDb db;
  std::string recordBytes;
  recordBytes.reserve(static_cast<size_t>(records) * kRecordBytes);
  std::map<int32_t, std::string> groups;  // group number -> the file's bytes
  std::map<std::string, std::string> months;  // month file -> its entries
  std::map<std::string, int> monthCounts;
  const struct {
    const char* prefix;
    const char* year;
  } kPaidMonths[] = {{"01-", "-95"}, {"12-", "-94"}, {"11-", "-94"}};
  double batchBalance = 0;
  for (int n = 1; n <= records; ++n) {
    const bool batch = isBatch(n);
    CustomerRecord rec = MakeCustomer(n, batch ? options.batchAccount : std::to_string(100000 + n));
    int count = batch ? std::clamp(batchLeft, 0, 4) : (n % 4 == 0 ? 3 : n % 4 == 2 ? 1 : 2);
    if (batch) batchLeft -= count, ++r.batchRecords;
    for (int k = 0; k < count; ++k) {
      Invoice inv;
      if (NewInvoiceNumber(db.lastInvoice, inv) == 0) break;
      const int32_t number = inv.number;
      inv.numberText = std::to_string(number);
      inv.slot = static_cast<int16_t>(k + 1);
      inv.header[0] = TwoDigits(number % 6 + 6) + "-" + TwoDigits(number % 28 + 1) + "-94";
      inv.header[1] = TrimRight(Field(rec, 3)).substr(0, 29);
      inv.header[2] = TrimRight(Field(rec, 4));
      inv.header[3] = TrimRight(Field(rec, 5));
      inv.header[4] = TrimRight(Field(rec, 6)).substr(0, 27);
      const int lines = stockCount > 0 ? 1 + number % 3 : 0;
      for (int i = 0; i < lines; ++i) {
        const StockItem& item = stock[static_cast<size_t>((number * 7 + i * 13) % stockCount)];
        CodeItem& line = inv.items[static_cast<size_t>(i)];
        line.quantity = std::to_string(1 + (number + i) % 4);
        line.itemNumber = TrimRight(item.itemNumber);
        line.description = TrimRight(item.description);
        line.unitPrice = TrimLeft(SingleNumberText(item.unitPrice));
      }
      inv.itemCount = static_cast<int16_t>(lines);
      if (lines == 0) inv.header[5] = "25.00";
      FileInvoiceInSlot(inv, rec, n);
      const bool paid = !batch && number % 2 == 0;
      if (paid) {
        const auto& when = kPaidMonths[number % 100 == 0 ? 0 : (number / 2) % 3];
        Transaction& t = inv.transactions[0];
        t.type = "P";
        t.amount = TypedAmountText(PlainDecimalText(RoundToPlaces(inv.sums.total, 2)), false);
        t.date = std::string(when.prefix) + TwoDigits(number % 28 + 1) + when.year;
        t.method = "CHECK " + std::to_string(1000 + number % 9000);
        inv.transactionCount = 1;
        FileInvoiceInSlot(inv, rec, n);
        const InvoiceSums& s = inv.sums;
        LedgerShares sh = ComputeLedgerShares(NumberValue(t.amount), RoundToPlaces(s.total, 2),
                                              s.nonTaxable, s.salesTax, NumberValue(Field(rec, 20)));
        LedgerEntry e{t.date,          TrimRight(Field(rec, 2)), t.amount,
                      t.method,        inv.numberText,           std::to_string(n),
                      ShareText(sh.nonTaxable), ShareText(sh.taxable), ShareText(sh.tax)};
        const std::string file = MonthFileName(t.date);
        months[file] += LedgerEntryText(e);
        ++monthCounts[file];
        ++r.ledgerEntries;
      } else {
        ++r.openInvoices;
        if (batch) batchBalance += RoundToPlaces(inv.sums.balanceDue, 2);
      }
      groups[GroupNumber(number)] += InvoiceBlockText(inv);
      ++r.invoices;
      db.lastInvoice = number;
    }
    recordBytes += PackRecord(rec);
  }
  if (!WriteAt(kRecordFile, 0, recordBytes))
    return Fail(r, std::string(kRecordFile) + ": cannot be written");
  fs::create_directory(kInvoiceFolderName, ec);
  for (const auto& [group, bytes] : groups) {
    if (!WriteAt(GroupFilePath(group), 0, bytes))
      return Fail(r, GroupFilePath(group) + ": cannot be written");
  }
  for (const auto& [file, bytes] : months) {
    if (!WriteAt(file, 0, bytes)) return Fail(r, file + ": cannot be written");
  }
  SizeCustomerTables(db, records);
  db.top = static_cast<int16_t>(records);
  RebuildIndexFromRecords(db);
  if (!SaveTopRecord(db) || !SaveIndexFile(db))
    return Fail(r, "the counters or the name index cannot be written");

  r.ok = true;
  r.records = records;
  r.groupFiles = static_cast<int>(groups.size());
  r.stockItems = stockCount;
  r.batchBalance = RoundToPlaces(batchBalance, 2);
  r.monthFile = "0195.dat";
  r.month = "01/95";
  r.monthEntries = monthCounts[r.monthFile];
  return r;
}
