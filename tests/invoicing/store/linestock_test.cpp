/*
 * Follows a stock item's on-hand count and usage as invoice lines are added, requantified or given
 * another item number. Each test writes a stock file, indexes it, and calls a move function that
 * reports an outcome. The results are then read both from the file and from the current item in
 * the state. TakeCurrentItemForLine works on the item found last, so FindStockItem comes before
 * it, while the two Move functions are given item numbers.
 */
#include "invoicing/store/linestock.h"

#include <gtest/gtest.h>

#include "stock/stock_fixture.h"
#include "support/harness.h"

namespace {
struct StockFixture {
  TempFolder folder;
  StockState s;
  // The file is written before the index is built, because the index is made from its records.
  StockFixture(const std::string& bytes = GoldenStockBytes()) {
    folder.Write("STOCK.DAT", bytes);
    BuildStockIndex(s, "");
  }
  // Reads the file anew on each call, so the tests see what was really written and not the copy
  // held in s.current.
  StockItem Record(int n) const { return UnpackStockItem(StockRecordBytes(folder.Read("STOCK.DAT"), n)); }
};
}  // namespace

TEST(LineStock, TextsAreKeptAsTheListingsShowThem) {
  EXPECT_EQ(LineItemNumber("b12"), "B12");
  EXPECT_EQ(LineItemNumber("b12*"), "B12*");
  // The mark survives the cut: 17 letters are reduced to 14 and the asterisk is put back as the
  // 15th character.
  EXPECT_EQ(LineItemNumber("abcdefghijklmnopq*"), "ABCDEFGHIJKLMN*");
  EXPECT_EQ(LineDescription("brass widget with a long name"), "BRASS WIDGET WITH A LONG ");
  EXPECT_EQ(StockLookupText("B12*"), "B12");
  EXPECT_EQ(StockLookupText("B*12"), "B*12");
}

TEST(LineStock, QuantitiesMustFitSixteenBits) {
  struct Case {
    std::string q;
    // The limit applies after rounding to a whole number, so 32767.4 still fits as 32767.
    bool fits;
  } cases[] = {{"3", true}, {"", true}, {"-32768", true}, {"32767", true}, {"32767.4", true},
               {"32768", false}, {"-32769", false}, {"40000", false}, {"1e9", false}};
  for (const Case& c : cases) EXPECT_EQ(QuantityFits(c.q), c.fits) << c.q;
}

TEST(LineStock, ANewLineTakesItsQuantityOutOfStock) {
  struct Case {
    std::string q;
    int onHand;
    float usage;
  } cases[] = {{"3", 7, 3}, {"1.5", 8, 1.5f}, {"2.5", 8, 2.5f}, {"", 10, 0}, {"-2", 12, -2}};
  for (const Case& c : cases) {
    StockFixture f;
    ASSERT_TRUE(FindStockItem(f.s, "", "B12").found);
    LineStockResult r = TakeCurrentItemForLine(f.s, "", c.q);
    ASSERT_EQ(r.outcome, LineStockOutcome::kMoved) << c.q;
    EXPECT_EQ(f.Record(1).onHand, c.onHand) << c.q;
    EXPECT_EQ(f.Record(1).usageQty, c.usage) << c.q;
    EXPECT_EQ(f.s.current.onHand, c.onHand) << c.q;
  }
}

TEST(LineStock, AnOnHandThatWouldLeaveSixteenBitsIsRefusedAndNothingWritten) {
  StockFixture f;
  ASSERT_TRUE(FindStockItem(f.s, "", "B12").found);
  std::string before = f.folder.Read("STOCK.DAT");
  // 10 - 32790 is -32780, below the lowest sixteen-bit value of -32768.
  EXPECT_EQ(TakeCurrentItemForLine(f.s, "", "32790").outcome, LineStockOutcome::kRefused);
  EXPECT_EQ(MoveStockForQuantity(f.s, "", "B12", "0", "32790").outcome, LineStockOutcome::kRefused);
  // Taking a negative quantity adds to the new item: 10 + 32760 is 32770, above 32767.
  EXPECT_EQ(MoveStockForItemNumber(f.s, "", "X1", "B12", "-32760").outcome,
            LineStockOutcome::kRefused);
  // The old item's return would fit, the new item's take would not: neither is written.
  EXPECT_EQ(MoveStockForItemNumber(f.s, "", "C7", "B12", "32770").outcome,
            LineStockOutcome::kRefused);
  EXPECT_EQ(f.folder.Read("STOCK.DAT"), before);
}

TEST(LineStock, QuantityChangesMoveTheDifference) {
  StockFixture f;
  ASSERT_TRUE(FindStockItem(f.s, "", "B12").found);
  ASSERT_EQ(TakeCurrentItemForLine(f.s, "", "3").outcome, LineStockOutcome::kMoved);
  // Only the difference moves: going from 3 to 5 takes 2 more, 7 to 5 on hand. Going from 5 to 2
  // later gives 3 back, which makes 8. The mark on B12* is dropped for the look-up.
  ASSERT_EQ(MoveStockForQuantity(f.s, "", "B12*", "3", "5").outcome, LineStockOutcome::kMoved);
  EXPECT_EQ(f.Record(1).onHand, 5);
  EXPECT_EQ(f.Record(1).usageQty, 5);
  ASSERT_EQ(MoveStockForQuantity(f.s, "", "B12", "5", "2").outcome, LineStockOutcome::kMoved);
  EXPECT_EQ(f.Record(1).onHand, 8);
  EXPECT_EQ(f.Record(1).usageQty, 2);
  EXPECT_EQ(MoveStockForQuantity(f.s, "", "NOSUCH", "5", "2").outcome,
            LineStockOutcome::kNotInStock);
}

TEST(LineStock, AnItemNumberChangeGivesBackToTheOldAndTakesFromTheNew) {
  StockFixture f;
  LineStockResult r = MoveStockForItemNumber(f.s, "", "B12", "C7", "2");
  ASSERT_EQ(r.outcome, LineStockOutcome::kMoved);
  EXPECT_TRUE(r.oldInStock);
  EXPECT_TRUE(r.newInStock);
  EXPECT_EQ(r.newUnitPrice, 4.5f);
  EXPECT_EQ(f.Record(1).onHand, 12);
  EXPECT_EQ(f.Record(1).usageQty, 0);  // usage unchanged for both
  // C7 starts with 20, so taking 2 leaves 18.
  EXPECT_EQ(f.Record(2).onHand, 18);
  EXPECT_EQ(f.Record(2).usageQty, 2.5f);
}

TEST(LineStock, ChangingOnlyTheNonTaxMarkMovesNothing) {
  StockFixture f;
  std::string before = f.folder.Read("STOCK.DAT");
  LineStockResult r = MoveStockForItemNumber(f.s, "", "B12", "B12*", "3");
  ASSERT_EQ(r.outcome, LineStockOutcome::kMoved);
  EXPECT_EQ(f.folder.Read("STOCK.DAT"), before);
  // No look-up was made in this test, so the move itself loaded B12 as the current item.
  EXPECT_EQ(f.s.current.onHand, 10);
}

TEST(LineStock, AChangeToAnItemNotInStockOnlyGivesBack) {
  StockFixture f;
  LineStockResult r = MoveStockForItemNumber(f.s, "", "B12", "ZZ9", "3");
  ASSERT_EQ(r.outcome, LineStockOutcome::kMoved);
  EXPECT_FALSE(r.newInStock);
  EXPECT_EQ(f.Record(1).onHand, 13);
  // With no new item to load, the item that got its 3 back stays current.
  EXPECT_EQ(f.s.current.onHand, 13);
}
