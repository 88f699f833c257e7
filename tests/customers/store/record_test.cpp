/*
 * Pins how a customer record is laid out in 768 bytes: 40 fields numbered from 1, of fixed width
 * and packed back to back. Fields 1-20 end at byte 616 and are upper-cased on reading, while
 * fields 21-40 come back as stored. The tests first check the layout table, then packing, then
 * unpacking into fresh and reused records. They also cover how a vacant record is told from one in
 * use and how a filed name is turned for reading.
 */
#include "customers/store/record.h"

#include <gtest/gtest.h>

TEST(CustomerRecordLayout, WidthsAndOffsetsMatchTheFileLayout) {
  // Offset plus width gives the next field's offset: field 2 is 8 + 11 = 19, where field 3 starts,
  // and field 40 is 760 + 8 = 768, the record's end.
  struct Case {
    int field, offset, width;
  } cases[] = {{1, 0, 8},    {2, 8, 11},   {3, 19, 19},  {4, 38, 30},  {7, 125, 25},
               {14, 330, 40}, {16, 410, 50}, {20, 610, 6},  {21, 616, 6},  {22, 622, 8},
               {25, 646, 6},  {29, 676, 6},  {33, 706, 6},  {36, 728, 8},  {37, 736, 8},
               {40, 760, 8}};
  for (const Case& k : cases) {
    EXPECT_EQ(FieldOffset(k.field), k.offset) << "field " << k.field;
    EXPECT_EQ(FieldWidth(k.field), k.width) << "field " << k.field;
  }
  // Field numbers run from 1 to 40; one step outside either end throws.
  EXPECT_THROW(FieldWidth(0), std::out_of_range);
  EXPECT_THROW(FieldWidth(41), std::out_of_range);
  CustomerRecord rec;
  EXPECT_THROW(Field(rec, 41), std::out_of_range);
}

TEST(CustomerRecordLayout, PackCutsAndPadsEachFieldAtItsBoundary) {
  CustomerRecord rec;
  Field(rec, 1) = "12-31-99X";                    // one longer than its 8
  Field(rec, 2) = "32000";                        // shorter
  Field(rec, 3) = std::string(19, 'n');           // exactly its width
  Field(rec, 20) = "0.0625";                      // the last byte of set 1
  Field(rec, 21) = "1000012";                     // 7 into 6
  Field(rec, 40) = "abcdefghij";                  // the very end of the record
  std::string bytes = PackRecord(rec);
  ASSERT_EQ(bytes.size(), 768u);
  EXPECT_EQ(bytes.substr(0, 8), "12-31-99");
  EXPECT_EQ(bytes.substr(8, 11), "32000      ");
  EXPECT_EQ(bytes.substr(19, 19), std::string(19, 'n'));
  EXPECT_EQ(bytes.substr(38, 30), std::string(30, ' '));
  EXPECT_EQ(bytes.substr(610, 6), "0.0625");
  // The first six characters are kept, so the number stored is 100001, not 1000012; packing
  // reports nothing.
  EXPECT_EQ(bytes.substr(616, 6), "100001");
  EXPECT_EQ(bytes.substr(622, 8), "        ");
  EXPECT_EQ(bytes.substr(760, 8), "abcdefgh");
}

TEST(CustomerRecordLayout, UnpackUpperCasesSetOneOnlyAndKeepsFullWidths) {
  CustomerRecord rec;
  Field(rec, 3) = "smith, jo\xe4";  // only a-z change
  Field(rec, 18) = "call after 5pm";
  Field(rec, 22) = "01-02-93";
  Field(rec, 23) = "12.5e0";
  Field(rec, 37) = "tax";
  CustomerRecord back = UnpackRecord(PackRecord(rec));
  // Ten bytes come back followed by nine blanks, filling the width of 19; unpacking does not trim.
  EXPECT_EQ(Field(back, 3), "SMITH, JO\xe4" + std::string(9, ' '));
  EXPECT_EQ(Field(back, 18), "CALL AFTER 5PM" + std::string(36, ' '));
  // The lower-case e survives because field 23 lies past the upper-cased set.
  EXPECT_EQ(Field(back, 23), "12.5e0  ");
  EXPECT_EQ(Field(back, 37), "tax     ");
  for (int n = 1; n <= 40; ++n)
    EXPECT_EQ(static_cast<int>(Field(back, n).size()), FieldWidth(n)) << "field " << n;
}

// Every byte value, at every place of fields 1-20 and of 21-40: a-z alone change, and only in
// fields 1-20.
TEST(CustomerRecordLayout, ReadableBytesUpperCaseEveryLowerCaseLetterAndNothingElse) {
  for (int shift = 0; shift < 3; ++shift) {
    std::string bytes(kRecordBytes, ' ');
    // 7 shares no factor with 256, so any 256 neighbouring bytes take every value once.
    for (int i = 0; i < kRecordBytes; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(i * 7 + shift);
    char whole[kRecordBytes];
    ReadableRecordBytes(bytes, whole);
    for (int i = 0; i < kRecordBytes; ++i) {
      const char ch = bytes[static_cast<size_t>(i)];
      // kFieldOffsets counts from 0, so entry 20 is the offset of field 21, byte 616.
      const bool lower = ch >= 'a' && ch <= 'z' && i < kFieldOffsets[20];
      ASSERT_EQ(whole[i], lower ? static_cast<char>(ch - 32) : ch) << "byte " << i;
    }
  }
}

TEST(CustomerRecordLayout, ShortBytesReadAsBlankAndVacantRecordsAreRecognised) {
  CustomerRecord blank = UnpackRecord("ABC");
  EXPECT_EQ(Field(blank, 1), "ABC     ");
  EXPECT_EQ(Field(blank, 40), std::string(8, ' '));
  EXPECT_EQ(PackRecord(BlankRecord()), std::string(768, ' '));

  std::string vacant = PackRecord(VacantRecord());
  EXPECT_EQ(vacant.substr(8, 11), "~          ");
  EXPECT_EQ(vacant.substr(19, 19), "~" + std::string(18, ' '));
  EXPECT_TRUE(IsVacantRecordBytes(vacant));
  // A record of NUL bytes or of no bytes at all counts as vacant too, not just one holding the
  // marker.
  EXPECT_TRUE(IsVacantRecordBytes(std::string(768, '\0')));
  EXPECT_TRUE(IsVacantRecordBytes(""));
  CustomerRecord tilde;
  Field(tilde, 3) = "~SMITH";  // a customer whose name begins with the marker is in use
  EXPECT_FALSE(IsVacantRecordBytes(PackRecord(tilde)));
}

// The name is split at its first comma only, so "A,B,C" gives "B,C A"; blanks around the parts go,
// and an empty part leaves no stray blank.
TEST(NameInReadingOrder, TurnsTheFiledNameAround) {
  struct Case {
    const char *filed, *reading;
  } cases[] = {
      {"CHEN,ANNE", "ANNE CHEN"},       {"Adams, John  ", "John Adams"},
      {"SMITH ELECTRIC", "SMITH ELECTRIC"}, {"SMITH,", "SMITH"},
      {",ANNE", "ANNE"},                {"DE LA CRUZ,MARIA J", "MARIA J DE LA CRUZ"},
      {"A,B,C", "B,C A"},               {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NameInReadingOrder(c.filed), c.reading) << c.filed;
}

// Every byte value in every position: fields 1-20 change a-z only, fields 21-40 nothing, and a
// record unpacked into one that held other (longer or shorter) texts ends the same as a fresh
// one.
TEST(CustomerRecordLayout, UnpackIntoAReusedRecordChangesOnlyLowerCaseLettersOfSetOne) {
  CustomerRecord reused;
  // Lengths run from 3 to 120, so some old texts are shorter than their field (3 against 8 in
  // field 1) and others longer (60 against 6 in field 20).
  for (int n = 1; n <= 40; ++n) Field(reused, n) = std::string(static_cast<size_t>(n * 3), 'q');
  // At shift 111, field 1 holds the letters o to v and must come back upper-cased, while field 40
  // holds g to n and must stay as it is.
  for (int shift = 0; shift < 256; shift += 37) {
    std::string bytes(768, ' ');
    for (size_t k = 0; k < bytes.size(); ++k)
      bytes[k] = static_cast<char>((k + static_cast<size_t>(shift)) & 0xff);
    UnpackRecordInto(bytes, reused);
    CustomerRecord fresh = UnpackRecord(bytes);
    for (int n = 1; n <= 40; ++n) {
      std::string want = bytes.substr(static_cast<size_t>(FieldOffset(n)),
                                      static_cast<size_t>(FieldWidth(n)));
      if (n <= 20)
        for (char& ch : want)
          if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      EXPECT_EQ(Field(reused, n), want) << "field " << n << ", shift " << shift;
      EXPECT_EQ(Field(fresh, n), want) << "field " << n << ", shift " << shift;
    }
  }
  // The record still holds the last round's bytes, so a short input has to overwrite every field
  // with blanks, not just the ones it reaches.
  UnpackRecordInto(std::string_view("abc"), reused);
  EXPECT_EQ(Field(reused, 1), "ABC     ");
  EXPECT_EQ(Field(reused, 2), std::string(11, ' '));
  EXPECT_EQ(Field(reused, 40), std::string(8, ' '));
}
