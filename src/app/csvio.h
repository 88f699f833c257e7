// Moving data in and out as CSV: `quillon export ...` and `quillon import customers ...`.
// Export only reads the data files; import appends whole customer records, exactly as the
// record screen would store them, or nothing at all.
#pragma once
#include <string>
#include <vector>

// The commands; the words after "export" / "import". A usage error leaves its text in usage
// (the caller prints it with status 2); otherwise the exit status, with messages on stderr.
int RunExportCommand(const std::vector<std::string>& args, std::string& usage);
int RunImportCommand(const std::vector<std::string>& args, std::string& usage);

// Writes what an export or a document command made to the file at outPath (replacing it
// whole), or to standard output when outPath is empty or "-"; false when it could not.
bool WriteOutput(const std::string& text, const std::string& outPath);
// True when the path names a data file by its extension (.dta, .dat, .act, .pad, .hlp, .bsv):
// the commands that write files never write over those.
bool IsDataFileName(const std::string& path);

// The CSV texts of the data folder (the current directory); false with the reason in error
// when a file cannot be read.
bool CustomersCsv(std::string& csv, std::string& error);
bool LedgerCsv(const std::string& month, std::string& csv, std::string& error);  // month "" = all
bool StockCsv(std::string& csv, std::string& error);
bool InvoicesCsv(std::string& csv, std::string& error);

// The header of the customers CSV: RECORD, the 20 field names, then five columns for each of
// the invoice slots A-D.
std::vector<std::string> CustomerCsvHeader();

// What an import would do or did.
struct ImportReport {
  bool ok = false;
  int imported = 0;
  int firstRecord = 0, lastRecord = 0;
  std::vector<std::string> errors;  // "line N: reason", or a file's error
};
// Checks every row of the CSV and, unless checkOnly, appends the records after the top record
// (all of them or, when any row or write fails, none). The default tax rate fills a blank
// TAX RATE as the record screen does.
ImportReport ImportCustomersCsv(const std::string& csvText, bool checkOnly);
