#include "customers/store/invoicefigures.h"

#include <gtest/gtest.h>

#include "customers/searchfixture.h"

namespace {
CustomerRecord Read(int n) { return UnpackRecord(PackRecord(FixtureCustomer(n))); }
}  // namespace

TEST(InvoiceFigures, SearchReportRoundsEachShare) {
  struct Case {
    int record;
    double invoices, collected, balance, tax;
  } cases[] = {
      {1, 159.00, 106.00, 53.00, 6.00},
      {2, 212.00, 200.00, 12.00, 11.32},  // 12/212 rounded to 7 places, times 200, to cents
      {3, 31.80, 31.20, 0.60, 1.20},      // the credit on the 0.00 invoice carries no tax
      {4, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    InvoiceFigures f = SearchReportFigures(Read(c.record));
    EXPECT_DOUBLE_EQ(f.invoices, c.invoices) << c.record;
    EXPECT_DOUBLE_EQ(f.collected, c.collected) << c.record;
    EXPECT_DOUBLE_EQ(f.balance, c.balance) << c.record;
    EXPECT_DOUBLE_EQ(f.salesTax, c.tax) << c.record;
  }
}

// An invoice total of 0 gives a tax ratio of 0: a payment against it is not sales tax.
TEST(InvoiceFigures, ZeroTotalHasNoTaxShare) {
  EXPECT_EQ(TaxRatio(5, 0), 0);
  EXPECT_DOUBLE_EQ(TaxRatio(6, 106), 6.0 / 106);
  CustomerRecord rec;
  Field(rec, 23) = "0.00";
  Field(rec, 24) = "-25.00";
  Field(rec, 37) = "0.00";
  EXPECT_EQ(SearchReportFigures(rec).salesTax, 0);
  EXPECT_EQ(SortedReportFigures(rec).salesTax, 0);
  EXPECT_DOUBLE_EQ(SearchReportFigures(rec).collected, 25);
}

// The sorted report keeps the amounts as they read and the ratio in single precision.
TEST(InvoiceFigures, SortedReportDoesNotRound) {
  CustomerRecord rec;
  Field(rec, 23) = "10.005";
  Field(rec, 24) = "0";
  Field(rec, 37) = "1";
  InvoiceFigures sorted = SortedReportFigures(rec);
  InvoiceFigures search = SearchReportFigures(rec);
  EXPECT_DOUBLE_EQ(sorted.invoices, 10.005);
  EXPECT_DOUBLE_EQ(search.invoices, 10.01);
  EXPECT_DOUBLE_EQ(sorted.salesTax, static_cast<float>(1 / 10.005) * 10.005);
  EXPECT_DOUBLE_EQ(search.salesTax, 1.00);

  ReportTotals t;
  AddFigures(t, SearchReportFigures(Read(1)));
  AddFigures(t, SearchReportFigures(Read(3)));
  EXPECT_EQ(t.records, 2);
  EXPECT_DOUBLE_EQ(t.invoices, 190.80);
  EXPECT_DOUBLE_EQ(t.earnings, 137.20);
  EXPECT_DOUBLE_EQ(t.balance, 53.60);
  EXPECT_DOUBLE_EQ(t.salesTax, 7.20);
}
