#include "customers/store/labels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "customers/searchfixture.h"
#include "support/harness.h"

TEST(Labels, SixLinesWithEmptyFieldsLeftOut) {
  struct Case {
    int record;
    bool accountOff;
    LabelLines lines;
  } cases[] = {
      {1, false, {"32001", "SMITH, JOHN", "SUNRISE TOOLS", "12 ELM ST", "SPRINGFIELD, IL 62701", ""}},
      {2, false, {"32002", "JONES, MARY", "400 LAKE SHORE DR", "CHICAGO, IL 60611", "", ""}},
      {2, true, {"JONES, MARY", "400 LAKE SHORE DR", "CHICAGO, IL 60611", "", "", ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeLabel(PackRecord(FixtureCustomer(c.record)), c.accountOff), c.lines) << c.record;
}

TEST(Labels, CollectsTheMarkedRecordsFromOneWalk) {
  TempFolder tmp;
  tmp.Write("record.dta", FixtureRecordFile());
  MatchFlags flags(11, 0);
  flags[2] = flags[3] = -1;
  LabelSet set = CollectLabels(flags, 4, false);
  ASSERT_TRUE(set.ok);
  EXPECT_EQ(LabelBytes(set, 1), "");
  EXPECT_EQ(LabelOf(set, 2)[1], "JONES, MARY");
  EXPECT_EQ(LabelOf(set, 3)[2], "SMALL BAKERY");
  EXPECT_EQ(LabelBytes(set, 2), "32002\r\nJONES, MARY\r\n400 LAKE SHORE DR\r\nCHICAGO, IL 60611\r\n\r\n\r\n");
  EXPECT_EQ(LabelBytes(set, 4), "");
  std::filesystem::remove(tmp.path() / "record.dta");
  EXPECT_FALSE(CollectLabels(flags, 4, false).ok);
}

TEST(Labels, IndexSortedOnKeyAndAccountBytes) {
  NameIndex index(6);
  auto set = [&](int p, int rec, const char* key, float account) {
    index[static_cast<size_t>(p)].record = static_cast<int16_t>(rec);
    index[static_cast<size_t>(p)].key = {key[0], key[1]};
    index[static_cast<size_t>(p)].account = account;
  };
  set(1, 1, "SS", 32003);
  set(2, 2, "J ", 32002);
  set(3, 3, "SS", 32001);
  set(4, 4, "~ ", 0);
  SortIndexForLabels(index, 4);
  std::vector<int> order;
  for (int p = 1; p <= 4; ++p) order.push_back(index[static_cast<size_t>(p)].record);
  // "J " first, then the two "SS" by the low bytes of their accounts, vacant last.
  EXPECT_EQ(order, (std::vector<int>{2, 3, 1, 4}));
  EXPECT_EQ(index[5].record, 0);  // beyond top: untouched
}

// Two labels are the same only when every line is: labels whose printed bytes agree but whose
// lines are cut differently (a field holding CR LF) are two customers' labels.
TEST(Labels, SameLabelComparesLineByLine) {
  TempFolder tmp;
  CustomerRecord a = FixtureCustomer(1), b = FixtureCustomer(1), c = FixtureCustomer(1),
                 d = FixtureCustomer(1);
  Field(c, 3) = "SMALL, JOHN";
  CustomerRecord e = d;
  Field(d, 3) = "AB\r\nCD";  // lines "AB\r\nCD" and "X"
  Field(d, 4) = "X";
  Field(e, 3) = "AB";  // lines "AB" and "CD\r\nX"
  Field(e, 4) = "CD\r\nX";
  tmp.Write("record.dta",
            PackRecord(a) + PackRecord(b) + PackRecord(c) + PackRecord(d) + PackRecord(e));
  MatchFlags flags(6, -1);
  LabelSet set = CollectLabels(flags, 5, false);
  ASSERT_TRUE(set.ok);
  EXPECT_TRUE(SameLabel(set, 1, 2));
  EXPECT_FALSE(SameLabel(set, 1, 3));
  EXPECT_EQ(LabelBytes(set, 4), LabelBytes(set, 5));
  EXPECT_FALSE(SameLabel(set, 4, 5));
}

// The label of any record's bytes: each of the fields trimmed of blanks on both sides and
// a-z upper-cased (nothing else changed), empty fields left out, empty lines after; checked
// against the plain steps on random records of blanks, letters of both cases, marks and bytes
// above 127, with blanks leading, inside and trailing.
TEST(Labels, AnyRecordBytesGiveTheTrimmedUpperCasedFields) {
  std::mt19937 rng(5);
  const std::string alphabet = "  \t abcxyzABCXYZ`{@[,.0129\x80\xe1\xff";
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(kRecordBytes, ' ');
    for (char& ch : bytes)
      if (rng() % 3 != 0) ch = alphabet[rng() % alphabet.size()];
    for (int f = 2; f <= 6; ++f) {
      // Now and then a field of blanks only, or blanks up to its last byte or from its first.
      size_t at = static_cast<size_t>(FieldOffset(f)), width = static_cast<size_t>(FieldWidth(f));
      switch (rng() % 6) {
        case 0: bytes.replace(at, width, width, ' '); break;
        case 1: bytes.replace(at, width - 1, width - 1, ' '); break;
        case 2: bytes.replace(at + 1, width - 1, width - 1, ' '); break;
        default: break;
      }
    }
    for (bool off : {false, true}) {
      LabelLines expected;
      size_t n = 0;
      for (int f = off ? 3 : 2; f <= 6; ++f) {
        std::string field = bytes.substr(static_cast<size_t>(FieldOffset(f)),
                                         static_cast<size_t>(FieldWidth(f)));
        size_t first = field.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        field = field.substr(first, field.find_last_not_of(' ') - first + 1);
        for (char& ch : field)
          if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        expected[n++] = field;
      }
      ASSERT_EQ(MakeLabel(bytes, off), expected) << "round " << round;
      // Given short (fields 2-6 still whole), the record goes the byte-at-a-time way.
      ASSERT_EQ(MakeLabel(bytes.substr(0, kRecordBytes - 1), off), expected) << "round " << round;
    }
  }
}

// A collected label's digest is LabelDigest of its lines, whichever way the label was put
// together; labels with equal lines have equal digests, and SameLabel finds them the same.
TEST(Labels, DigestsAreThoseOfTheLines) {
  TempFolder tmp;
  std::mt19937 rng(11);
  const std::string alphabet = "  abcXYZ,.09\x80\xff";
  std::string file;
  const int count = 400;
  for (int r = 1; r <= count; ++r) {
    std::string bytes(kRecordBytes, ' ');
    if (r % 4 == 0) {
      bytes = file.substr(file.size() - kRecordBytes);  // the record before, again
    } else {
      for (int f = 2; f <= 6; ++f)
        for (int b = 0; b < FieldWidth(f); ++b)
          if (rng() % 3 != 0)
            bytes[static_cast<size_t>(FieldOffset(f) + b)] = alphabet[rng() % alphabet.size()];
    }
    file += bytes;
  }
  tmp.Write("record.dta", file);
  MatchFlags flags(count + 1, -1);
  for (bool off : {false, true}) {
    LabelSet set = CollectLabels(flags, count, off);
    ASSERT_TRUE(set.ok);
    for (int r = 1; r <= count; ++r) {
      ASSERT_EQ(set.places[static_cast<size_t>(r)].digest, LabelDigest(LabelOf(set, r))) << r;
      if (r % 4 == 0) {
        EXPECT_TRUE(SameLabel(set, r - 1, r)) << r;
      } else if (r % 4 == 2) {
        EXPECT_FALSE(SameLabel(set, r - 1, r)) << r;
      }
    }
  }
}
