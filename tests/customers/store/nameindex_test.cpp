/*
 * Checks how a customer record is reduced to an index entry (record number, two-letter key,
 * single-precision account) and how entries become 8 bytes each and back. Entries come from a
 * record's fields or from its packed bytes, and both ways must give the same key. Everything runs
 * on values in memory, without files.
 */
#include "customers/store/nameindex.h"

#include <gtest/gtest.h>

TEST(CustomerNameIndex, KeysOfVacantBlankAndLowerCaseRecords) {
  struct Case {
    const char* name;
    const char* company;
    const char* key;
  } cases[] = {
      {"~", "", "~ "},            // a vacant record
      {"", "", "  "},             // a record with nothing in NAME or COMPANY NAME
      {" SMITH", "ACME", " A"},   // NAME starting with a blank
      {"smith", "acme", "SA"},    // as the record reads back from disk
      {"JONES", "", "J "},
  };
  for (const Case& k : cases) {
    CustomerRecord rec;
    Field(rec, 3) = k.name;
    Field(rec, 4) = k.company;
    EXPECT_EQ(KeyText(EntryForRecord(7, rec)), k.key) << "'" << k.name << "'";
    EXPECT_EQ(KeyText(EntryForRecordBytes(7, PackRecord(rec))), k.key) << "'" << k.name << "'";
  }
  EXPECT_EQ(KeyText(IndexEntry{}), "~ ");
  EXPECT_TRUE(IsVacantKey(IndexEntry{}));
}

// A float has 24 significant bits, so 16777217 (2^24 + 1) becomes 16777216. Text is read up to the
// first character that cannot belong to a number, and 1e99 stops at the largest finite float
// instead of infinity.
TEST(CustomerNameIndex, AccountNumberIsHeldInSinglePrecision) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {{"16777217", 16777216.0f}, {"   32000", 32000.0f}, {"", 0.0f},
               {"~", 0.0f},               {"ABC", 0.0f},          {"40123X", 40123.0f},
               {"1e99", 3.4028235e38f}};
  for (const Case& k : cases) {
    CustomerRecord rec;
    Field(rec, 2) = k.text;
    EXPECT_EQ(EntryForRecord(1, rec).account, k.value) << k.text;
  }
}

TEST(CustomerNameIndex, EntriesPackLittleEndianByteByByte) {
  IndexEntry e;
  e.record = 0x1234;
  e.key = {'S', 'A'};
  e.account = 32000.0f;  // 0x46FA0000
  // The length 8 is needed: the literal holds zero bytes, and without it the string would end
  // after "SA".
  EXPECT_EQ(PackIndexEntry(e), std::string("\x34\x12SA\x00\x00\xFA\x46", 8));
  IndexEntry back = UnpackIndexEntry(PackIndexEntry(e).data());
  EXPECT_EQ(back.record, 0x1234);
  EXPECT_EQ(KeyText(back), "SA");
  EXPECT_EQ(back.account, 32000.0f);
  IndexEntry negative;
  negative.record = -2;
  EXPECT_EQ(UnpackIndexEntry(PackIndexEntry(negative).data()).record, -2);

  NameIndex index(4);  // positions 1..3
  index[1].record = 1;
  index[2].record = 2;
  std::string bytes = PackIndexEntries(index, 2);
  ASSERT_EQ(bytes.size(), 16u);
  NameIndex loaded(4);
  EXPECT_EQ(UnpackIndexEntries(loaded, bytes + "xyz"), 2);  // a partial entry is left out
  EXPECT_EQ(loaded[2].record, 2);
  EXPECT_EQ(loaded[3].record, 0);
  // 48 bytes hold six entries, but a table of size 4 takes only positions 1..3.
  EXPECT_EQ(UnpackIndexEntries(loaded, bytes + bytes + bytes), 3);  // never past the table
}
