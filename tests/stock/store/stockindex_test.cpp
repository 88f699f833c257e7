/*
 * Checks the index built from STOCK.DAT, the look-ups made through it and the writing of single
 * records back to the file. A test puts raw record bytes in the temporary folder, calls
 * BuildStockIndex to fill s, and then looks items up or reads the entries. Entries count from 1 in
 * item number order and each carries its record number, also from 1, so position and record
 * differ: A9 is record 3 but entry 1. A successful look-up sets the current item, record and
 * position in s, which WriteStockItem then uses, so build, find and write must come in that order.
 */
#include "stock/store/stockindex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <functional>
#include <random>

#include "console/format.h"
#include "console/sort.h"
#include "kernels/simd.h"

#include "stock/stock_fixture.h"
#include "support/harness.h"

namespace {
struct StockIndexTest : ::testing::Test {
  TempFolder folder;
  StockState s;

  // The record number after the @ tells entries with equal item numbers apart, so two orders of
  // the same duplicates do not compare equal.
  std::vector<std::string> Order() const {
    std::vector<std::string> out;
    for (int i = 1; i <= s.count; ++i)
      out.push_back(EntryItemNumber(s.index[static_cast<size_t>(i)]) + "@" +
                    std::to_string(s.index[static_cast<size_t>(i)].record));
    return out;
  }
};

TEST_F(StockIndexTest, GoldenFileIndexesThreeItemsInItemNumberOrder) {
  folder.Write("STOCK.DAT", GoldenStockBytes());
  StockBuildResult r = BuildStockIndex(s, "");
  ASSERT_TRUE(r.file);
  EXPECT_EQ(r.count, 3);
  EXPECT_FALSE(r.created);
  EXPECT_EQ(Order(), (std::vector<std::string>{"A9@3", "B12@1", "C7@2"}));
  EXPECT_EQ(folder.Read("STOCK.DAT"), GoldenStockBytes());  // reading changes nothing
  EXPECT_EQ(s.currentRecord, 0);
}

// A record is 111 bytes and a shorter tail is not counted: 110 bytes hold no item, and 1115 hold
// ten with 5 bytes left over. The loop overshoots by up to a record and resize cuts the file to
// the exact length.
TEST_F(StockIndexTest, OnlyWholeRecordsCount) {
  const std::string one = StockRecordBytes(GoldenStockBytes(), 1);
  struct Case {
    size_t bytes;
    int items;
  } cases[] = {{0, 0}, {110, 0}, {111, 1}, {1110, 10}, {1115, 10}};
  for (const Case& k : cases) {
    std::string file;
    while (file.size() < k.bytes) file += one;
    file.resize(k.bytes);
    folder.Write("STOCK.DAT", file);
    EXPECT_EQ(BuildStockIndex(s, "").count, k.items) << k.bytes << " bytes";
    EXPECT_EQ(StockRecordsInFile(""), k.items) << k.bytes << " bytes";
    EXPECT_EQ(folder.Read("STOCK.DAT").size(), k.bytes) << "the file is left as it was";
  }
}

TEST_F(StockIndexTest, MissingFileIsMadeEmpty) {
  StockBuildResult r = BuildStockIndex(s, "");
  ASSERT_TRUE(r.file);
  EXPECT_TRUE(r.created);
  EXPECT_EQ(r.count, 0);
  EXPECT_TRUE(folder.Exists("STOCK.DAT"));
  EXPECT_EQ(folder.Read("STOCK.DAT"), "");
  EXPECT_FALSE(FindStockItem(s, "", "B12"));
}

TEST_F(StockIndexTest, DataFolderIsWhereTheFileIs) {
  std::filesystem::create_directories(folder.path() / "data");
  folder.Write("data/STOCK.DAT", GoldenStockBytes());
  EXPECT_EQ(BuildStockIndex(s, (folder.path() / "data").string()).count, 3);
  EXPECT_TRUE(FindStockItem(s, (folder.path() / "data").string() + "/", "C7"));
  // A build in the wrong folder would have made an empty STOCK.DAT here, as it does wherever the
  // file is missing.
  EXPECT_FALSE(folder.Exists("STOCK.DAT"));
}

TEST_F(StockIndexTest, UnreadableFileGivesItsPathAndReason) {
  std::filesystem::create_directories(folder.path() / "STOCK.DAT");
  StockBuildResult r = BuildStockIndex(s, "");
  EXPECT_FALSE(r.file);
  EXPECT_EQ(r.file.path, "STOCK.DAT");
  EXPECT_FALSE(r.file.reason.empty());
  EXPECT_EQ(r.count, 0);
}

// The limit applies in record order, before the sort: A9 would be the first entry, yet it is left
// out because it is record 3. The capacity has to be set before the build.
TEST_F(StockIndexTest, RecordsBeyondTheCapacityAreNotIndexed) {
  folder.Write("STOCK.DAT", GoldenStockBytes());
  s.capacity = 2;
  StockBuildResult r = BuildStockIndex(s, "");
  EXPECT_TRUE(r.beyondCapacity);
  EXPECT_EQ(r.count, 2);
  EXPECT_TRUE(FindStockItem(s, "", "B12"));
  EXPECT_TRUE(FindStockItem(s, "", "C7"));
  EXPECT_FALSE(FindStockItem(s, "", "A9"));  // record 3
}

// The text must equal the item number without its padding, so B1, B123 and B12 with a blank behind
// it all fail. The last case agrees with B12 over the whole 14-byte field and differs only beyond
// it, so a look-up that cut the text to the field would wrongly find it.
TEST_F(StockIndexTest, LookUpFoldsToUpperCaseAndMatchesWholeItemNumbers) {
  folder.Write("STOCK.DAT", GoldenStockBytes());
  BuildStockIndex(s, "");
  struct Case {
    const char* text;
    int record;  // 0: not found
  } cases[] = {{"b12", 1}, {"B12", 1}, {"c7", 2}, {"A9", 3}, {"B1", 0}, {"B123", 0},
               {"", 0},    {"B12 ", 0}, {"Z~", 0}, {"b12           x", 0}};
  for (const Case& k : cases) {
    // A failed look-up leaves the current record as it was, so without this reset a not-found case
    // would still show the record of the case before.
    s.currentRecord = 0;
    StockFind f = FindStockItem(s, "", k.text);
    EXPECT_EQ(f.found, k.record != 0) << '"' << k.text << '"';
    EXPECT_EQ(s.currentRecord, k.record) << '"' << k.text << '"';
    if (k.record != 0) {
      EXPECT_EQ(PackStockItem(s.current), StockRecordBytes(GoldenStockBytes(), k.record));
      EXPECT_EQ(s.index[static_cast<size_t>(s.currentPosition)].record, k.record);
    }
  }
}

TEST_F(StockIndexTest, FailedLookUpLeavesTheCurrentItem) {
  folder.Write("STOCK.DAT", GoldenStockBytes());
  BuildStockIndex(s, "");
  ASSERT_TRUE(FindStockItem(s, "", "C7"));
  EXPECT_FALSE(FindStockItem(s, "", "B1"));
  EXPECT_EQ(s.currentRecord, 2);
  EXPECT_EQ(s.currentPosition, 3);
  EXPECT_EQ(TrimRight(s.current.itemNumber), "C7");
}

TEST_F(StockIndexTest, RecordGoneFromTheFileIsNotFoundAndSaysWhy) {
  folder.Write("STOCK.DAT", GoldenStockBytes());
  BuildStockIndex(s, "");
  ASSERT_TRUE(FindStockItem(s, "", "B12"));
  // Record 2 takes bytes 111 to 221, so only 89 of its bytes are left. The index still lists C7;
  // the look-up fails on reading the record, and B12 stays the current item.
  folder.Write("STOCK.DAT", GoldenStockBytes().substr(0, 200));  // C7's record cut short
  StockFind f = FindStockItem(s, "", "C7");
  EXPECT_FALSE(f.found);
  EXPECT_FALSE(f.file);
  EXPECT_EQ(f.file.path, "STOCK.DAT");
  EXPECT_EQ(s.currentRecord, 1);
}

TEST_F(StockIndexTest, WriteChangesOnlyTheItemsOwnBytes) {
  const std::string golden = GoldenStockBytes();
  folder.Write("STOCK.DAT", golden);
  BuildStockIndex(s, "");
  ASSERT_TRUE(FindStockItem(s, "", "C7"));
  s.current.onHand = 7;
  s.current.usageQty = 3;
  ASSERT_TRUE(WriteStockItem(s, ""));
  // Record 2 starts at byte 111. The usage is a 4-byte little-endian float at offset 57, where 3.0
  // is 00 00 40 40, and the count on hand is the last two bytes, at offset 109. The strings are
  // given their lengths because they hold zero bytes, which would otherwise end them early.
  std::string expected = golden;
  expected.replace(111 + 57, 4, std::string("\x00\x00\x40\x40", 4));  // usage 3.0
  expected.replace(111 + 109, 2, std::string("\x07\x00", 2));         // 7 on hand
  EXPECT_EQ(folder.Read("STOCK.DAT"), expected);  // the junk after the records stays too
}

TEST_F(StockIndexTest, FailedWriteGivesItsPathAndReason) {
  std::filesystem::create_directories(folder.path() / "STOCK.DAT");
  StockFileResult r = WriteStockRecord("", 1, DeletedStockItem());
  EXPECT_FALSE(r);
  EXPECT_EQ(r.path, "STOCK.DAT");
  EXPECT_FALSE(r.reason.empty());
  StockState none;
  EXPECT_FALSE(WriteStockItem(none, "")) << "no current item: nothing to write";
}

// The second byte decides: ~ (0x7E) is above the digits and capital letters, so Z~ follows even
// fourteen Zs. The two deleted items take entries 7 and 8, and FirstDeletedEntry gives the lower.
TEST_F(StockIndexTest, DeletedItemsSortBehindEveryOrdinaryItemNumber) {
  const std::vector<std::string> numbers = {"Z~", "ZZZZZZZZZZZZZZ", "9", "A-1", "Z", "B12",
                                            "Z~", "0/1"};
  std::string file;
  for (const std::string& n : numbers) {
    StockItem item = DeletedStockItem();
    item.itemNumber = n;
    file += PackStockItem(item);
  }
  folder.Write("STOCK.DAT", file);
  BuildStockIndex(s, "");
  std::vector<std::string> got;
  for (int i = 1; i <= s.count; ++i) got.push_back(EntryItemNumber(s.index[static_cast<size_t>(i)]));
  EXPECT_EQ(got, (std::vector<std::string>{"0/1", "9", "A-1", "B12", "Z", "ZZZZZZZZZZZZZZ", "Z~",
                                           "Z~"}));
  EXPECT_EQ(FirstDeletedEntry(s), 7);
}

TEST_F(StockIndexTest, EntriesAreFoundByRecordNumberWhateverTheirPosition) {
  folder.Write("STOCK.DAT", GoldenStockBytes());
  BuildStockIndex(s, "");
  EXPECT_EQ(IndexPositionOfRecord(s, 3), 1);
  EXPECT_EQ(IndexPositionOfRecord(s, 1), 2);
  // Renaming changes the entry where it stands, so the index is out of order until SortStockIndex
  // runs. The record number moves with the entry, and record 3 is then found at position 3, behind
  // B12 and C7.
  SetEntryItemNumber(s.index[1], "D1");  // A9 renamed: the sort moves it to the end
  SortStockIndex(s);
  EXPECT_EQ(IndexPositionOfRecord(s, 3), 3);
  EXPECT_EQ(IndexPositionOfRecord(s, 4), 0);
  EXPECT_EQ(FirstDeletedEntry(s), 0);
}

// The index of a large file ends in the order the console's sort gives it, whatever the item
// numbers: distinct ones of one shape or of many, ones that differ only in their last byte or
// in bytes above 127, ones too varied for a short key, and equal ones (deleted items among
// them), whose order among themselves is the quicksort's; with the keys cut by the kernels
// and by the tables alike.
TEST_F(StockIndexTest, LargeIndexesEndInTheOrderOfTheConsolesSort) {
  // The fixed seed repeats the same numbers in every run of the test. The generator is not reset
  // between kernel variants, so each variant sorts different random files, each against its own
  // reference.
  std::mt19937 random(7);
  auto digits = [&](int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += static_cast<char>('0' + random() % 10);
    return t;
  };
  struct Case {
    const char* what;
    int count;
    std::function<std::string(int)> number;  // the item number of record n
  } cases[] = {
      {"letter and digits, distinct", 3000,
       [](int n) { return std::string(1, static_cast<char>('A' + n % 26)) + std::to_string(100000 + (n * 7919) % 1000003); }},
      {"distinct in the last byte only", 200,
       [](int n) { return "PART-NUMBER-" + std::string(1, static_cast<char>(' ' + n % 95)) + std::string(1, static_cast<char>('!' + n / 95)); }},
      {"bytes above 127", 500,
       [](int n) { return std::string(1, static_cast<char>(0x80 + n % 128)) + std::to_string(n); }},
      {"too varied for a short key", 2000,
       [&](int) { std::string t; for (int i = 0; i < 14; ++i) t += static_cast<char>(33 + random() % 94); return t; }},
      {"repeated numbers", 1000, [&](int) { return digits(2); }},
      {"deleted items among distinct ones", 1500,
       [](int n) { return n % 10 == 0 ? std::string("Z~") : "K" + std::to_string(n); }},
      {"every one the same", 100, [](int) { return std::string("SAME"); }},
      // Files in order but for one step, at the bytes each word of the order check reads.
      {"in order throughout", 3000, [](int n) { return "ITEM" + std::to_string(100000 + n); }},
      {"in order but one pair swapped in the last byte", 300,
       [](int n) {
         // Records 149 to 152 end in FT, FV, FU and FW, so the only step down is between 150 and
         // 151, in the last of the 14 bytes.
         const int m = n == 150 ? 151 : n == 151 ? 150 : n;
         return "PART-NUMBER-" + std::string(1, static_cast<char>('A' + m / 26)) +
                std::string(1, static_cast<char>('A' + m % 26));
       }},
      {"in order but one step down across a byte above 127", 300,
       [](int n) {
         // Record 200 belongs at the very end, since 0x80 is above the digits as an unsigned byte.
         // Compared as signed characters it would come first instead.
         std::string t = "ABCDEF" + std::to_string(1000 + n);
         if (n == 200) t[6] = static_cast<char>(0x80);  // above every digit as unsigned codes
         return t;
       }},
      {"in order but one step down in byte 7", 300,
       [](int n) {
         // Record 120 becomes ABCDEFG0120 and belongs in front of ABCDEFG1001, the first record.
         std::string t = "ABCDEFG" + std::to_string(1000 + n);
         if (n == 120) t[7] = '0';
         return t;
       }},
  };
  for (Simd simd : SimdVariants()) {
    ScopedSimd kernels(simd);
    for (const Case& k : cases) {
      std::string file;
      for (int n = 1; n <= k.count; ++n) {
        StockItem item = DeletedStockItem();
        item.itemNumber = k.number(n);
        file += PackStockItem(item);
      }
      folder.Write("STOCK.DAT", file);
      StockBuildResult r = BuildStockIndex(s, "");
      ASSERT_EQ(r.count, k.count) << k.what;
      // The reference starts from the entries in file order, with the item number bytes copied
      // straight from the records. That starting order matters: the quicksort does not keep equal
      // numbers in their order, so where they end depends on where they began. Entry 0 is unused,
      // hence the extra element and the sort from entry 1.
      StockState byConsole;
      byConsole.index.assign(static_cast<size_t>(k.count) + 1, StockIndexEntry{});
      for (int n = 1; n <= k.count; ++n) {
        byConsole.index[static_cast<size_t>(n)].record = static_cast<int16_t>(n);
        std::memcpy(byConsole.index[static_cast<size_t>(n)].itemNumber.data(),
                    file.data() + static_cast<size_t>(n - 1) * kStockRecordBytes, kItemNumberWidth);
      }
      SortEntries(&byConsole.index[1], k.count, SortOrder::kAscending, 16, 2, kItemNumberWidth);
      byConsole.count = k.count;
      // Order reads the fixture's s, so the reference takes its place for one call and the built
      // index is then put back.
      StockState mine = s;
      s = byConsole;
      std::vector<std::string> expected = Order();
      s = mine;
      EXPECT_EQ(Order(), expected) << k.what << " (" << SimdName(simd) << ")";
    }
  }
}
}  // namespace
