// The arithmetic of a posting: the amount as the user types it, and the split of a posted
// amount into the ledger's non-taxable, taxable and tax shares.
#pragma once
#include <string>

// The amount text to record for what the user typed: thousands separators (commas) are
// removed, so that "1,250.00" is 1250.00 and not 1; a debit gets a "-" in front unless the
// text already begins with one. Empty when the text has no leading number (it is asked for
// again).
std::string TypedAmountText(const std::string& typed, bool debit);
// True when the text begins, after blanks, with a number: an optional sign, then a digit, or a
// point and a digit.
bool HasLeadingNumber(const std::string& text);

struct LedgerShares {
  double nonTaxable = 0, taxable = 0, tax = 0;  // each rounded to cents
};
// The shares of amount a on an invoice of total t (rounded to cents, as stored), non-taxable
// sum s, unrounded sales tax x, for a customer of tax rate r. The non-taxable share is the
// amount's part of the non-taxable sum (the whole amount when the rate is 0), the tax share its
// part of the tax; the taxable share is what is left once both are rounded, so the three add
// up to the amount to the cent.
LedgerShares ComputeLedgerShares(double a, double t, double s, double x, double r);
// A share as written into the month file: its number text without the leading blank.
std::string ShareText(double share);
