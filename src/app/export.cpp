// quillon export: CSV of the customers, invoices, stock and ledger, read from the data files.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/csvio.h"
#include "app/csvio_text.h"
#include "app/export_ledger.h"
#include "console/csv.h"
#include "console/files.h"
#include "console/format.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "customers/store/recordscan.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/groupfile_views.h"
#include "invoicing/store/invoice.h"
#include "receivables/store/monthfile.h"
#include "receivables/store/monthfile_views.h"
#include "stock/store/stockindex.h"
#include "stock/store/stockitem.h"

namespace {
// The names of the twenty customer fields in the CSV (the built-in headings, trimmed).
const char* const kCustomerColumns[20] = {
    "DATE",         "ACCOUNT #",  "NAME/Last,1st", "COMPANY NAME", "ADDRESS",
    "CITY,ST,ZIP",  "TELEPHONE/s", "TRANS.TYPE",   "DEPT.CODES",   "MANUF/TYPE",
    "ID#/PO#/s",    "PROBLEM",    "EST.AMT.",      "EST.STATUS",   "PROPOSED",
    "ACTION",       "TRANS.STATUS", "REMARKS",     "TAX EXEMPT #", "TAX RATE"};
const char* const kSlotColumns[5] = {"INVOICE", "DATE", "TOTAL", "BALANCE DUE", "SALES TAX"};

// The field numbers of the five slot columns of slot s (0-3): number, date, total, balance due,
// sales tax.
int SlotField(int s, int column) { return column < 4 ? 21 + s * 4 + column : 37 + s; }

// A stored date as the CSV gives it.
std::string CsvDate(std::string_view stored, bool isoDates) {
  std::string text = CsvText(stored);
  return isoDates ? IsoDateText(text) : text;
}
}  // namespace

bool WriteOutput(const std::string& csv, const std::string& outPath) {
  if (outPath.empty() || outPath == "-") {
    bool ok = std::fwrite(csv.data(), 1, csv.size(), stdout) == csv.size();
    return std::fflush(stdout) == 0 && ok;
  }
  return WriteNamedFile(outPath, csv);
}

namespace {
// The export's CSV into the file at outPath, replacing it whole: written to a temporary beside
// it that then takes the name, so that no reader ever finds half a file and a failed write
// leaves the file as it was. Standard output, a FIFO or a device take the bytes as WriteOutput
// gives them. The file is not synced to the disk as the data files are: it is made again from
// them at any time, and they are left as they were.
bool WriteExportOutput(const std::string& csv, const std::string& outPath) {
  struct stat st{};
  if (outPath.empty() || outPath == "-" ||
      (::lstat(outPath.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))))
    return WriteOutput(csv, outPath);
  return WriteFileUnsynced(outPath, csv);
}
}  // namespace

bool IsDataFileName(const std::string& path) {
  std::string base = path.substr(path.find_last_of('/') + 1);
  std::string lower;
  for (char ch : base) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const char* ext : {".dta", ".dat", ".act", ".pad", ".hlp", ".bsv"})
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ext) == 0) return true;
  return false;
}

// Gives 41 names: RECORD, the 20 fields, and 5 columns for each of 4 slots. CustomersCsv fills its
// rows in the same order, so the two have to change together.
std::vector<std::string> CustomerCsvHeader() {
  std::vector<std::string> h = {"RECORD"};
  for (const char* name : kCustomerColumns) h.push_back(name);
  for (int s = 0; s < 4; ++s)
    for (const char* col : kSlotColumns)
      h.push_back(std::string("SLOT ") + static_cast<char>('A' + s) + " " + col);
  return h;
}

bool CustomersCsv(std::string& csv, std::string& error, bool isoDates) {
  CustomerDb db;
  // Without its counters file the records in the file are what there is.
  int top = ReadTopRecord(db) ? db.top : std::min(WholeRecordsInFile(), kMaxRecords);
  csv = CsvRowText(CustomerCsvHeader());
  if (top == 0) return true;
  ScanResult r = WalkRecords(1, top, [&](const ScannedRecord& rec) {
    if (!rec.inFile || IsVacantRecordBytes(std::string(rec.bytes))) return true;
    CsvRow row = {std::to_string(rec.number)};
    for (int f = 1; f <= 20; ++f)
      row.push_back(f == 1 ? CsvDate(RawField(rec.bytes, f), isoDates) : CsvText(RawField(rec.bytes, f)));
    for (int s = 0; s < 4; ++s)
      for (int col = 0; col < 5; ++col)
        row.push_back(col == 1 ? CsvDate(RawField(rec.bytes, SlotField(s, col)), isoDates)
                               : CsvText(RawField(rec.bytes, SlotField(s, col))));
    csv += CsvRowText(row);
    return true;
  });
  if (!r.ok) error = r.error;
  return r.ok;
}

bool LedgerCsv(const std::string& month, std::string& csv, std::string& error, bool isoDates) {
  csv = CsvRowText({"MONTH", "DATE", "ACCOUNT #", "AMOUNT", "METHOD OR REASON", "INVOICE",
                    "RECORD", "NON-TAXABLE", "TAXABLE", "SALES TAX"});
  std::vector<std::string> files;
  if (month.empty()) {
    files = MonthFilesInOrder();
  } else {
    files.push_back(month);
  }
  // A month's rows take about as many bytes as its entries do in the file; the room for the
  // largest file's bytes is made once, for each file in turn.
  int64_t total = 0, largest = 0;
  for (const std::string& name : files) {
    const int64_t size = std::max<int64_t>(FileSize(name), 0);
    total += size;
    largest = std::max(largest, size);
  }
  csv.reserve(csv.size() + static_cast<size_t>(total + total / 8));
  std::string bytes, label;
  bytes.reserve(static_cast<size_t>(std::min<int64_t>(largest, kWholeFileLimit)) + 1);
  CsvOut out(csv);
  for (const std::string& name : files) {
    if (!ReadWholeFile(name, bytes)) {
      error = name + ": cannot be read";
      return false;
    }
    label.clear();
    AppendCsvValue(label, MonthLabel(name));
    AddLedgerRows(out, label, bytes, isoDates);
  }
  return true;
}

bool StockCsv(std::string& csv, std::string& error, bool isoDates) {
  csv = CsvRowText({"RECORD", "ITEM NUMBER", "DESCRIPTION", "LOCATION", "USAGE DATE",
                    "USAGE QUANTITY", "NOTES", "REORDER POINT", "UNIT PRICE", "UNIT COST",
                    "ON HAND"});
  std::string bytes;
  if (!FileExists(kStockFile)) return true;
  if (!ReadWholeFile(kStockFile, bytes)) {
    error = std::string(kStockFile) + ": cannot be read";
    return false;
  }
  int records = static_cast<int>(std::min<size_t>(bytes.size() / kStockRecordBytes, kStockCapacity));
  for (int r = 1; r <= records; ++r) {
    StockItem item = UnpackStockItem(bytes.substr(static_cast<size_t>(r - 1) * kStockRecordBytes,
                                                  kStockRecordBytes));
    if (IsDeletedItemNumber(item.itemNumber)) continue;
    csv += CsvRowText({std::to_string(r), CsvText(item.itemNumber), CsvText(item.description),
                       CsvText(item.location), CsvDate(item.usageDate, isoDates),
                       TrimLeft(SingleNumberText(item.usageQty)), CsvText(item.notes),
                       std::to_string(item.reorderPoint), PlainDecimalText(item.unitPrice),
                       PlainDecimalText(item.unitCost), std::to_string(item.onHand)});
  }
  return true;
}

namespace {
// The customers' account numbers as CSV values, by record number.
struct AccountValues {
  std::string text;            // the values one after another
  std::vector<uint32_t> ends;  // where the value of record n ends: ends[n - 1]
  // The value of record n; none for a record the file does not hold whole.
  std::string_view Of(long n) const {
    if (n < 1 || n > static_cast<long>(ends.size())) return {};
    const size_t from = n == 1 ? 0 : ends[static_cast<size_t>(n - 2)];
    return std::string_view(text).substr(from, ends[static_cast<size_t>(n - 1)] - from);
  }
};

// Field 2 of every record held whole in record.dta (up to the last record number), read a
// megabyte at a time. None at all when the file cannot be read: the invoices then show no
// account numbers.
void ReadAccountValues(AccountValues& accounts) {
  constexpr size_t kRecordsARead = 1365;
  accounts = AccountValues{};
  std::string chunk;
  bool read = true;
  {
    CsvOut values(accounts.text);
    int64_t offset = 0;
    while (read && accounts.ends.size() < static_cast<size_t>(kMaxRecords)) {
      const size_t records = std::min(kRecordsARead, static_cast<size_t>(kMaxRecords) - accounts.ends.size());
      read = ReadAt(kRecordFile, offset, records * kRecordBytes, chunk);
      const size_t whole = read ? chunk.size() / kRecordBytes : 0;
      if (whole == 0) break;
      for (size_t r = 0; r < whole; ++r) {
        const std::string_view field = RawField(std::string_view(chunk).substr(r * kRecordBytes, kRecordBytes), 2);
        values.Wrote(PutCsvText(values.Room(CsvValueBound(field.size())), field));
        accounts.ends.push_back(static_cast<uint32_t>(values.size()));
      }
      offset += static_cast<int64_t>(whole * kRecordBytes);
    }
  }
  if (!read) accounts = AccountValues{};
}

// Where one invoice's rows are in a text, and its number.
struct InvoiceSpan {
  long number = 0;
  size_t from = 0, to = 0;
};

// A short text written in place, its bytes kept from one to the next.
struct HeldText {
  std::string bytes;
  size_t size = 0;
  char* Room(size_t bound) {
    if (bytes.size() < bound) bytes.resize(bound);
    return bytes.data();
  }
  void Wrote(const char* end) { size = static_cast<size_t>(end - bytes.data()); }
  std::string_view view() const { return std::string_view(bytes.data(), size); }
};

// What the invoices CSV is made with, kept from group file to group file so that their
// buffers are made once.
struct InvoiceCsvWork {
  InvoiceCsvWork(std::string& out, bool iso) : csv(out), isoDates(iso), headerEnd(out.size()) {}
  std::string& csv;
  bool isoDates;
  size_t headerEnd;                     // the header row ends there
  AccountValues accounts;
  std::string bytes;                    // the group file being read
  std::vector<std::string_view> items;  // its items
  std::vector<std::pair<std::string_view, size_t>> firstBlock;  // of each start marker
  InvoiceBlockView inv;                 // the invoice being written
  HeldText head, tail;                  // the values each of its rows begins and ends with
  std::string fileText;                 // the rows of the file's invoices, as read
  CsvOut fileOut{fileText};             // writing them
  std::vector<InvoiceSpan> fileSpans;   // each invoice's rows in fileText
  std::vector<InvoiceSpan> spans;       // each invoice's rows in csv
  bool inOrder = true;                  // spans are in the order of their numbers
};

bool IsBlankText(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }
bool HasNonTaxMark(std::string_view s) { return s.find('*') != std::string_view::npos; }

// The six values every row of the invoice begins with, each followed by its comma: number,
// date, record, the customer's account number (from the record the invoice is filed under),
// name and company name.
void SetInvoiceHead(InvoiceCsvWork& w) {
  const InvoiceBlockView& inv = w.inv;
  const std::string_view account = w.accounts.Of(RoundToInteger(BlockNumberValue(inv.recordText)));
  size_t bound = 0;
  for (std::string_view v : {inv.numberText, inv.header[0], inv.recordText, account, inv.header[1], inv.header[2]})
    bound += CsvValueBound(v.size()) + 1;
  char* p = PutCsvValue(w.head.Room(bound), inv.numberText);
  *p++ = ',';
  p = PutCsvDate(p, inv.header[0], true, w.isoDates);
  *p++ = ',';
  p = PutCsvTrimmed(p, inv.recordText, true);
  *p++ = ',';
  p = CsvOut::Put(p, account);
  *p++ = ',';
  p = PutCsvText(p, inv.header[1], true);
  *p++ = ',';
  p = PutCsvText(p, inv.header[2], true);
  *p++ = ',';
  w.head.Wrote(p);
}

// The five values every row ends with, each after its comma, and the row's end: sub-total,
// sales tax, total, amount paid and the balance due, which follows from the total and the
// amount paid that the file keeps.
void SetInvoiceTail(InvoiceCsvWork& w) {
  const InvoiceBlockView& inv = w.inv;
  char* p = w.tail.Room(5 * CsvValueBound(0) + 8);
  for (std::string_view amount : {inv.subtotalText, inv.salesTaxText, inv.totalText, inv.amountPaidText}) {
    *p++ = ',';
    p = PutCsvAmount(p, amount);
  }
  *p++ = ',';
  const std::string balance = PlainDecimalText(
      RoundToPlaces(RoundToPlaces(BlockNumberValue(inv.totalText), 2) - BlockNumberValue(inv.amountPaidText), 2));
  p = CsvOut::Put(p, balance);
  *p++ = '\r';
  *p++ = '\n';
  w.tail.Wrote(p);
}

// One row of the invoice: its six values, the kind of line, quantity, item number,
// description, unit price and amount (the last four as written by the caller between the
// commas it is given), whether it is taxable, and its five closing values.
class InvoiceRow {
 public:
  InvoiceRow(InvoiceCsvWork& w, std::string_view kind, size_t bound) : w_(w) {
    p_ = w.fileOut.Room(w.head.size + kind.size() + bound + w.tail.size + 16);
    Put(w.head.view());
    Put(kind);
    *p_++ = ',';
  }
  char*& At() { return p_; }
  void Put(std::string_view s) {
    p_ = CsvOut::Put(p_, s);
  }
  void End(bool taxable) {
    Put(taxable ? ",yes" : ",no");
    Put(w_.tail.view());
    w_.fileOut.Wrote(p_);
  }

 private:
  InvoiceCsvWork& w_;
  char* p_;
};

// The row of a code item in use.
void AddCodeItemRow(InvoiceCsvWork& w, const CodeItemView& ci) {
  size_t bound = 0;
  for (std::string_view v : {ci.quantity, ci.itemNumber, ci.description, ci.unitPrice})
    bound += CsvValueBound(v.size()) + 1;
  // The line's extension, held in single precision as the invoice's sums hold it.
  const std::string extension =
      PlainDecimalText(static_cast<float>(BlockNumberValue(ci.quantity) * BlockNumberValue(ci.unitPrice)));
  InvoiceRow row(w, "code item", bound + extension.size());
  char*& p = row.At();
  p = PutCsvText(p, ci.quantity, true);
  *p++ = ',';
  p = PutCsvText(p, ci.itemNumber, true);
  *p++ = ',';
  p = PutCsvText(p, ci.description, true);
  *p++ = ',';
  p = PutCsvAmount(p, ci.unitPrice);
  *p++ = ',';
  row.Put(extension);
  row.End(!HasNonTaxMark(ci.itemNumber));
}

// The row of a charge of the header: its description (none for the other charges) and its
// amount.
void AddChargeRow(InvoiceCsvWork& w, std::string_view kind, const std::string_view* description,
                  std::string_view amount) {
  InvoiceRow row(w, kind, CsvValueBound(description ? description->size() : 0) + CsvValueBound(amount.size()));
  char*& p = row.At();
  if (description) {
    row.Put(",,");
    p = PutCsvText(p, *description, true);
    row.Put(",,");
  } else {
    row.Put(",,,,");
  }
  p = PutCsvAmount(p, amount);
  row.End(!HasNonTaxMark(amount));
}

// The invoice's rows into the file's text:
//   1. the values every row begins and ends with;
//   2. a row for each code item in use, for the other charges and for each charge;
//   3. for an invoice with none of them, one row with its totals.
void AddInvoiceRows(InvoiceCsvWork& w) {
  const InvoiceBlockView& inv = w.inv;
  SetInvoiceHead(w);
  SetInvoiceTail(w);
  const size_t before = w.fileOut.size();
  const int lines = LinesInUse(inv);
  for (int l = 0; l < lines; ++l) AddCodeItemRow(w, inv.items[l]);
  if (!IsBlankText(inv.header[5])) AddChargeRow(w, "other charges", nullptr, inv.header[5]);
  for (int k = 8; k <= 16; k += 2) {
    const std::string_view description = inv.header[k - 2], amount = inv.header[k - 1];
    if (IsBlankText(amount) && IsBlankText(description)) continue;
    AddChargeRow(w, "charge", &description, amount);
  }
  if (w.fileOut.size() == before) {
    InvoiceRow row(w, "", 8);
    row.Put(",,,,");
    row.End(true);
  }
}

// The first item of the block a start marker names: a number's start marker names the first
// block of that number in the file, as a read of the invoice finds it.
size_t FirstBlockOf(InvoiceCsvWork& w, size_t i) {
  const std::string_view marker = w.items[i];
  for (const auto& [seen, at] : w.firstBlock)
    if (seen == marker) return at;
  w.firstBlock.push_back({marker, i});
  return i;
}

// One group file's invoices into the CSV:
//   1. the file's items;
//   2. the rows of each invoice that is whole in it, in the order of their start markers;
//   3. the invoices in the order of their numbers (those of one number as they came).
bool AddGroupFileRows(InvoiceCsvWork& w, const std::string& path, std::string& error) {
  if (!ReadWholeFile(path, w.bytes)) {
    error = path + ": cannot be read";
    return false;
  }
  GroupFileItemViews(w.bytes, w.items);
  w.firstBlock.clear();
  w.fileOut.Restart();
  w.fileSpans.clear();
  for (size_t i = 0; i < w.items.size(); ++i) {
    if (!IsInvoiceStartItem(w.items[i])) continue;
    if (ParseInvoiceBlockViewAt(w.items, FirstBlockOf(w, i), w.inv) != InvoiceReadOutcome::kFound)
      continue;
    const size_t from = w.fileOut.size();
    AddInvoiceRows(w);
    w.fileSpans.push_back({w.inv.number, from, w.fileOut.size()});
  }
  std::stable_sort(w.fileSpans.begin(), w.fileSpans.end(),
                   [](const InvoiceSpan& a, const InvoiceSpan& b) { return a.number < b.number; });
  for (const InvoiceSpan& s : w.fileSpans) {
    if (!w.spans.empty() && w.spans.back().number > s.number) w.inOrder = false;
    const size_t at = w.csv.size();
    w.csv.append(w.fileOut.data() + s.from, s.to - s.from);
    w.spans.push_back({s.number, at, w.csv.size()});
  }
  return true;
}

// The invoices in the order of their numbers, those of one number in the order the files gave
// them, when the group files did not already give them so (damaged or moved files).
void PutInvoicesInOrder(InvoiceCsvWork& w) {
  if (w.inOrder) return;
  std::stable_sort(w.spans.begin(), w.spans.end(),
                   [](const InvoiceSpan& a, const InvoiceSpan& b) { return a.number < b.number; });
  std::string sorted(w.csv, 0, w.headerEnd);
  sorted.reserve(w.csv.size());
  for (const InvoiceSpan& s : w.spans) sorted.append(w.csv, s.from, s.to - s.from);
  w.csv.swap(sorted);
}
}  // namespace

namespace {
// Room in the text for what the files not yet read will add, judged by what the files read
// so far gave, made before the text would run out of room: the text then grows a few times,
// not by doubling from the start, each time copying all of it.
void MakeRoomForTheRest(std::string& csv, size_t filesDone, size_t files) {
  if (csv.capacity() - csv.size() >= (1u << 20) || filesDone >= files) return;
  const size_t perFile = csv.size() / filesDone + 1;
  csv.reserve(csv.size() + perFile * (files - filesDone) + perFile * files / 16 + (1u << 20));
}
}  // namespace

// The invoices CSV, a row for each line and charge of every invoice whole in its group file,
// the invoices in the order of their numbers:
//   1. the header row;
//   2. the record file read once, for the customers' account numbers;
//   3. the group files in the order of their numbers, each one's invoices in order of number;
//   4. the whole text put in order of number when the files did not give it so.
bool InvoicesCsv(std::string& csv, std::string& error, bool isoDates) {
  csv = CsvRowText({"INVOICE", "DATE", "RECORD", "ACCOUNT #", "NAME", "COMPANY NAME", "LINE",
                    "QUANTITY", "ITEM NUMBER", "DESCRIPTION", "UNIT PRICE", "AMOUNT", "TAXABLE",
                    "SUB-TOTAL", "SALES TAX", "TOTAL", "AMOUNT PAID", "BALANCE DUE"});
  if (IsSymbolicLink(kInvoiceFolderName)) {
    error = std::string(kInvoiceFolderName) + ": it is a link, not a folder";
    return false;
  }
  InvoiceCsvWork work(csv, isoDates);
  // The records the invoices are filed under come in no order: the file is read once.
  ReadAccountValues(work.accounts);
  const std::vector<std::string> files = GroupFilesInOrder();
  for (size_t f = 0; f < files.size(); ++f) {
    if (!AddGroupFileRows(work, files[f], error)) return false;
    MakeRoomForTheRest(csv, f + 1, files.size());
  }
  PutInvoicesInOrder(work);
  return true;
}

int RunExportCommand(const std::vector<std::string>& args, std::string& usage) {
  std::string what, month, out;
  bool isoDates = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--iso-dates") {
      isoDates = true;
    } else if (a == "--month" || a == "-o" || a == "--output") {
      if (i + 1 >= args.size()) return usage = "option '" + a + "' requires an argument", 2;
      (a == "--month" ? month : out) = args[++i];
    } else if (a.rfind("--month=", 0) == 0) {
      month = a.substr(8);
    } else if (a.rfind("--output=", 0) == 0) {
      out = a.substr(9);
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return usage = "unrecognized option '" + a + "'", 2;
    } else if (what.empty()) {
      what = a;
    } else {
      return usage = "export takes one of customers, invoices, stock, ledger", 2;
    }
  }
  if (what != "customers" && what != "invoices" && what != "stock" && what != "ledger")
    return usage = "export takes one of customers, invoices, stock, ledger", 2;
  std::string monthFile;
  if (!month.empty()) {
    if (what != "ledger") return usage = "--month goes with export ledger", 2;
    monthFile = month.size() == 4 ? MonthFileName(month.substr(0, 2) + "-01-" + month.substr(2))
                                  : std::string();
    if (monthFile.empty()) return usage = "--month takes the month as MMYY, for example 0595", 2;
    if (!FileExists(monthFile)) {
      std::fprintf(stderr, "quillon: no month file %s in the data folder\n", monthFile.c_str());
      return 1;
    }
  }
  if (!out.empty() && out != "-" && IsDataFileName(out)) {
    std::fprintf(stderr, "quillon: %s looks like a data file; export writes only CSV files\n",
                 out.c_str());
    return 1;
  }
  std::string csv, error;
  bool ok = what == "customers" ? CustomersCsv(csv, error, isoDates)
            : what == "ledger"  ? LedgerCsv(monthFile, csv, error, isoDates)
            : what == "stock"   ? StockCsv(csv, error, isoDates)
                                : InvoicesCsv(csv, error, isoDates);
  if (!ok) {
    std::fprintf(stderr, "quillon: %s\n", error.c_str());
    return 1;
  }
  if (!WriteExportOutput(csv, out)) {
    std::fprintf(stderr, "quillon: cannot write %s\n", out.empty() ? "the output" : out.c_str());
    return 1;
  }
  return 0;
}
