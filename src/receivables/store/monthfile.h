// The month files of the receivables ledger: mmyy.dat in the data folder, one ledger entry
// for every payment and debit posted, in the order posted. An entry is nine texts on three
// lines of three quoted values each:
//   date, account number, amount
//   method or reason, invoice number, record number
//   non-taxable share, taxable share, tax share
// The files are only ever appended to, one whole entry at a time.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console/quoted.h"

struct LedgerEntry {
  std::string date;     // the transaction's date text
  std::string account;  // the customer's ACCOUNT # field
  std::string amount;   // the transaction's amount text, sign included
  std::string method;   // method of payment, or the reason of a debit
  std::string invoice;  // invoice number text
  std::string record;   // customer record number, decimal
  std::string nonTaxable, taxable, tax;  // the shares, as number text without leading blank
};

// The month-file name of a date text: its month, 1 to 12, from its first two characters (two
// digits, or one digit and a separator, as in "5-12-95"), and its year from its last two
// characters, which must be digits: "0595.dat". Empty when the text does not give both, so
// that no typed text can ever name another file.
std::string MonthFileName(const std::string& dateText);
// True for the name of a month file: four digits, a month 01-12 and a year, then ".dat".
bool IsMonthFileName(const std::string& name);
// The month files of the data folder in the order of their months (years 66-99 before 00-65).
std::vector<std::string> MonthFilesInOrder();
// The month label of a file name, "mm/yy" ("0595.dat" gives "05/95").
std::string MonthLabel(const std::string& fileName);

// The three CR LF lines of an entry, written with the quoted-value writer (a double quote
// typed into a text is written as 127 and can never shift the values after it).
std::string LedgerEntryText(const LedgerEntry& e);

struct LedgerWrite {
  bool ok = false;
  std::string path;
  std::string reason;  // why the entry could not be written
};
// Appends one entry to the month file of its date (the file is made when missing). Nothing is
// written, and the reason given, when the date names no month file or the write fails.
[[nodiscard]] LedgerWrite AppendLedgerEntry(const LedgerEntry& e);

// The entries of a month file's bytes, in file order: values are taken one after another
// (line ends only separate them), nine to an entry; a last entry that is not whole is left
// out. 127 reads back as a double quote.
std::vector<LedgerEntry> ParseLedgerEntries(const std::string& bytes);
// The same entries one at a time, for a listing that shows them as it reads them: a month
// file's first page needs only its first entries taken apart. The bytes must outlive it.
class LedgerEntryReader {
 public:
  explicit LedgerEntryReader(std::string_view bytes) : values_(bytes) {}
  // The next whole entry into e; false at the end (or at a last entry that is not whole).
  bool Next(LedgerEntry& e);

 private:
  QuotedValueReader values_;
};
