// A month file's entries read as views into its bytes, for a reader that goes through whole
// files once (the export): the same texts in the same entries as LedgerEntryReader gives,
// without a string for each.
#pragma once
#include <array>
#include <string_view>

#include "console/quoted_views.h"

// The nine texts of an entry in LedgerEntry's order: date, account, amount, method or
// reason, invoice, record, non-taxable, taxable and tax share. A 127 in them stands for a
// double quote, as in the file.
enum LedgerValue { kLedgerDate, kLedgerAccount, kLedgerAmount, kLedgerMethod, kLedgerInvoice,
                   kLedgerRecord, kLedgerNonTaxable, kLedgerTaxable, kLedgerTax, kLedgerValues };
using LedgerEntryView = std::array<std::string_view, kLedgerValues>;

// The entries one at a time; the bytes must outlive the reader and the views.
class LedgerEntryViewReader {
 public:
  explicit LedgerEntryViewReader(std::string_view bytes) : values_(bytes) {}
  // The next whole entry into e; false at the end (or at a last entry that is not whole).
  bool Next(LedgerEntryView& e) { return values_.Next(e.data(), e.size()); }

 private:
  QuotedViewReader values_;
};
