/*
 * Turns text entries into ledger items, then checks how their values are read, which items a
 * filter lists and how totals add up. Item() supplies the entries, with a non-taxable share of 0,
 * a taxable share of 9.43 and a tax of .57 unless a test reads other fields.
 */
#include "receivables/store/ledger.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
LedgerItem Item(const char* account, const char* record, const char* amount = "10") {
  LedgerEntry e;
  e.date = "050395";
  e.account = account;
  e.amount = amount;
  e.method = "ck";
  e.invoice = "100001";
  e.record = record;
  e.nonTaxable = "0", e.taxable = "9.43", e.tax = ".57";
  return MakeLedgerItem(e);
}
}  // namespace

TEST(LedgerListing, ItemsAsRead) {
  LedgerItem it = Item("ab32x   ", "2.6", "12.345");
  EXPECT_EQ(it.account, "AB32X");
  // Record text is rounded to the nearest whole number, so 2.6 gives 3; the amount is rounded to
  // cents.
  EXPECT_EQ(it.record, 3);
  EXPECT_DOUBLE_EQ(it.amount, 12.35);
  EXPECT_EQ(Item("1", "not a number", "cash").amount, 0);
}

TEST(LedgerListing, AccountTextAnywhereAndTheLastSearch) {
  // Indexes 0 to 10 exist and record 4 alone is marked, so record 11 is the first one past the
  // end.
  std::vector<int16_t> marks(11, 0);
  marks[4] = -1;
  struct Case {
    const char* account;
    const char* record;
    bool lastSearch;
    const char* text;
    bool listed;
  } cases[] = {
      {"3201", "1", false, "32", true},  {"1320", "1", false, "32", true},
      {"1132", "1", false, "32", true},  {"1302", "1", false, "32", false},
      {"1302", "1", false, "", true},    {"x9", "4", true, "", true},
      {"x9", "5", true, "", false},      {"x9", "4", true, "X", true},
      {"x9", "4", true, "Y", false},
      // A record number outside the marks cannot have been found by the search.
      {"x9", "0", true, "", false},      {"x9", "11", true, "", false},
      {"x9", "-3", true, "", false},     {"x9", "40000", true, "", false},
  };
  for (const Case& c : cases) {
    LedgerFilter f{c.lastSearch, &marks, LedgerAccountText(c.text)};
    EXPECT_EQ(IsListed(Item(c.account, c.record), f), c.listed) << c.account << " " << c.record;
  }
  // No search made yet: nothing is marked.
  LedgerFilter none{true, nullptr, ""};
  EXPECT_FALSE(IsListed(Item("1", "1"), none));
}

TEST(LedgerListing, TotalsAreOfTheRoundedValues) {
  LedgerTotals t;
  // 50.004 counts as 50.00 before it is added; summing the raw values would give 25.004.
  t.Add(Item("1", "1", "50.004"));
  t.Add(Item("1", "1", "-25.00"));
  EXPECT_DOUBLE_EQ(t.payments, 25.0);
  EXPECT_DOUBLE_EQ(t.taxable, 18.86);
  EXPECT_DOUBLE_EQ(t.tax, 1.14);
}
