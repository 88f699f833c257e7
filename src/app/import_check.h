// What an import checks before it stores anything: the file is UTF-8, every column is one it
// knows, and every value is one its field can hold (characters of code page 437, numbers in
// their ranges, dates, tax rates). Every problem is collected with its line, column and value,
// so that one run lists them all; an import stores nothing while any remains.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/csv.h"

// The largest file an import reads: a bigger one is refused whole, never cut.
constexpr size_t kImportSizeLimit = 64u << 20;
// The problems an import reports one by one; the rest are counted ("and 12 more problems").
constexpr int kProblemsShown = 100;

struct ImportProblems {
  std::vector<std::string> shown;
  long more = 0;
  void Add(const std::string& text);
  bool empty() const { return shown.empty(); }
  // The lines to print: those shown, then "and N more problems" when some were not.
  std::vector<std::string> Lines() const;
};

// Where a value stands, for its problems: "line 4, column 3 (TAX RATE): "6": ".
struct CellPlace {
  int line = 0;
  int column = 0;  // from 1
  std::string columnName;
  std::string value;  // as the file has it (UTF-8)
};
std::string PlaceText(const CellPlace& at);

// ---- The file --------------------------------------------------------------------------
// True when the text is UTF-8 throughout; otherwise a problem naming the first line that is not.
// *ascii, when asked for, says whether every byte is an ASCII character other than NUL (each
// then its own code page 437 form).
bool CheckUtf8(const std::string& text, ImportProblems& problems, bool* ascii = nullptr);
// The rows of the CSV, or a problem (an unclosed quote, a row over the reader's limits) and
// an empty result.
CsvParse ParseImportCsv(const std::string& text, ImportProblems& problems);
// The same check of the file's form without keeping its rows (a CsvReader reads them then):
// true when it reads whole and holds a header, with the rows counted in *rows.
bool CheckImportCsvShape(const std::string& text, ImportProblems& problems, size_t* rows = nullptr);

// True when the row of the line has a value for each column of the header; a problem otherwise.
bool RowFitsHeader(int line, size_t values, size_t columns, ImportProblems& problems);

// ---- Values ----------------------------------------------------------------------------
// The value in code page 437; false, with why naming the first character that has no form
// there ("U+20AC EURO SIGN has no code page 437 form"), when it cannot be stored.
bool ToCp437Checked(std::string_view utf8, std::string& out, std::string& why);
// True when the text holds nothing but ASCII characters other than NUL (its own code page 437
// form).
bool PlainAscii(std::string_view text);
// The text without the blanks at either end.
std::string_view TrimmedView(std::string_view text);
// A decimal number: optional sign, digits with at most one point; blanks around it allowed.
bool ParseDecimal(std::string_view text, double& value);
// The same check without the value.
bool IsDecimal(std::string_view text);
// A whole number (optional sign, up to 18 characters).
bool ParseWhole(std::string_view text, long long& value);
// A date as mm-dd-yy or yyyy-mm-dd (years 1966-2065, which two digits name unambiguously),
// a day that exists; its stored form mm-dd-yy in stored.
bool ParseImportDate(std::string_view text, std::string& stored);
// A tax rate as a fraction from 0 to 1 ("0.06", ".0725") or a percentage with "%" ("6%",
// "7.25 %"); its stored form in stored: a fraction as given (blanks trimmed), a percentage as
// its fraction without the zero before the point (".06", ".0725", "1").
bool ParseTaxRate(std::string_view text, std::string& stored);
// The problems of a header: the names no column answers to, and those of a column named twice.
void AddHeaderProblems(const std::vector<std::string>& unknown, const std::vector<std::string>& twice,
                       ImportProblems& problems);
// A column name reduced to what tells names apart: capital letters, digits and "#".
std::string HeaderKey(const std::string& name);

// ---- Customers -------------------------------------------------------------------------
// A customer import checked whole: the records it would change and the ones it would add.
struct CustomerImportPlan {
  int top = 0;   // the top record number before the import
  int rows = 0;  // the file's rows below its header
  std::vector<std::pair<int, std::string>> updates;  // record number, its new 768 bytes
  std::string appended;  // the new records' bytes not yet handed on, after top + handedOn
  int handedOn = 0;      // the new records handed on a block at a time (see below)
  int added = 0;         // all the new records
};
// The new records of a customer import go on a block at a time while the rows are checked:
// once this many wait and no row has had a problem, the plan hands them to its caller
// (appended, then emptied).
constexpr int kImportBlockRecords = 1365;  // a little under 1 MiB
// Checks every row of the CSV against the columns and fields, the ACCOUNT #s already stored
// and the data base's capacity. A row whose ACCOUNT # is stored is a problem unless update,
// which then replaces that customer's fields the file has columns for (its invoice slots
// stay). The default tax rate fills a blank TAX RATE as the record screen does.
// Each full block of new records goes to storeBlock, which empties appended (false: the check
// stops there); without one the new records are all kept in appended.
CustomerImportPlan PlanCustomerImport(const std::string& csvText, bool update, ImportProblems& problems,
                                      const std::function<bool(CustomerImportPlan&)>& storeBlock = {});
// The header names the customer import takes besides the export's own, each with the field
// it fills (for the help texts): {"First name", "NAME/Last,1st (LAST,FIRST)"}, ...
std::vector<std::pair<std::string, std::string>> CustomerHeaderAliases();
