// The generated base. Records are made in order; each record's invoices take the next numbers,
// so that a group file holds the invoices of neighbouring records, as it does in a shop that
// has been filing for years. Half of the other records' invoices are paid in full, about a
// third of those in each of November and December 1994 and January 1995 (a little more in
// January: its month file is the big one); the batch account's invoices are all open.
#include "app/genbase.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>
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

namespace {
// The files of the base as they are made, and the summary of what went into them.
struct GenBaseRun {
  GenBaseSummary summary;
  std::vector<StockItem> stock;
  CustomerDb db;
  std::string recordBytes;
  std::map<int32_t, std::string> groups;      // group number -> the file's bytes
  std::map<std::string, std::string> months;  // month file -> its entries
  std::map<std::string, int> monthCounts;
  double batchBalance = 0;
};

// The stock file of `count` items, kept in the run for the invoices to draw on.
bool WriteGeneratedStock(GenBaseRun& run, int count) {
  std::string stockBytes;
  stockBytes.reserve(static_cast<size_t>(count) * kStockRecordBytes);
  for (int i = 1; i <= count; ++i) {
    run.stock.push_back(MakeStockItem(i));
    stockBytes += PackStockItem(run.stock.back());
  }
  return WriteAt(kStockFile, 0, stockBytes);
}

// The header and lines of invoice `number` in slot k + 1 of the record.
void FillGeneratedInvoice(Invoice& inv, int k, const CustomerRecord& rec,
                          const std::vector<StockItem>& stock) {
  const int32_t number = inv.number;
  const int stockCount = static_cast<int>(stock.size());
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
}

// The invoice paid in full in one of the three months, and its month-file entry.
void PayGeneratedInvoice(GenBaseRun& run, Invoice& inv, CustomerRecord& rec, int n) {
  static const struct {
    const char* prefix;
    const char* year;
  } kPaidMonths[] = {{"01-", "-95"}, {"12-", "-94"}, {"11-", "-94"}};
  const int32_t number = inv.number;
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
  run.months[file] += LedgerEntryText(e);
  ++run.monthCounts[file];
  ++run.summary.ledgerEntries;
}

// Record n's `count` invoices, each filed in its group, paid or left open; then the record.
void AddGeneratedRecord(GenBaseRun& run, int n, CustomerRecord rec, int count, bool batch) {
  for (int k = 0; k < count; ++k) {
    Invoice inv;
    if (NewInvoiceNumber(run.db.lastInvoice, inv) == 0) break;
    FillGeneratedInvoice(inv, k, rec, run.stock);
    FileInvoiceInSlot(inv, rec, n);
    const bool paid = !batch && inv.number % 2 == 0;
    if (paid) {
      PayGeneratedInvoice(run, inv, rec, n);
    } else {
      ++run.summary.openInvoices;
      if (batch) run.batchBalance += RoundToPlaces(inv.sums.balanceDue, 2);
    }
    run.groups[GroupNumber(inv.number)] += InvoiceBlockText(inv);
    ++run.summary.invoices;
    run.db.lastInvoice = inv.number;
  }
  run.recordBytes += PackRecord(rec);
}

// The records, the group files and the month files. False, with the summary's error, when
// one cannot be written.
bool WriteGeneratedFiles(GenBaseRun& run) {
  std::error_code ec;
  if (!WriteAt(kRecordFile, 0, run.recordBytes))
    return Fail(run.summary, std::string(kRecordFile) + ": cannot be written"), false;
  std::filesystem::create_directory(kInvoiceFolderName, ec);
  for (const auto& [group, bytes] : run.groups) {
    if (!WriteAt(GroupFilePath(group), 0, bytes))
      return Fail(run.summary, GroupFilePath(group) + ": cannot be written"), false;
  }
  for (const auto& [file, bytes] : run.months) {
    if (!WriteAt(file, 0, bytes)) return Fail(run.summary, file + ": cannot be written"), false;
  }
  return true;
}
}  // namespace

// 1. the folder, entered, and the settings files; 2. the stock file; 3. the records with
// their invoices, the batch account's spread evenly over the file; 4. the records, group and
// month files written; 5. the counters and the name index; 6. the summary.
GenBaseSummary MakeGeneratedBase(const std::string& folder, const GenBaseOptions& options) {
  namespace fs = std::filesystem;
  GenBaseRun run;
  GenBaseSummary& r = run.summary;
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

  if (!WriteGeneratedStock(run, stockCount))
    return Fail(r, std::string(kStockFile) + ": cannot be written");

  const int stride = batchRecords > 0 ? records / batchRecords : 0;
  auto isBatch = [&](int n) { return stride > 0 && n % stride == 0 && n / stride <= batchRecords; };
  int batchLeft = options.batchInvoices;
  run.recordBytes.reserve(static_cast<size_t>(records) * kRecordBytes);
  for (int n = 1; n <= records; ++n) {
    const bool batch = isBatch(n);
    CustomerRecord rec = MakeCustomer(n, batch ? options.batchAccount : std::to_string(100000 + n));
    int count = batch ? std::clamp(batchLeft, 0, 4) : (n % 4 == 0 ? 3 : n % 4 == 2 ? 1 : 2);
    if (batch) batchLeft -= count, ++r.batchRecords;
    AddGeneratedRecord(run, n, std::move(rec), count, batch);
  }
  if (!WriteGeneratedFiles(run)) return r;

  CustomerDb& db = run.db;
  SizeCustomerTables(db, records);
  db.top = static_cast<int16_t>(records);
  RebuildIndexFromRecords(db);
  if (!SaveTopRecord(db) || !SaveIndexFile(db))
    return Fail(r, "the counters or the name index cannot be written");

  r.ok = true;
  r.records = records;
  r.groupFiles = static_cast<int>(run.groups.size());
  r.stockItems = stockCount;
  r.batchBalance = RoundToPlaces(run.batchBalance, 2);
  r.monthFile = "0195.dat";
  r.month = "01/95";
  r.monthEntries = run.monthCounts[r.monthFile];
  return r;
}
