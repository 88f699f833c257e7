/*
 * Checks the notices that StartStockIndex shows while it builds the stock index: the count of
 * items, no records found, a file that cannot be read, and more items than the index can hold. The
 * tests prepare STOCK.DAT, run the start and then look at both the screen and the count left in
 * the state.
 */
#include "stock/screens/stockstartup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "stock/stock_fixture.h"
#include "support/harness.h"

namespace {
struct StockStartupTest : ::testing::Test {
  Harness h;
  StockState s;
  StockStartupTest() { h.term.keepScreens = true; }
  bool Go() {
    return h.Run([&] { StartStockIndex(h.con, s, ""); });
  }
};

TEST_F(StockStartupTest, IndexingNoticeGivesTheCount) {
  h.folder.Write("STOCK.DAT", GoldenStockBytes());
  ASSERT_TRUE(Go());
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(h.Text(14, 17, 50), " Indexing 3 Inventory and Service Code Items...   ");
  EXPECT_EQ(h.Attr(14, 17), 7);
  EXPECT_FALSE(h.term.Shown("NO INVENTORY RECORDS FOUND"));
}

TEST_F(StockStartupTest, EmptyOrMissingFileShowsTheNoRecordsNoticeForOneSecond) {
  // The missing file has to come first, because that pass leaves an empty STOCK.DAT behind. The
  // second pass writes 110 bytes, one short of a record, which also counts as no items.
  for (bool missing : {true, false}) {
    if (!missing) h.folder.Write("STOCK.DAT", std::string(110, 'x'));
    h.term.screens.clear();
    // The notice's wait is measured on the console's virtual clock.
    const double before = h.con.clock.virtualSeconds;
    ASSERT_TRUE(Go());
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(h.Text(12, 25, 30), " NO INVENTORY RECORDS FOUND...");
    EXPECT_EQ(h.Attr(12, 25), 15);
    EXPECT_NEAR(h.con.clock.virtualSeconds - before, 1.0, 0.1);
    EXPECT_FALSE(h.term.Shown("Indexing"));
    EXPECT_TRUE(h.folder.Exists("STOCK.DAT"));
  }
}

TEST_F(StockStartupTest, FileThatCannotBeReadIsNamedAndTheRunGoesOn) {
  // A folder of that name is there but cannot be read as a file. The x typed below answers the
  // message, after which the start carries on with no items.
  std::filesystem::create_directories(h.folder.path() / "STOCK.DAT");
  h.term.Type("x");
  ASSERT_TRUE(Go());
  EXPECT_TRUE(h.term.Shown("The stock file cannot be used: STOCK.DAT:"));
  EXPECT_EQ(h.Text(12, 25, 30), " NO INVENTORY RECORDS FOUND...");
  EXPECT_EQ(s.count, 0);
}

TEST_F(StockStartupTest, ItemsBeyondTheCapacityAreSaidToBeUnreachable) {
  h.folder.Write("STOCK.DAT", GoldenStockBytes());
  // One less than the three items in the file.
  s.capacity = 2;
  h.term.Type("x");
  ASSERT_TRUE(Go());
  EXPECT_TRUE(h.term.Shown("first 2 can be found."));
  EXPECT_EQ(s.count, 2);
}
}  // namespace
