#include "customers/store/sorts.h"

#include <gtest/gtest.h>

#include "console/sort.h"
#include "customers/searchfixture.h"
#include "support/harness.h"

namespace {
std::vector<int> Order(const SortTable& t, int n) {
  std::vector<int> out;
  for (int i = 1; i <= n; ++i) out.push_back(t[static_cast<size_t>(i)].record);
  return out;
}
std::string Key(const SortTableEntry& e) { return std::string(e.key.data(), e.key.size()); }
}  // namespace

TEST(Sorts, AllRecordsOnNameVacantLast) {
  TempFolder tmp;
  tmp.Write("record.dta", FixtureRecordFile());
  SortTable table(11);
  MatchFlags flags(11, 0);
  SortTake take = TakeSortEntries(table, flags, 4, 3, false);
  ASSERT_TRUE(take.ok);
  ASSERT_EQ(take.count, 4);
  EXPECT_EQ(Key(table[1]), "SMITH,");  // upper-cased, six characters
  SortByKey(table, take.count);
  EXPECT_EQ(Order(table, 4), (std::vector<int>{2, 3, 1, 4}));
  EXPECT_EQ(Key(table[4]), "~     ");
}

TEST(Sorts, LastSearchTakesTheMarkedRecordsInRecordOrder) {
  TempFolder tmp;
  tmp.Write("record.dta", FixtureRecordFile());
  SortTable table(11);
  MatchFlags flags(11, 0);
  EXPECT_EQ(HighestMarked(flags, 4), 0);
  flags[1] = flags[3] = -1;
  flags[7] = -1;  // above top: left out
  EXPECT_EQ(HighestMarked(flags, 4), 3);
  SortTake take = TakeSortEntries(table, flags, 4, 6, true);
  ASSERT_EQ(take.count, 2);
  EXPECT_EQ(Order(table, 2), (std::vector<int>{1, 3}));
  SortByKey(table, 2);
  EXPECT_EQ(Order(table, 2), (std::vector<int>{3, 1}));  // CHICAGO before SPRINGFIELD
}

// Keys equal in their first six characters stay in the order the system's sort leaves them,
// which the sort's own order decides, not the record numbers.
TEST(Sorts, EqualKeysInTheSortsOwnOrder) {
  SortTable table(6);
  const char* keys[] = {"BB    ", "AAAAAA", "BB    ", "AAAAAA", "BB    "};
  for (int i = 1; i <= 5; ++i) {
    table[static_cast<size_t>(i)].record = static_cast<int16_t>(i);
    std::copy_n(keys[i - 1], 6, table[static_cast<size_t>(i)].key.begin());
  }
  // The same entries as bytes through the sort itself give the expected order.
  std::string bytes(40, '\0');
  for (int i = 1; i <= 5; ++i) PackSortEntry(table[static_cast<size_t>(i)], bytes.data() + (i - 1) * 8);
  SortEntries(bytes.data(), 5, SortOrder::kAscending, 8, 2, 6);
  std::vector<int> expected;
  for (int i = 0; i < 5; ++i) expected.push_back(UnpackSortEntry(bytes.data() + i * 8).record);
  SortByKey(table, 5);
  EXPECT_EQ(Order(table, 5), expected);
  EXPECT_EQ(Key(table[1]), "AAAAAA");
  EXPECT_EQ(Key(table[5]), "BB    ");
}

// A full-sized table of few distinct keys ends as the same entries sorted as bytes do.
TEST(Sorts, AFullTableEndsAsItsBytesSortedByTheSystemsSort) {
  const int n = 32767;
  SortTable table(static_cast<size_t>(n) + 1);
  std::string bytes(static_cast<size_t>(n) * 8, '\0');
  for (int i = 1; i <= n; ++i) {
    SortTableEntry& e = table[static_cast<size_t>(i)];
    e.record = static_cast<int16_t>(i);
    std::string key = std::string(1, static_cast<char>('A' + (i * 7919) % 5)) + "MITH" +
                      std::string(1, (i % 3) ? ',' : '\xE9');
    std::copy_n(key.data(), 6, e.key.begin());
    PackSortEntry(e, bytes.data() + (i - 1) * 8);
  }
  SortEntries(bytes.data(), n, SortOrder::kAscending, 8, 2, 6);
  SortByKey(table, n);
  for (int i = 1; i <= n; ++i) {
    SortTableEntry want = UnpackSortEntry(bytes.data() + (i - 1) * 8);
    ASSERT_EQ(table[static_cast<size_t>(i)].record, want.record) << i;
    ASSERT_EQ(Key(table[static_cast<size_t>(i)]), Key(want)) << i;
  }
  EXPECT_EQ(table[0].record, 0);  // element 0 is never touched
}
