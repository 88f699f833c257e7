/*
 * Checks the stock item's 111-byte record in both directions: bytes to item or view, and item back
 * to bytes. The golden bytes are the common input, fetched afresh by the tests that use them, so
 * no test depends on another. One group compares known records with known values, a second packs
 * what was read and wants the same bytes again, and a third builds the expected bytes by hand. The
 * rest pin down the edges: input cut short, the deleted mark and the service mark.
 */
#include "stock/store/stockitem.h"

#include <gtest/gtest.h>

#include "stock/stock_fixture.h"

namespace {
TEST(StockItemLayout, GoldenRecordsReadFieldByField) {
  const std::string file = GoldenStockBytes();
  // Three whole records and five bytes after them; records are numbered from 1, so record 3 ends
  // at byte 333.
  ASSERT_EQ(file.size(), 3u * 111 + 5);

  StockItem b12 = UnpackStockItem(StockRecordBytes(file, 1));
  // Texts keep the blanks that fill their field: three letters and eleven blanks make the 14 of an
  // item number.
  EXPECT_EQ(b12.itemNumber, "B12           ");
  EXPECT_EQ(b12.description, "WIDGET, BRASS 12MM       ");
  EXPECT_EQ(b12.location, "SHELF 4   ");
  EXPECT_EQ(b12.usageDate, "01-02-93");
  EXPECT_EQ(b12.usageQty, 0.0f);
  EXPECT_EQ(b12.notes, std::string(38, ' '));
  EXPECT_EQ(b12.reorderPoint, 5);
  // The f matters: 9.95 has no exact binary form, so the double 9.95 would not equal the four-byte
  // value read from the record.
  EXPECT_EQ(b12.unitPrice, 9.95f);
  EXPECT_EQ(b12.unitCost, 5.0f);
  EXPECT_EQ(b12.onHand, 10);

  StockItem c7 = UnpackStockItem(StockRecordBytes(file, 2));
  EXPECT_EQ(c7.itemNumber, "C7            ");
  EXPECT_EQ(c7.usageQty, 2.5f);
  EXPECT_EQ(c7.notes.substr(0, 16), "ORDER FROM ACME ");
  EXPECT_EQ(c7.reorderPoint, 3);
  EXPECT_EQ(c7.unitPrice, 4.5f);
  EXPECT_EQ(c7.unitCost, 2.25f);
  EXPECT_EQ(c7.onHand, 20);

  StockItem a9 = UnpackStockItem(StockRecordBytes(file, 3));
  EXPECT_TRUE(IsServiceCode(a9));
  EXPECT_FALSE(IsServiceCode(b12));
}

// A record seen in place holds every field of its bytes, and the two marks.
TEST(StockItemLayout, RecordViewsHoldTheFieldsOfTheItemReadFromTheBytes) {
  // Cutting at 333 drops the five bytes after the third record, so that the deleted item starts
  // where record 4 is looked for.
  const std::string file = GoldenStockBytes().substr(0, 3 * 111) + PackStockItem(DeletedStockItem());
  const struct {
    int record;
    bool deleted, service;
  } cases[] = {{1, false, false}, {2, false, false}, {3, false, true}, {4, true, false}};
  for (const auto& k : cases) {
    const std::string bytes = StockRecordBytes(file, k.record);
    const StockRecordView v = ViewStockRecord(bytes.data());
    // The fields of the view, put back into an item, pack to the record's bytes exactly.
    StockItem item;
    item.itemNumber = v.itemNumber;
    item.description = v.description;
    item.location = v.location;
    item.usageDate = v.usageDate;
    item.usageQty = v.usageQty;
    item.notes = v.notes;
    item.reorderPoint = v.reorderPoint;
    item.unitPrice = v.unitPrice;
    item.unitCost = v.unitCost;
    item.onHand = v.onHand;
    // One comparison of the bytes covers all ten fields, the exact bits of the floats included.
    EXPECT_EQ(PackStockItem(item), bytes) << k.record;
    EXPECT_EQ(v.deleted, k.deleted) << k.record;
    EXPECT_EQ(v.service, k.service) << k.record;
  }
}

TEST(StockItemLayout, RecordsPackBackToTheirExactBytes) {
  const std::string file = GoldenStockBytes();
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(PackStockItem(UnpackStockItem(StockRecordBytes(file, n))), StockRecordBytes(file, n))
        << "record " << n;
}

TEST(StockItemLayout, FieldsPackAtTheirOffsetsLittleEndian) {
  StockItem item;
  item.itemNumber = "X1";
  // 25 characters fit, so the text is cut after THAN and runs straight into the location, with no
  // blank or end mark between them.
  item.description = "A DESCRIPTION LONGER THAN TWENTY-FIVE";
  item.location = "L";
  item.usageDate = "12-31-99";
  item.usageQty = -1.5f;  // BF C0 00 00
  item.notes = "N";
  item.reorderPoint = 300;  // 2C 01
  item.unitPrice = 1.0f;    // 3F 80 00 00
  item.unitCost = 0.5f;     // 3F 00 00 00
  item.onHand = -2;         // FF FE
  // The strings with zero bytes are given their length, since a literal without one would end at
  // its first zero. The widths add up to 14 + 25 + 10 + 8 + 4 + 38 + 2 + 4 + 4 + 2 = 111.
  const std::string expected = std::string("X1") + std::string(12, ' ') +
                               "A DESCRIPTION LONGER THAN" + "L" + std::string(9, ' ') +
                               "12-31-99" + std::string("\x00\x00\xC0\xBF", 4) + "N" +
                               std::string(37, ' ') + std::string("\x2C\x01", 2) +
                               std::string("\x00\x00\x80\x3F", 4) +
                               std::string("\x00\x00\x00\x3F", 4) + std::string("\xFE\xFF", 2);
  ASSERT_EQ(expected.size(), 111u);
  EXPECT_EQ(PackStockItem(item), expected);
}

TEST(StockItemLayout, ShortBytesReadAsBlanksAndZeros) {
  const std::string file = GoldenStockBytes();
  // Cut inside the usage quantity: the texts before it stay, everything after is blank or 0.
  StockItem item = UnpackStockItem(StockRecordBytes(file, 2).substr(0, 59));
  EXPECT_EQ(item.usageDate, "01-02-93");
  // The quantity takes bytes 57 to 60 and only 57 and 58 are there: a number cut in two reads as
  // 0, not as the half that was left.
  EXPECT_EQ(item.usageQty, 0.0f);
  EXPECT_EQ(item.notes, std::string(38, ' '));
  EXPECT_EQ(item.onHand, 0);
  // No bytes at all still give a text of full width, not an empty one.
  EXPECT_EQ(UnpackStockItem("").itemNumber, std::string(14, ' '));
}

TEST(StockItemLayout, DeletedItemIsZTildeWithBlankTextsAndZeroNumbers) {
  const std::string bytes = PackStockItem(DeletedStockItem());
  // Z~ and 55 blanks fill the four texts before the quantity (57 bytes); the last twelve zeros are
  // the reorder point, price, cost and count on hand.
  EXPECT_EQ(bytes, "Z~" + std::string(55, ' ') + std::string(4, '\0') + std::string(38, ' ') +
                       std::string(12, '\0'));
  EXPECT_TRUE(IsDeletedItemNumber("Z~            "));
  EXPECT_FALSE(IsDeletedItemNumber("Z~1"));
}

// At its full width and at any other, only "Z~" with nothing but blanks after it is deleted.
TEST(StockItemLayout, DeletedItemNumberOfEveryWidth) {
  const struct {
    // A std::string, because one case has a zero byte inside. Built without its length of 14 it
    // would stop at Z~, which counts as deleted, and the case would test something else.
    std::string number;
    bool deleted;
  } cases[] = {{"Z~            ", true},  {"Z~", true},
               {"Z~   ", true},           {"Z~                ", true},
               {"Z~           x", false}, {"Z~ x          ", false},
               {" Z~           ", false}, {"z~            ", false},
               {"Z~\t           ", false}, {std::string("Z~\0           ", 14), false},
               {"Z             ", false}, {"", false},
               {"ZZ~           ", false}, {"Z~~           ", false}};
  for (const auto& k : cases)
    EXPECT_EQ(IsDeletedItemNumber(k.number), k.deleted) << "[" << k.number << "]";
}

TEST(StockItemLayout, ServiceCodesAreNotesBeginningSvcInAnyCase) {
  struct Case {
    const char* notes;
    // The three letters must stand at the very start: a blank before them, two letters only, or
    // SERVICE, whose third letter is R, do not count.
    bool service;
  } cases[] = {{"SVC", true}, {"svc call-out", true}, {"Svc", true}, {" SVC", false},
               {"SV", false}, {"SERVICE", false},     {"", false}};
  for (const Case& k : cases) {
    StockItem item;
    item.notes = k.notes;
    EXPECT_EQ(IsServiceCode(item), k.service) << '"' << k.notes << '"';
  }
}
}  // namespace
