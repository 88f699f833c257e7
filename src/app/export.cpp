// quillon export: CSV of the customers, invoices, stock and ledger, read from the data files.
#include <algorithm>
#include <cstdio>

#include "app/csvio.h"
#include "console/cp437.h"
#include "console/csv.h"
#include "console/files.h"
#include "console/format.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "customers/store/recordfile.h"
#include "customers/store/recordscan.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/invoice.h"
#include "invoicing/store/totals.h"
#include "receivables/store/monthfile.h"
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

// A stored text as a CSV value: trailing blanks and NULs gone, code page 437 as UTF-8.
std::string CsvText(std::string_view stored) {
  size_t end = stored.size();
  while (end > 0 && (stored[end - 1] == ' ' || stored[end - 1] == '\0')) --end;
  size_t start = 0;
  while (start < end && stored[start] == ' ') ++start;
  return Utf8FromCp437(stored.substr(start, end - start));
}

// An amount text as a plain decimal with its cents ("" stays "").
std::string CsvAmount(const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) return "";
  return PlainDecimalText(RoundToPlaces(NumberValue(text), 2));
}

// A date of the form mm-dd-yy as yyyy-mm-dd, two-digit years 00-65 as 20yy and 66-99 as
// 19yy; any other text as it is.
std::string IsoDateText(const std::string& text) {
  auto digits = [&](size_t at) {
    return std::isdigit(static_cast<unsigned char>(text[at])) && std::isdigit(static_cast<unsigned char>(text[at + 1]));
  };
  if (text.size() != 8 || !digits(0) || text[2] != '-' || !digits(3) || text[5] != '-' || !digits(6)) return text;
  int yy = std::stoi(text.substr(6, 2));
  return std::string(yy <= 65 ? "20" : "19") + text.substr(6, 2) + "-" + text.substr(0, 2) + "-" + text.substr(3, 2);
}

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

bool IsDataFileName(const std::string& path) {
  std::string base = path.substr(path.find_last_of('/') + 1);
  std::string lower;
  for (char ch : base) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const char* ext : {".dta", ".dat", ".act", ".pad", ".hlp", ".bsv"})
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ext) == 0) return true;
  return false;
}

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
  for (const std::string& name : files) {
    std::string bytes;
    if (!ReadWholeFile(name, bytes)) {
      error = name + ": cannot be read";
      return false;
    }
    // Each row straight into the text, value by value, as CsvRowText would join them.
    std::string label;
    AppendCsvValue(label, MonthLabel(name));
    LedgerEntryReader entries(bytes);
    LedgerEntry e;
    csv.reserve(csv.size() + bytes.size());
    while (entries.Next(e)) {
      csv += label;
      for (const std::string& v : {CsvDate(e.date, isoDates), CsvText(e.account), CsvAmount(e.amount),
                                   CsvText(e.method), CsvText(e.invoice), CsvText(e.record),
                                   CsvAmount(e.nonTaxable), CsvAmount(e.taxable), CsvAmount(e.tax)}) {
        csv += ',';
        AppendCsvValue(csv, v);
      }
      csv += "\r\n";
    }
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

bool InvoicesCsv(std::string& csv, std::string& error, bool isoDates) {
  csv = CsvRowText({"INVOICE", "DATE", "RECORD", "ACCOUNT #", "NAME", "COMPANY NAME", "LINE",
                    "QUANTITY", "ITEM NUMBER", "DESCRIPTION", "UNIT PRICE", "AMOUNT", "TAXABLE",
                    "SUB-TOTAL", "SALES TAX", "TOTAL", "AMOUNT PAID", "BALANCE DUE"});
  // Each invoice's rows as text, by invoice number; the rows of one invoice stay together in
  // their order.
  std::vector<std::pair<long, std::string>> invoices;
  if (IsSymbolicLink(kInvoiceFolderName)) {
    error = std::string(kInvoiceFolderName) + ": it is a link, not a folder";
    return false;
  }
  // The records the invoices are filed under come in no order: the file is read once.
  RecordFileImage records;
  std::string recordsError;
  if (!ReadRecordFileImage(records, recordsError)) records = RecordFileImage{};
  Invoice inv;
  std::string headText, tailText;
  std::vector<std::pair<std::string_view, size_t>> firstBlock;  // of each start marker
  size_t total = csv.size();
  for (const std::string& path : GroupFilesInOrder()) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
      error = path + ": cannot be read";
      return false;
    }
    std::vector<std::string> items = GroupFileItems(bytes);
    firstBlock.clear();
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string& item = items[i];
      if (item.size() < 2 || item[0] != '\xFF' || !std::isdigit(static_cast<unsigned char>(item[1])))
        continue;
      // A number's start marker names the first block of that number in the file, as a read
      // of the invoice finds it.
      size_t start = i;
      auto seen = std::find_if(firstBlock.begin(), firstBlock.end(),
                               [&](const auto& f) { return f.first == item; });
      if (seen != firstBlock.end()) {
        start = seen->second;
      } else {
        firstBlock.push_back({item, i});
      }
      if (ParseInvoiceBlockAt(items, start, inv) != InvoiceReadOutcome::kFound) continue;
      // The customer's account number, from the record the invoice is filed under.
      std::string account;
      bool inFile = false;
      long recno = RoundToInteger(NumberValue(inv.recordText));
      if (recno >= 1 && recno <= kMaxRecords) {
        std::string_view recordBytes = RecordBytesOfImage(records, static_cast<int>(recno), inFile);
        if (inFile) account = CsvText(RawField(recordBytes, 2));
      }
      // The file keeps the total and the amount paid; the balance due follows from them.
      std::string balance = PlainDecimalText(
          RoundToPlaces(RoundToPlaces(NumberValue(inv.totalText), 2) - NumberValue(inv.amountPaidText), 2));
      // Every row of the invoice begins with the same six values and ends with the same five.
      headText.clear();
      for (const std::string& v : {inv.numberText, CsvDate(inv.header[0], isoDates), Trim(inv.recordText),
                                   account, CsvText(inv.header[1]), CsvText(inv.header[2])}) {
        AppendCsvValue(headText, v);
        headText += ',';
      }
      tailText.clear();
      for (const std::string& v : {CsvAmount(inv.subtotalText), CsvAmount(inv.salesTaxText),
                                   CsvAmount(inv.totalText), CsvAmount(inv.amountPaidText), balance}) {
        tailText += ',';
        AppendCsvValue(tailText, v);
      }
      tailText += "\r\n";
      std::string text;
      auto add = [&](const std::string& kind, const std::string& qty, const std::string& itemNo,
                     const std::string& desc, const std::string& price, const std::string& amount,
                     bool taxable) {
        text += headText;
        for (const std::string* v : {&kind, &qty, &itemNo, &desc, &price, &amount}) {
          AppendCsvValue(text, *v);
          text += ',';
        }
        text += taxable ? "yes" : "no";
        text += tailText;
      };
      int lines = LinesInUse(inv);
      for (int l = 0; l < lines; ++l) {
        const CodeItem& ci = inv.items[l];
        double price = NumberValue(ci.unitPrice);
        add("code item", CsvText(ci.quantity), CsvText(ci.itemNumber), CsvText(ci.description),
            CsvAmount(ci.unitPrice), PlainDecimalText(LineExtension(ci, price)),
            !HasNonTaxMark(ci.itemNumber));
      }
      if (!Trim(inv.header[5]).empty())
        add("other charges", "", "", "", "", CsvAmount(inv.header[5]), !HasNonTaxMark(inv.header[5]));
      for (int k = 8; k <= 16; k += 2) {
        const std::string& amount = inv.header[k - 1];
        if (Trim(amount).empty() && Trim(inv.header[k - 2]).empty()) continue;
        add("charge", "", "", CsvText(inv.header[k - 2]), "", CsvAmount(amount),
            !HasNonTaxMark(amount));
      }
      // An invoice with no lines still shows, with its totals.
      if (text.empty()) add("", "", "", "", "", "", true);
      total += text.size();
      invoices.push_back({inv.number, std::move(text)});
    }
  }
  std::stable_sort(invoices.begin(), invoices.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  csv.reserve(total);
  for (const auto& r : invoices) csv += r.second;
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
  if (!WriteOutput(csv, out)) {
    std::fprintf(stderr, "quillon: cannot write %s\n", out.empty() ? "the output" : out.c_str());
    return 1;
  }
  return 0;
}
