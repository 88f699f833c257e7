#include "receivables/store/shares.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console/format.h"

TEST(LedgerShares, SplitOfAPaymentAndADebit) {
  struct Case {
    double a, t, s, x, r;
    const char *nonTaxable, *taxable, *tax;
  } cases[] = {
      // 50.00 paid on an invoice of 100.00 at a rate of .06: total 106.00, tax 6.
      {50.00, 106.00, 0, 6.0, .06, "0", "47.17", "2.83"},
      {-25.00, 106.00, 0, 6.0, .06, "0", "-23.58", "-1.42"},
      // An invoice whose total is 0: the whole non-taxable sum, no tax.
      {30.00, 0, 12.5, 0, .06, "12.5", "17.5", "0"},
      // A customer without tax: the whole amount is non-taxable.
      {40.00, 40.00, 0, 0, 0, "40", "0", "0"},
      // Half the invoice paid: half of each part.
      {53.00, 106.00, 20, 4.8, .06, "10", "40.6", "2.4"},
  };
  for (const Case& c : cases) {
    LedgerShares sh = ComputeLedgerShares(c.a, c.t, c.s, c.x, c.r);
    EXPECT_EQ(ShareText(sh.nonTaxable), c.nonTaxable) << c.a << " of " << c.t;
    EXPECT_EQ(ShareText(sh.taxable), c.taxable) << c.a << " of " << c.t;
    EXPECT_EQ(ShareText(sh.tax), c.tax) << c.a << " of " << c.t;
  }
}

TEST(LedgerShares, TheThreeSharesAddUpToTheAmount) {
  // 1.91 on an invoice of 80.00 taxable and 20.00 non-taxable at 7.25%: the shares rounded one
  // by one would be .36, 1.44 and .10, a cent short.
  LedgerShares sh = ComputeLedgerShares(1.91, 105.80, 20, 5.8, .0725);
  EXPECT_EQ(ShareText(sh.nonTaxable), ".36");
  EXPECT_EQ(ShareText(sh.tax), ".1");
  EXPECT_EQ(ShareText(sh.taxable), "1.45");
  for (int cents = 1; cents <= 20000; cents += 37) {
    double a = cents / 100.0;
    LedgerShares s = ComputeLedgerShares(a, 105.80, 20, 5.8, .0725);
    EXPECT_NEAR(s.nonTaxable + s.taxable + s.tax, a, 0.0001) << a;
    EXPECT_EQ(RoundToPlaces(s.nonTaxable + s.taxable + s.tax, 2), RoundToPlaces(a, 2)) << a;
  }
}

TEST(TypedAmount, CommasSignsAndRefusals) {
  struct Case {
    const char* typed;
    bool debit;
    const char* recorded;  // "" = refused, asked again
  } cases[] = {
      {"50.00", false, "50.00"},     {"1,250.00", false, "1250.00"},
      {"25.00", true, "-25.00"},     {"-25", true, "-25"},
      {"+25", true, "-25"},          {" 12.5 ", false, "12.5"},
      {".50", false, ".50"},         {"12.50 cash", false, "12.50 cash"},
      {"", false, ""},               {"   ", true, ""},
      {"abc", false, ""},            {"$12", false, ""},
      {"-", true, ""},               {".", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedAmountText(c.typed, c.debit), c.recorded) << '"' << c.typed << '"';
  }
  EXPECT_EQ(NumberValue(TypedAmountText("1,250.00", false)), 1250.0);
}
