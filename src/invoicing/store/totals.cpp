/*
 * Works out an invoice's sums from its texts and leaves them in inv.sums. ComputeInvoiceTotals
 * takes the header amounts, adds the code-item lines in use, applies the tax rate and then
 * subtracts the payments.
 */
#include "invoicing/store/totals.h"

#include <algorithm>

#include "console/format.h"

void ComputeNonCodeSums(Invoice& inv) {
  InvoiceSums& s = inv.sums;
  s.otherCharges = NumberValue(inv.header[5]);
  s.nonCodeTotal = 0;
  s.nonTaxable = 0;
  s.taxable = 0;
  for (int k = 8; k <= 16; k += 2) s.nonCodeTotal += NumberValue(inv.header[k - 1]);
  // Starts at field 6, so marked other charges also count as non-taxable, though they stay out of
  // nonCodeTotal.
  for (int k = 6; k <= 16; k += 2)
    if (HasNonTaxMark(inv.header[k - 1])) s.nonTaxable += NumberValue(inv.header[k - 1]);
}

double LineProduct(const CodeItem& item, double unitPrice) {
  return NumberValue(item.quantity) * unitPrice;
}

float LineExtension(const CodeItem& item, double unitPrice) {
  return static_cast<float>(LineProduct(item, unitPrice));
}

int LinesInUse(const Invoice& inv) {
  int count = std::clamp<int>(inv.itemCount, 0, kMaxCodeItems);
  int n = 0;
  while (n < count && !IsEmptyLine(inv.items[n])) ++n;
  return n;
}

void ComputeInvoiceTotals(Invoice& inv, const std::string& taxRate) {
  // Must come first: it resets nonTaxable, which the marked lines below add to.
  ComputeNonCodeSums(inv);
  InvoiceSums& s = inv.sums;
  s.codeItemTotal = 0;
  int lines = LinesInUse(inv);
  for (int i = 0; i < lines; ++i) {
    const CodeItem& item = inv.items[i];
    inv.unitPrices[i] = NumberValue(item.unitPrice);
    float extension = LineExtension(item, inv.unitPrices[i]);
    if (HasNonTaxMark(item.itemNumber)) s.nonTaxable += extension;
    s.codeItemTotal += extension;
  }
  s.subtotal = s.codeItemTotal + s.nonCodeTotal + s.otherCharges;
  // With a subtotal of 100, 20 of it non-taxable, and a rate of 0.08, taxable is 80, the tax 6.40
  // and the total 106.40.
  s.taxable = s.subtotal - s.nonTaxable;
  s.salesTax = NumberValue(taxRate) * s.taxable;
  s.total = s.subtotal + s.salesTax;
  s.amountPaid = 0;
  int count = std::clamp<int>(inv.transactionCount, 0, kMaxTransactions);
  // A debit's amount is negative, so it lowers amountPaid and raises the balance.
  for (int t = 0; t < count; ++t)
    s.amountPaid += RoundToPlaces(NumberValue(inv.transactions[t].amount), 2);
  // The balance is what is left of the total as stored (rounded to cents), so that paying
  // exactly the total shown leaves nothing.
  s.balanceDue = RoundToPlaces(RoundToPlaces(s.total, 2) - s.amountPaid, 2);
}
