// The export writers. Input: byte 0 chooses the case, the rest is its file.
// - Customers, round trip: the rest is a CSV to import into an empty data base. When the
//   import takes it, the export of what it made imports into another empty data base in
//   full, and that one's export is the same CSV byte for byte.
// - Customers, stock, ledger and invoices from any file: the rest is record.dta, STOCK.DAT,
//   a month file or an invoice group file. The export either names what it cannot read or
//   writes a CSV that reads back with the header first and every row as wide as the header.
//   A month file's rows are the same bytes whether its values are copied straight into the
//   CSV or taken out entry by entry first, with stored dates and with ISO dates.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/csvio.h"
#include "app/export_ledger.h"
#include "console/csv.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "fuzz_support.h"

namespace {
// The CSV reads back: a header with the given first column, every row as wide as the header.
void RequireWellFormed(const std::string& csv, const char* firstColumn) {
  CsvParse p = ParseCsv(csv);
  Require(p.ok, "an export does not read back as CSV");
  Require(!p.rows.empty() && !p.rows[0].values.empty() && p.rows[0].values[0] == firstColumn,
          "an export does not begin with its header");
  for (const CsvRecord& row : p.rows)
    Require(row.values.size() == p.rows[0].values.size(), "an exported row is not as wide as the header");
}

void RoundTrip(const std::string& text) {
  FreshDataFolder();
  ImportReport first = ImportCustomersCsv(text, false);
  if (!first.ok) return;
  std::string csv, error;
  Require(CustomersCsv(csv, error), "the customers just imported cannot be exported");
  RequireWellFormed(csv, "RECORD");
  FreshDataFolder();
  ImportReport again = ImportCustomersCsv(csv, false);
  Require(again.ok, "an export does not import again");
  Require(again.imported == first.imported, "an export imports again as another number of customers");
  std::string second;
  Require(CustomersCsv(second, error), "the customers imported again cannot be exported");
  Require(second == csv, "export, import and export again give another CSV");
}

// The fused rows of the month file are the rows made entry by entry.
void RequireSameLedgerRows(const std::string& bytes) {
  for (bool iso : {false, true}) {
    std::string fused = "x", oneByOne = "x";
    {
      CsvOut out(fused);
      AddLedgerRows(out, "05/95", bytes, iso);
    }
    {
      CsvOut out(oneByOne);
      AddLedgerRowsOneByOne(out, "05/95", bytes, iso);
    }
    Require(fused == oneByOne, "the month file's rows copied straight differ from those made entry by entry");
  }
}

void FromFile(int which, const std::string& bytes) {
  FreshDataFolder();
  CustomerRecord rec = BlankRecord();
  Field(rec, 2) = "32001";
  Field(rec, 3) = "SMITH,JOHN";
  const std::string oneRecord = PackRecord(rec);
  std::string csv, error;
  bool ok = false;
  const char* first = "";
  switch (which) {
    case 1:
      PutFile(kRecordFile, bytes);
      ok = CustomersCsv(csv, error);
      first = "RECORD";
      break;
    case 2:
      PutFile("STOCK.DAT", bytes);
      ok = StockCsv(csv, error);
      first = "RECORD";
      break;
    case 3:
      PutFile(kRecordFile, oneRecord);
      PutFile("0595.dat", bytes);
      ok = LedgerCsv("", csv, error);
      first = "MONTH";
      RequireSameLedgerRows(bytes);
      break;
    default:
      PutFile(kRecordFile, oneRecord);
      std::filesystem::create_directory("invoice");
      PutFile("invoice/100001", bytes);
      ok = InvoicesCsv(csv, error);
      first = "INVOICE";
      break;
  }
  if (!ok) {
    Require(!error.empty(), "an export failed without naming why");
    return;
  }
  RequireWellFormed(csv, first);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const std::string rest = AsBytes(data + 1, size - 1);
  int which = data[0] % 5;
  if (which == 0) {
    RoundTrip(rest);
  } else {
    FromFile(which, rest);
  }
  return 0;
}
