// What the customers owe, account by account, for the statement of one account and the
// ageing summary of all of them. The figures come from the invoice slots of the customer
// records, as the statements and the management report take them: a slot is open when its
// balance is above 0.01 or below -0.01, and it is aged on the system date with the statements'
// day count (two-digit years 00-65 are 20yy).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/csv.h"
#include "customers/store/nameindex.h"
#include "receivables/store/ageing.h"
#include "receivables/store/statements.h"

// One open invoice of an account: a slot of one of its records.
struct AccountInvoice {
  int record = 0;
  std::string number, date;  // as the slot holds them, trimmed
  double total = 0, paid = 0, balance = 0;  // as printed: paid = total - balance
  int age = 0;
  AgeingColumn column = kAgeCurrent;
};

// An account: the records that carry its account number (a record without one is an account
// of its own), the head fields of the first of them, its open invoices oldest first and its
// balance split into the ageing columns.
struct AccountAgeing {
  std::vector<int> records;
  std::string account, name, company, address, city;  // trimmed, as ReadRecord gives them
  float accountValue = 0;
  std::vector<AccountInvoice> invoices;
  // Each record's balances in a column, as printed, summed over the records.
  std::array<double, kAgeingColumns> columns{};
  // What the feet of the records' statements print, summed as the statement runs sum them:
  // the sum of the columns, unless half cents fall into several columns of a record.
  double balance = 0;
};

// Every account of the records named by the index (positions 1..top, vacant ones left out)
// with its open invoices from src (collected in the batch form), aged on the day today (a
// DayNumber). Accounts are in the order of their names, then account numbers.
std::vector<AccountAgeing> CollectAccounts(const NameIndex& index, int top,
                                           const StatementSources& src, int16_t today);

// The head fields of an account none of whose records has anything open (the sources hold
// only the records that have), read from its first record; false with the reason when that
// record cannot be read.
bool ReadAccountHead(AccountAgeing& account, std::string& error);

// The account of an account number (AccountValue of what was asked for), or nullptr when no
// record carries it; an account number of 0 is no account.
const AccountAgeing* FindAccount(const std::vector<AccountAgeing>& accounts, float account);

// The ageing of the accounts that owe or are owed something: their column totals and the total
// receivable, which is the sum of the accounts' balances (the statement runs' total).
struct AgeingSummary {
  std::vector<const AccountAgeing*> accounts;
  std::array<double, kAgeingColumns> totals{};
  double receivable = 0;
};
AgeingSummary SummariseAgeing(const std::vector<AccountAgeing>& accounts);

// The names of the ageing columns: "Current", "Over 30", "Over 60", "Over 90", "Over 120".
const char* AgeingColumnName(int column);

// The documents, in code page 437 as the data files hold it, each line at most 80 characters,
// without line ends or trailing blanks. todayText is the system date (mm-dd-yyyy) they are
// dated on.
std::vector<std::string> AccountStatementLines(const AccountAgeing& account,
                                               const std::vector<std::string>& companyHeader,
                                               const std::string& todayText);
std::vector<std::string> AgeingSummaryLines(const AgeingSummary& summary,
                                            const std::vector<std::string>& companyHeader,
                                            const std::string& todayText);
// The ageing summary as CSV rows (UTF-8): a header, one row per account, a TOTAL row; each row
// ends with the balance (the TOTAL row's is the total receivable).
std::vector<CsvRow> AgeingSummaryCsv(const AgeingSummary& summary);
