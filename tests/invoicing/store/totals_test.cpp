/*
 * Checks how an invoice's texts become sums: lines, charges, tax, payments and the balance. Each
 * test fills an Invoice, calls ComputeInvoiceTotals with a tax rate given as text, and reads the
 * results from inv.sums. The amounts stay texts in the invoice, so calling it again after a change
 * works everything out anew.
 */
#include "invoicing/store/totals.h"

#include <gtest/gtest.h>

#include "console/format.h"

namespace {
Invoice WithAmounts(const std::string& other, const std::vector<std::string>& amounts) {
  Invoice inv;
  inv.header[5] = other;
  // Amounts take every second header entry from index 7, so five of them end at index 15. The
  // entries between are left empty.
  for (size_t i = 0; i < amounts.size(); ++i) inv.header[7 + 2 * i] = amounts[i];
  return inv;
}
}  // namespace

TEST(InvoiceTotals, TheNonTaxMarkTakesAnAmountOutOfTheTax) {
  struct Case {
    const char* what;
    std::string other;
    std::vector<std::string> amounts;
    std::string rate;
    // Reading a number stops at the mark: 5*.00 counts as 5 and *10 as 0, which is why the third
    // case totals 5 and not 15.
    double nonCode, other_, nonTaxable, tax, total;
  } cases[] = {
      {"40.00 marked at .06", "", {"40.00*"}, ".06", 40, 0, 40, 0, 40},
      {"40.00 unmarked at .06", "", {"40.00"}, ".06", 40, 0, 0, 40 * .06, 40 + 40 * .06},
      {"mark anywhere, other charges marked", "5*.00", {"*10"}, ".10", 0, 5, 5, 0, 5},
      {"five amounts", "1", {"1", "2", "3", "4", "5*"}, "0", 15, 1, 5, 0, 16},
  };
  for (const Case& c : cases) {
    Invoice inv = WithAmounts(c.other, c.amounts);
    ComputeInvoiceTotals(inv, c.rate);
    EXPECT_DOUBLE_EQ(inv.sums.nonCodeTotal, c.nonCode) << c.what;
    EXPECT_DOUBLE_EQ(inv.sums.otherCharges, c.other_) << c.what;
    EXPECT_DOUBLE_EQ(inv.sums.nonTaxable, c.nonTaxable) << c.what;
    EXPECT_DOUBLE_EQ(inv.sums.salesTax, c.tax) << c.what;
    EXPECT_DOUBLE_EQ(inv.sums.total, c.total) << c.what;
  }
}

TEST(InvoiceTotals, ExtensionsAreHeldInSinglePrecision) {
  Invoice inv;
  inv.itemCount = 1;
  inv.items[0] = {"3", "B12*", "WIDGET", "9.95"};
  ComputeInvoiceTotals(inv, ".06");
  const double single = static_cast<double>(static_cast<float>(3 * 9.95));
  // Makes sure that 3 * 9.95 really changes when narrowed to a float. If it did not, the
  // comparisons below would pass in either precision.
  ASSERT_NE(single, 3 * 9.95);
  EXPECT_EQ(inv.sums.codeItemTotal, single);
  EXPECT_EQ(inv.sums.nonTaxable, single);
  EXPECT_EQ(inv.sums.salesTax, 0);
  EXPECT_EQ(inv.unitPrices[0], 9.95);
}

TEST(InvoiceTotals, LinesStopAtTheFirstEmptyOneAndTheCount) {
  Invoice inv;
  inv.itemCount = 3;
  inv.items[0] = {"1", "A1", "", "1"};
  inv.items[1] = {"", "", "GAP", "100"};
  inv.items[2] = {"1", "A3", "", "10"};
  inv.items[3] = {"1", "A4", "", "1000"};  // beyond the count
  ComputeInvoiceTotals(inv, "0");
  // The second line has neither quantity nor item number and ends the list, so the 10 on the third
  // line is left out although the count is 3.
  EXPECT_EQ(inv.sums.codeItemTotal, 1);
  EXPECT_EQ(LinesInUse(inv), 1);
}

TEST(InvoiceTotals, PaymentsAndDebitsMoveTheBalance) {
  Invoice inv = WithAmounts("", {"100"});
  inv.transactionCount = 2;
  inv.transactions[0] = {"P", "60.004", "010195", "CHECK"};
  inv.transactions[1] = {"D", "-25.00", "010295", "RETURNED"};
  ComputeInvoiceTotals(inv, "0");
  // 60.004 counts as 60.00, and the debit carries its own minus sign: 60 - 25 is 35 paid, leaving
  // 65 of the 100.
  EXPECT_DOUBLE_EQ(inv.sums.amountPaid, 35);
  EXPECT_DOUBLE_EQ(inv.sums.balanceDue, 65);
  inv.transactionCount = 1;
  ComputeInvoiceTotals(inv, "0");
  EXPECT_DOUBLE_EQ(inv.sums.balanceDue, 40);  // the debit of -25.00 raised it by 25
}
