// A month file's entries read as views into its bytes, for a reader that goes through whole
// files once (the export): the same texts in the same entries as LedgerEntryReader gives,
// without a string for each.
#pragma once
#include <string_view>
#include <vector>

// The nine texts of an entry in LedgerEntry's order: date, account, amount, method or
// reason, invoice, record, non-taxable, taxable and tax share. A 127 in them stands for a
// double quote, as in the file.
enum LedgerValue { kLedgerDate, kLedgerAccount, kLedgerAmount, kLedgerMethod, kLedgerInvoice,
                   kLedgerRecord, kLedgerNonTaxable, kLedgerTaxable, kLedgerTax, kLedgerValues };

// The values of the bytes into values (nine to an entry, a last entry that is not whole left
// out); returns the number of entries. The views point into bytes.
size_t LedgerEntryViews(std::string_view bytes, std::vector<std::string_view>& values);
