/*
 * Cleans a typed amount and splits a posted amount into ledger shares. TypedAmountText relies on
 * HasLeadingNumber to refuse text without a number; ComputeLedgerShares works on values already
 * converted, and ShareText turns each share back into text.
 */
#include "receivables/store/shares.h"

#include "console/format.h"

bool HasLeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

std::string TypedAmountText(const std::string& typed, bool debit) {
  std::string text;
  for (char ch : typed)
    if (ch != ',') text += ch;
  text = Trim(text);
  if (!HasLeadingNumber(text)) return "";
  // A plus sign is replaced, not preceded, so "+5" becomes "-5" and never "-+5".
  if (debit && text[0] == '+') text[0] = '-';
  if (debit && text[0] != '-') text = "-" + text;
  return text;
}

LedgerShares ComputeLedgerShares(double a, double t, double s, double x, double r) {
  // The two ratios are held in single precision, as the ledger has always computed them.
  float ratio = t == 0 ? 1.0f : static_cast<float>(a / t);
  float taxRatio = t == 0 ? 0.0f : static_cast<float>(x / t);
  double n = r == 0 ? a : static_cast<double>(ratio) * s;
  double tx = static_cast<double>(taxRatio) * a;
  LedgerShares out;
  out.nonTaxable = RoundToPlaces(n, 2);
  out.tax = RoundToPlaces(tx, 2);
  // Taking the remainder absorbs the rounding of the other two. With a 55, t 110, s 10, x 10 and a
  // rate above 0, the shares are 5 non-taxable, 5 tax and 45 taxable.
  out.taxable = RoundToPlaces(a - out.nonTaxable - out.tax, 2);
  return out;
}

std::string ShareText(double share) { return NumberTextTrimmed(share); }
