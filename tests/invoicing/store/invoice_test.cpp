/*
 * Checks the numbering of invoices, the slots that hold them in a customer record, and the
 * in-memory invoice model. A number comes from a counter that the test passes by reference and
 * compares afterwards. Slots are read and written through numbered record fields, so the tests
 * compare raw fields with the slot functions. Each test builds its own record or invoice and
 * shares nothing with the others.
 */
#include "invoicing/store/invoice.h"

#include <gtest/gtest.h>

TEST(InvoiceNumbers, NumberingStartsAt100001AndTheCounterWaitsForTheStore) {
  struct Case {
    // A counter below 100000 is lifted to 100000 and the number is one above it, so 0 and 5 both
    // give 100001. The counter itself stays one behind the number handed out.
    int32_t counter, number, counterAfter;
  } cases[] = {{0, 100001, 100000},
               {5, 100001, 100000},
               {100000, 100001, 100000},
               {100041, 100042, 100041},
               {999998, 999999, 999998},
               {999999, 0, 999999},    // the slot holds six digits: no number is taken
               {2000000, 0, 2000000}};
  for (const Case& c : cases) {
    int32_t counter = c.counter;
    Invoice inv;
    // The preset 7 shows that a refused number, returned as 0, leaves the invoice's own number
    // untouched.
    inv.number = 7;
    EXPECT_EQ(NewInvoiceNumber(counter, inv), c.number) << c.counter;
    EXPECT_EQ(inv.number, c.number == 0 ? 7 : c.number) << c.counter;
    EXPECT_EQ(counter, c.counterAfter) << c.counter;
  }
}

TEST(InvoiceSlots, TheFirstVacantSlotIsTaken) {
  CustomerRecord rec = BlankRecord();
  EXPECT_EQ(FindFreeInvoiceSlot(rec), 1);
  // Slots lie four fields apart: slot 1 starts at 21, slot 2 at 25, slot 3 at 29 and slot 4 at 33.
  Field(rec, 21) = "100001";
  Field(rec, 25) = "100002";
  EXPECT_EQ(FindFreeInvoiceSlot(rec), 3);
  Field(rec, 29) = "0     ";  // a number of 0 is vacant
  EXPECT_EQ(FindFreeInvoiceSlot(rec), 3);
  Field(rec, 29) = "100003";
  Field(rec, 33) = "100004";
  EXPECT_EQ(FindFreeInvoiceSlot(rec), 0);
}

TEST(InvoiceSlots, ASlotIsItsFourFieldsAndItsSalesTax) {
  CustomerRecord rec = BlankRecord();
  SetInvoiceSlot(rec, 3, {"100005", "03-04-95", "62.05", "2.05", "1.05"});
  EXPECT_EQ(Field(rec, 29), "100005");
  EXPECT_EQ(Field(rec, 30), "03-04-95");
  EXPECT_EQ(Field(rec, 31), "62.05");
  EXPECT_EQ(Field(rec, 32), "2.05");
  // The sales tax lies outside the slot's run of four fields, which for slot 3 ends at 32.
  EXPECT_EQ(Field(rec, 39), "1.05");
  EXPECT_EQ(GetInvoiceSlot(rec, 3).balance, "2.05");
  EXPECT_TRUE(IsSlotVacant(rec, 4));
}

TEST(InvoiceModel, ClearInvoiceEmptiesEverythingButTheItemCount) {
  Invoice inv;
  inv.header[3] = "X";
  inv.recordText = "4";
  inv.totalText = "1.00";
  inv.itemCount = 2;
  inv.items[29] = {"1", "A", "B", "2"};
  inv.transactionCount = 2;
  inv.transactionCountText = "2";
  inv.transactions[1] = {"P", "1", "010195", "CASH"};
  ClearInvoice(inv);
  EXPECT_EQ(inv.header[3], "");
  EXPECT_EQ(inv.recordText, "");
  EXPECT_EQ(inv.totalText, "");
  EXPECT_EQ(inv.items[29].itemNumber, "");
  EXPECT_EQ(inv.transactions[1].method, "");
  EXPECT_EQ(inv.transactionCount, 0);
  EXPECT_EQ(inv.transactionCountText, "");
  EXPECT_EQ(inv.itemCount, 2);
}

TEST(InvoiceModel, HeaderWidths) {
  int widths[] = {8, 29, 30, 33, 27, 7, 35, 8, 35, 8, 35, 8, 35, 8, 35, 8, 50, 50, 50};
  // Field numbers count from 1 while the array counts from 0, hence k - 1.
  for (int k = 1; k <= kHeaderFields; ++k) EXPECT_EQ(HeaderFieldWidth(k), widths[k - 1]) << k;
  for (int k : {6, 8, 10, 12, 14, 16}) EXPECT_TRUE(IsAmountField(k));
  for (int k : {1, 5, 7, 9, 17}) EXPECT_FALSE(IsAmountField(k));
}
