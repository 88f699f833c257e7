/*
 * Checks how the stock moves change a StockItem: invoice lines round the new on-hand count,
 * maintenance entries are floored first. A move either returns true with the item updated, or
 * returns false with onHand and usageQty as they were. Within a test the calls build on the item
 * left by the call before, so their order matters.
 */
#include "stock/store/stockqty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
StockItem WithOnHand(int onHand, float usage = 0) {
  StockItem item;
  item.onHand = static_cast<int16_t>(onHand);
  item.usageQty = usage;
  return item;
}

TEST(StockQuantity, InvoiceLinesMoveOnHandRoundedHalfToEvenAndUsageExactly) {
  StockItem item = WithOnHand(10);
  ASSERT_TRUE(TakeForLine(item, 3));
  EXPECT_EQ(item.onHand, 7);
  EXPECT_EQ(item.usageQty, 3.0f);
  // Only the difference moves: going from 3 to 5 takes 2 more, so on hand goes from 7 to 5 and
  // usage from 3 to 5.
  ASSERT_TRUE(ChangeLineQuantity(item, 3, 5));
  EXPECT_EQ(item.onHand, 5);
  EXPECT_EQ(item.usageQty, 5.0f);
  ASSERT_TRUE(ChangeLineQuantity(item, 5, 2));
  EXPECT_EQ(item.onHand, 8);
  EXPECT_EQ(item.usageQty, 2.0f);

  StockItem half = WithOnHand(10);
  ASSERT_TRUE(TakeForLine(half, 1.5));  // 8.5 to the even 8
  EXPECT_EQ(half.onHand, 8);
  EXPECT_EQ(half.usageQty, 1.5f);
  ASSERT_TRUE(TakeForLine(half, 0.5));  // 7.5 to the even 8
  EXPECT_EQ(half.onHand, 8);
  EXPECT_EQ(half.usageQty, 2.0f);
}

TEST(StockQuantity, ChangedItemNumberMovesOnHandOnly) {
  StockItem oldItem = WithOnHand(7, 3), newItem = WithOnHand(20, 2.5f);
  ASSERT_TRUE(ReturnFromLine(oldItem, 2));
  ASSERT_TRUE(TakeForChangedLine(newItem, 2));
  EXPECT_EQ(oldItem.onHand, 9);
  EXPECT_EQ(oldItem.usageQty, 3.0f);
  EXPECT_EQ(newItem.onHand, 18);
  EXPECT_EQ(newItem.usageQty, 2.5f);
}

TEST(StockQuantity, MaintenanceRoundsTheEntryTowardMinusInfinity) {
  struct Case {
    bool add;
    double entered;
    int result;
  } cases[] = {{true, 2.9, 12}, {false, 2.5, 8}, {true, -1.5, 8}, {false, -1.5, 12},
               {true, 0.99, 10}, {false, 0, 10}};
  // Flooring makes -1.5 count as -2, so adding it to 10 gives 8 and subtracting it gives 12;
  // dropping the fraction would give 9 and 11.
  for (const Case& k : cases) {
    StockItem item = WithOnHand(10);
    ASSERT_TRUE(k.add ? AddWholeQuantity(item, k.entered) : SubtractWholeQuantity(item, k.entered));
    EXPECT_EQ(item.onHand, k.result) << (k.add ? "add " : "subtract ") << k.entered;
  }
}

TEST(StockQuantity, ResultsOutsideSixteenBitsAreRefusedNeverWrapped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    int onHand;
    bool (*move)(StockItem&, double);
    double q;
  } cases[] = {
      {"add 99999", 10, AddWholeQuantity, 99999},
      {"add one to the top", 32767, AddWholeQuantity, 1},
      {"subtract one from the bottom", -32768, SubtractWholeQuantity, 1},
      {"subtract a negative past the top", 10, SubtractWholeQuantity, -32758.5},
      {"line of 99999", 10, TakeForLine, 99999},
      {"line below the bottom", -32760, TakeForLine, 10},
      {"return past the top", 32767, ReturnFromLine, 1},
      {"line rounding up to 32768", 0, ReturnFromLine, 32767.5},
      {"not a number", 10, TakeForLine, nan},
      {"infinite", 10, AddWholeQuantity, inf},
      {"huge", 10, TakeForLine, 1e300},
  };
  for (const Case& k : cases) {
    // Usage starts at a non-zero 4 so that a refused move that touched it would show.
    StockItem item = WithOnHand(k.onHand, 4);
    EXPECT_FALSE(k.move(item, k.q)) << k.what;
    EXPECT_EQ(item.onHand, k.onHand) << k.what;
    EXPECT_EQ(item.usageQty, 4.0f) << k.what;
  }
}

TEST(StockQuantity, EdgesOfTheRangeAreTaken) {
  StockItem item = WithOnHand(-5);
  // The entry is floored to 32772, and -5 + 32772 lands exactly on the top, 32767.
  ASSERT_TRUE(AddWholeQuantity(item, 32772.9));
  EXPECT_EQ(item.onHand, 32767);
  // The quantity itself does not fit in 16 bits but the result does: 32767 - 65535 is -32768.
  ASSERT_TRUE(TakeForLine(item, 65535));
  EXPECT_EQ(item.onHand, -32768);
  int16_t v = 0;
  EXPECT_TRUE(RoundedQuantity(-32768.5, v));  // halves to the even -32768
  EXPECT_EQ(v, -32768);
  EXPECT_TRUE(RoundedQuantity(32767.4, v));
  EXPECT_EQ(v, 32767);
  // The half goes to the even 32768, which is out of range, so v keeps the value from the call
  // before.
  EXPECT_FALSE(RoundedQuantity(32767.5, v));
  EXPECT_EQ(v, 32767);
}
}  // namespace
