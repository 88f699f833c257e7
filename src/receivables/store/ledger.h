// The month's activity as the ledger lists it: each entry of a month file with its amounts
// taken to cents, the filters of a listing (the last search's records, an account-number
// text) and the four totals.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "receivables/store/monthfile.h"

struct LedgerItem {
  LedgerEntry entry;
  std::string account;  // upper-cased, trailing blanks removed
  long record = 0;      // the record number's value to the nearest integer
  double amount = 0, nonTaxable = 0, taxable = 0, tax = 0;  // each rounded to cents
};
LedgerItem MakeLedgerItem(const LedgerEntry& e);

struct LedgerFilter {
  bool lastSearch = false;  // only records marked by the last search
  // The last search's marks, records 1..size()-1 (element 0 unused); a record number outside
  // them counts as not marked.
  const std::vector<int16_t>* marks = nullptr;
  std::string accountText;  // only account numbers holding this text ("" = all)
};
bool IsListed(const LedgerItem& item, const LedgerFilter& filter);

struct LedgerTotals {
  double nonTaxable = 0, taxable = 0, tax = 0, payments = 0;
  void Add(const LedgerItem& item);
};

// The typed account text as the filter compares it: upper-cased, trailing blanks removed.
std::string LedgerAccountText(const std::string& typed);
