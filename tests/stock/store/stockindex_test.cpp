/*
 * Tests the stock index, which keeps item numbers in sorted order with the record each one came
 * from, and the file access built on it. BuildStockIndex reads STOCK.DAT into the state,
 * FindStockItem goes through the index to load a record as the current item, and WriteStockItem
 * puts that item back in its place. The index is a copy of what the file held when it was built,
 * so the tests also change one without the other. Positions and record numbers both count from 1,
 * and 0 stands for none.
 */
#include "stock/store/stockindex.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/format.h"

#include "stock/stock_fixture.h"
#include "support/harness.h"

namespace {
struct StockIndexTest : ::testing::Test {
  TempFolder folder;
  StockState s;

  // Gives entries as item number@record, such as A9@3 for the item of record 3. The loop starts at
  // 1 because index[0] is not an entry.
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
  // Building the index makes no item current.
  EXPECT_EQ(s.currentRecord, 0);
}

TEST_F(StockIndexTest, OnlyWholeRecordsCount) {
  const std::string one = StockRecordBytes(GoldenStockBytes(), 1);
  struct Case {
    size_t bytes;
    int items;
  } cases[] = {{0, 0}, {110, 0}, {111, 1}, {1110, 10}, {1115, 10}};
  // Whole copies of a record are added until the size is reached, then the excess is cut off: 110
  // bytes is one record lacking its last byte, and 1115 is ten records and five bytes over.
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
  // The folder is given without a closing slash here and with one below; both must lead to the
  // same file.
  EXPECT_EQ(BuildStockIndex(s, (folder.path() / "data").string()).count, 3);
  EXPECT_TRUE(FindStockItem(s, (folder.path() / "data").string() + "/", "C7"));
  // Nothing may be created in the working folder when another one is named.
  EXPECT_FALSE(folder.Exists("STOCK.DAT"));
}

TEST_F(StockIndexTest, UnreadableFileGivesItsPathAndReason) {
  // A folder in place of the file makes the read fail.
  std::filesystem::create_directories(folder.path() / "STOCK.DAT");
  StockBuildResult r = BuildStockIndex(s, "");
  EXPECT_FALSE(r.file);
  EXPECT_EQ(r.file.path, "STOCK.DAT");
  EXPECT_FALSE(r.file.reason.empty());
  EXPECT_EQ(r.count, 0);
}

TEST_F(StockIndexTest, RecordsBeyondTheCapacityAreNotIndexed) {
  folder.Write("STOCK.DAT", GoldenStockBytes());
  // The limit applies in record order and not in sorted order: A9 would come first in the index,
  // but as record 3 it is the one left out.
  s.capacity = 2;
  StockBuildResult r = BuildStockIndex(s, "");
  EXPECT_TRUE(r.beyondCapacity);
  EXPECT_EQ(r.count, 2);
  EXPECT_TRUE(FindStockItem(s, "", "B12"));
  EXPECT_TRUE(FindStockItem(s, "", "C7"));
  EXPECT_FALSE(FindStockItem(s, "", "A9"));  // record 3
}

TEST_F(StockIndexTest, LookUpFoldsToUpperCaseAndMatchesWholeItemNumbers) {
  folder.Write("STOCK.DAT", GoldenStockBytes());
  BuildStockIndex(s, "");
  struct Case {
    const char* text;
    // A blank typed after B12 is not taken as the padding of the stored number. The last text runs
    // past the 14-character field, and its x must not be dropped to make it match.
    int record;  // 0: not found
  } cases[] = {{"b12", 1}, {"B12", 1}, {"c7", 2}, {"A9", 3}, {"B1", 0}, {"B123", 0},
               {"", 0},    {"B12 ", 0}, {"Z~", 0}, {"b12           x", 0}};
  for (const Case& k : cases) {
    // A failed look-up leaves the current item alone, so without this reset the 0 expected below
    // would show the previous case's record.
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
  // C7 is record 2 in the file but third in the index, after A9 and B12.
  EXPECT_EQ(s.currentPosition, 3);
  EXPECT_EQ(TrimRight(s.current.itemNumber), "C7");
}

TEST_F(StockIndexTest, RecordGoneFromTheFileIsNotFoundAndSaysWhy) {
  folder.Write("STOCK.DAT", GoldenStockBytes());
  BuildStockIndex(s, "");
  ASSERT_TRUE(FindStockItem(s, "", "B12"));
  // Record 1 takes 111 bytes, leaving 89 of C7's. The index still lists C7, so the failure comes
  // from reading the file: the file result is false as well, which sets it apart from a number
  // that is not in the index.
  folder.Write("STOCK.DAT", GoldenStockBytes().substr(0, 200));  // C7's record cut short
  StockFind f = FindStockItem(s, "", "C7");
  EXPECT_FALSE(f.found);
  EXPECT_FALSE(f.file);
  EXPECT_EQ(f.file.path, "STOCK.DAT");
  // B12 from the earlier look-up stays current.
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
  std::string expected = golden;
  // Record 2 starts at byte 111, with the usage quantity 57 bytes in and the number on hand 109
  // bytes in. 3.0 is 0x40400000, stored low byte first. The explicit lengths keep the zero bytes,
  // at which a plain literal would end.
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
  // A new state has no current item, so this write has to fail before any question of the file
  // arises.
  StockState none;
  EXPECT_FALSE(WriteStockItem(none, "")) << "no current item: nothing to write";
}

TEST_F(StockIndexTest, DeletedItemsSortBehindEveryOrdinaryItemNumber) {
  // The tilde comes after the letters and digits in ASCII, so Z~ sorts behind even fourteen Zs.
  // With six ordinary numbers here, the first deleted entry is at position 7.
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
  // Changes the index entry alone; the file still says A9. Positions are right again once the
  // index is sorted, when D1 follows B12 and C7 and record 3 moves from position 1 to 3.
  SetEntryItemNumber(s.index[1], "D1");  // A9 renamed: the sort moves it to the end
  SortStockIndex(s);
  EXPECT_EQ(IndexPositionOfRecord(s, 3), 3);
  EXPECT_EQ(IndexPositionOfRecord(s, 4), 0);
  EXPECT_EQ(FirstDeletedEntry(s), 0);
}
}  // namespace
