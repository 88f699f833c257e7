#include "customers/store/sorts.h"

#include <gtest/gtest.h>

#include "console/sort.h"
#include "customers/searchfixture.h"
#include "customers/store/recordfile.h"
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

// Taken from the file's image, the table and the count are the walk's: all records or the
// marked ones, a table with less room than the records, a field of the invoice slots; a file
// that holds fewer records than wanted, or none, is left to the walk.
TEST(Sorts, TheImageTakesWhatTheWalkTakes) {
  const struct Case {
    const char* what;
    int records;  // in the file (-1: no file)
    int top, tableSize, field;
    std::vector<int> marked;  // empty: all records
    bool fromImage;
  } cases[] = {{"all records", 9, 9, 12, 3, {}, true},
               {"the marked ones", 9, 9, 12, 6, {2, 5, 9, 11}, true},
               {"less room than records", 9, 9, 5, 3, {}, true},
               {"less room than the marked", 9, 9, 3, 3, {1, 2, 3, 4}, true},
               {"an invoice slot's field", 9, 9, 12, 23, {}, true},
               {"fewer records than the top", 6, 9, 12, 3, {}, false},
               {"the marked beyond the file", 6, 9, 12, 3, {2, 8}, false},
               {"no file", -1, 4, 12, 3, {}, false}};
  for (const Case& k : cases) {
    TempFolder tmp;
    if (k.records >= 0) {
      std::string file;
      for (int n = 1; n <= k.records; ++n) file += PackRecord(FixtureCustomer((n * 3) % 4 + 1));
      tmp.Write("record.dta", file);
    }
    MatchFlags flags(13, 0);
    for (int r : k.marked) flags[static_cast<size_t>(r)] = -1;
    const bool lastSearch = !k.marked.empty();
    SortTable walked(static_cast<size_t>(k.tableSize)), imaged(static_cast<size_t>(k.tableSize));
    RecordFileImage image;
    std::string error;
    ASSERT_TRUE(ReadRecordFileImage(image, error)) << k.what;
    SortTake fromImage;
    ASSERT_EQ(TakeSortEntriesFromImage(imaged, flags, k.top, k.field, lastSearch, image, fromImage),
              k.fromImage)
        << k.what;
    if (!k.fromImage) continue;
    SortTake take = TakeSortEntries(walked, flags, k.top, k.field, lastSearch);
    ASSERT_TRUE(take.ok) << k.what;
    EXPECT_TRUE(fromImage.ok) << k.what;
    ASSERT_EQ(fromImage.count, take.count) << k.what;
    for (int i = 1; i <= take.count; ++i) {
      EXPECT_EQ(imaged[static_cast<size_t>(i)].record, walked[static_cast<size_t>(i)].record)
          << k.what << " " << i;
      EXPECT_EQ(Key(imaged[static_cast<size_t>(i)]), Key(walked[static_cast<size_t>(i)]))
          << k.what << " " << i;
    }
  }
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
