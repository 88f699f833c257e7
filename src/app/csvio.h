// Moving data in and out as CSV: `quillon export ...` and `quillon import customers ...`.
// Export only reads the data files; import appends whole customer records, exactly as the
// record screen would store them, or nothing at all.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The commands; the words after "export" / "import". A usage error leaves its text in usage
// (the caller prints it with status 2); otherwise the exit status, with messages on stderr.
int RunExportCommand(const std::vector<std::string>& args, std::string& usage);
int RunImportCommand(const std::vector<std::string>& args, std::string& usage);

// Writes what an export or a document command made to the file at outPath (replacing it
// whole; a FIFO or a device there is written into), or to standard output when outPath is
// empty or "-"; false when it could not.
bool WriteOutput(const std::string& text, const std::string& outPath);
// True when the path names a data file by its extension (.dta, .dat, .act, .pad, .hlp, .bsv):
// the commands that write files never write over those.
bool IsDataFileName(const std::string& path);

// The CSV texts of the data folder (the current directory); false with the reason in error
// when a file cannot be read. Dates are as stored (mm-dd-yy), or with isoDates as yyyy-mm-dd
// (two-digit years 00-65 as 20yy, 66-99 as 19yy; a date in any other form as stored).
bool CustomersCsv(std::string& csv, std::string& error, bool isoDates = false);
bool LedgerCsv(const std::string& month, std::string& csv, std::string& error,  // month "" = all
               bool isoDates = false);
bool StockCsv(std::string& csv, std::string& error, bool isoDates = false);
bool InvoicesCsv(std::string& csv, std::string& error, bool isoDates = false);

// The header of the customers CSV: RECORD, the 20 field names, then five columns for each of
// the invoice slots A-D.
std::vector<std::string> CustomerCsvHeader();

// What an import would do or did.
struct ImportReport {
  bool ok = false;
  int imported = 0;  // new customers or stock items
  int updated = 0;   // stored ones replaced (--update)
  int firstRecord = 0, lastRecord = 0;  // the new customers' records
  std::vector<std::string> errors;  // "line N, column C (NAME): "value" reason", or a file's error
};
// Checks every row of the CSV (every problem is reported, up to 100 and a count of the rest)
// and, unless checkOnly, stores all of it or, when any row or write fails, none: new customers
// after the top record; with update, a row whose ACCOUNT # is stored replaces that customer's
// fields named by the file's columns, keeping its invoice slots. The default tax rate fills a
// blank TAX RATE as the record screen does.
ImportReport ImportCustomersCsv(const std::string& csvText, bool checkOnly, bool update = false);
// The same for STOCK.DAT, by the export's stock header: new items take the records of deleted
// ones first, then go after the last; with update a stored item number replaces that item's
// fields named by the file's columns.
ImportReport ImportStockCsv(const std::string& csvText, bool checkOnly, bool update = false);
// The header names the stock import takes besides the export's own, each with its column.
std::vector<std::pair<std::string, std::string>> StockHeaderAliases();

// One piece of an import's writes: bytes at an offset of the file.
struct ImportWrite {
  int64_t offset = 0;
  std::string bytes;
};
// Writes every piece to the file (made when missing; never through a link or into anything
// but a plain file) as one unit of the journal, or none of them. Inside an open unit the
// pieces join it. False with the system's reason.
bool StoreImportWrites(const char* path, const std::vector<ImportWrite>& writes, std::string& reason);
