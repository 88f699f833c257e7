#include "invoicing/screens/summary.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/keys.h"
#include "support/harness.h"

namespace {
struct SummaryFixture {
  Harness h;
  // Item n gets quantity 1 and unit price n, so the extensions of n items add up to n(n+1)/2. The
  // zero rate in field 20 keeps sales tax out of the totals.
  SummaryFixture(int items) {
    h.prog.db.record = BlankRecord();
    Field(h.prog.db.record, 20) = "0";
    Invoice& inv = h.prog.invoicing.invoice;
    inv.itemCount = static_cast<int16_t>(items);
    for (int i = 0; i < items; ++i)
      inv.items[i] = {"1", "P" + std::to_string(i + 1), "PART", std::to_string(i + 1)};
    h.term.keepScreens = true;
  }
  // True means the summary returned by itself; false means it was still waiting for a key when the
  // queued ones were used up.
  bool Run() { return h.Run([&] { ShowInvoiceSummary(InvoiceDeskOf(h.prog)); }); }
};
}  // namespace

TEST(InvoiceSummary, LinesComeInPagesOfElevenTenAndNine) {
  struct Case {
    int items;
    int waits;  // press-any-key waits before the totals
  } cases[] = {{0, 0}, {1, 1}, {11, 1}, {12, 2}, {21, 2}, {22, 3}, {30, 3}};
  for (const Case& c : cases) {
    SummaryFixture f(c.items);
    for (int w = 0; w < c.waits; ++w) f.h.term.Type(" ");
    ASSERT_FALSE(f.Run()) << c.items;  // waiting for Enter under the transactions
    EXPECT_NE(f.h.Screen().find("Press <Enter> to continue..."), std::string::npos) << c.items;
    EXPECT_NE(f.h.Screen().find("          TOTAL: "), std::string::npos) << c.items;
  }
}

TEST(InvoiceSummary, ThePagesAndTheTotalsBlock) {
  SummaryFixture f(12);
  Invoice& inv = f.h.prog.invoicing.invoice;
  inv.header[5] = "2.50";
  inv.header[7] = "10";
  // One key turns page one and leaves the run waiting below page two, so the rows checked next are
  // those of item 12.
  f.h.term.Type(" ");
  ASSERT_FALSE(f.Run());
  // The first page: lines 1-11 from row 5, unit price at column 55, extension at column 68.
  EXPECT_TRUE(f.h.term.Shown("  Qty.   Part number       Description"));
  ASSERT_FALSE(f.h.term.screens.empty());
  // Page two repeats the heading; line 12 is its first line.
  EXPECT_EQ(f.h.Text(2, 3, 4), "Qty.");
  EXPECT_EQ(f.h.Text(5, 3, 1), "1");
  EXPECT_EQ(f.h.Text(5, 10, 3), "P12");
  EXPECT_EQ(f.h.Text(5, 55, 9), "$   12.00");
  EXPECT_EQ(f.h.Text(5, 68, 9), "$   12.00");
  // Page two ended with the last line: the totals start on a cleared screen.
  SummaryFixture g(12);
  g.h.prog.invoicing.invoice.header[5] = "2.50";
  g.h.prog.invoicing.invoice.header[7] = "10";
  g.h.term.Type(" ").Type(" ");
  ASSERT_FALSE(g.Run());
  EXPECT_EQ(g.h.Row(1), std::string(80, '-'));
  // 1 + 2 + ... + 12 = 78.00; with 10.00 of non-code charges and 2.50 of other charges the total
  // is 90.50.
  EXPECT_EQ(g.h.Text(2, 1, 26), "Code-Items       $   78.00");
  EXPECT_EQ(g.h.Text(3, 1, 26), "Non-code Items   $   10.00");
  EXPECT_EQ(g.h.Text(4, 1, 26), "OTHER CHGS AMT.: $    2.50");
  EXPECT_EQ(g.h.Text(5, 1, 26), "      Sales tax: $    0.00");
  EXPECT_EQ(g.h.Text(6, 1, 26), "          TOTAL: $   90.50");
  EXPECT_EQ(g.h.Row(7), std::string(80, '-'));
  EXPECT_EQ(g.h.Text(8, 1, 21), "Transactions Summary:");
  EXPECT_EQ(g.h.Text(11, 1, 21), "BALANCE DUE:$   90.50");
}

// The summary shows each line's extension as the totals hold it, in single precision: 3 x
// 9.005 is 27.015 in 8-byte floating point (27.02 on screen) but 27.01499... as a single.
TEST(InvoiceSummary, ExtensionsAreTheSinglePrecisionOnesTheTotalsAdd) {
  SummaryFixture f(1);
  f.h.prog.invoicing.invoice.items[0] = {"3", "P1", "PART", "9.005"};
  f.h.term.Type(" ");
  ASSERT_FALSE(f.Run());
  EXPECT_TRUE(f.h.term.Shown("$    9.01    $   27.01"));
  EXPECT_FALSE(f.h.term.Shown("27.02"));
  EXPECT_TRUE(f.h.term.Shown("Code-Items       $   27.01"));
}

TEST(InvoiceSummary, TransactionsAreListedAsTyped) {
  SummaryFixture f(0);
  Invoice& inv = f.h.prog.invoicing.invoice;
  inv.header[7] = "100";
  inv.transactionCount = 2;
  inv.transactions[0] = {"P", "60.00", "030695", "CHECK 101"};
  inv.transactions[1] = {"D", "-25.00", "031095", "RETURNED"};
  f.h.term.Key(Key::Esc).Key(Key::Enter);
  EXPECT_TRUE(f.Run());
  std::string s = f.h.Screen();
  size_t at = s.find("Transactions Summary:");
  ASSERT_NE(at, std::string::npos);
  // Screen rows count from 1, so the newlines ahead of the heading plus one give its row.
  int row = static_cast<int>(std::count(s.begin(), s.begin() + static_cast<long>(at), '\n')) + 1;
  EXPECT_EQ(f.h.Text(row + 1, 1, 71),
            "Type           Date               Amount            Pymt method / other");
  EXPECT_EQ(f.h.Text(row + 2, 1, 63),
            "P             030695              $60.00              CHECK 101");
  EXPECT_EQ(f.h.Text(row + 3, 35, 7), "$-25.00");
  // The negative amount adds to the debt: 100.00 - 60.00 + 25.00 = 65.00.
  EXPECT_EQ(f.h.Text(row + 5, 1, 21), "BALANCE DUE:$   65.00");
}
