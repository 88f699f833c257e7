#include "customers/store/search.h"

#include "kernels/simd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "customers/searchfixture.h"
#include "support/harness.h"

namespace {
std::vector<int> Marked(const MatchFlags& flags, int top) {
  std::vector<int> out;
  for (int r = 1; r <= top; ++r)
    if (flags[static_cast<size_t>(r)] == -1) out.push_back(r);
  return out;
}

SearchStep Always() {
  return [](int, int, bool) { return true; };
}
}  // namespace

// The record test on the fixture: fields, date modes, all fields, case and empty text.
TEST(SearchRecordTest, FieldsDateModesAndAllFields) {
  struct Case {
    int field;
    DateMode mode;
    const char* text;
    std::vector<int> hits;
  } cases[] = {
      {3, DateMode::kText, "SM", {1, 3}},
      {3, DateMode::kText, "sm", {}},            // the text is upper-cased before the test
      {6, DateMode::kText, "CHICAGO", {2, 3}},
      {1, DateMode::kMonth, "05", {1, 3}},
      {1, DateMode::kMonth, "5", {}},            // a month is typed with two digits
      {1, DateMode::kYear, "95", {1}},
      {1, DateMode::kYear, "96", {2, 3}},
      {1, DateMode::kText, "05-2", {3}},         // full date: the text anywhere in DATE
      {4, DateMode::kText, "", {1, 2, 3, 4}},    // an empty text occurs in every field
      {0, DateMode::kText, "100005", {3}},       // all fields reach the invoice slots
      {0, DateMode::kText, "JOHNSUN", {}},       // fields are joined at their full width
      {0, DateMode::kText, "SMALL BAKERY", {3}},
      {0, DateMode::kText, "~", {4}},
  };
  std::string file = FixtureRecordFile();
  for (const Case& c : cases) {
    SearchCriteria crit{c.field, c.mode, c.text};
    std::vector<int> hits;
    for (int r = 1; r <= 4; ++r)
      if (RecordMatches(std::string_view(file).substr((r - 1) * kRecordBytes, kRecordBytes), crit))
        hits.push_back(r);
    EXPECT_EQ(hits, c.hits) << "field " << c.field << " text '" << c.text << "'";
  }
}

// Fields 1-20 are compared upper-cased, the invoice slots as stored; the sales-tax texts are
// not searched.
TEST(SearchRecordTest, InvoiceSlotsKeepTheirCase) {
  CustomerRecord rec;
  Field(rec, 3) = "lower";
  Field(rec, 22) = "abc";
  Field(rec, 37) = "TAXONLY";
  std::string bytes = PackRecord(rec);
  EXPECT_TRUE(RecordMatches(bytes, {0, DateMode::kText, "LOWER"}));
  EXPECT_FALSE(RecordMatches(bytes, {0, DateMode::kText, "ABC"}));
  EXPECT_FALSE(RecordMatches(bytes, {0, DateMode::kText, "TAXONLY"}));  // sales tax left out
}

TEST(PlainSearch, MarksHitsAndClearsTheRestCountingEveryRecord) {
  TempFolder tmp;
  tmp.Write("record.dta", FixtureRecordFile());
  MatchFlags flags(11, -1);
  SearchRun run = PlainSearch(flags, 4, {3, DateMode::kText, "SM"}, Always());
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.matches, 2);
  EXPECT_EQ(run.examined, 4);
  EXPECT_EQ(Marked(flags, 4), (std::vector<int>{1, 3}));
  EXPECT_EQ(flags[5], -1);  // above top: not the search's business
}

// Esc after record 2: the records not reached lose the marks an earlier search left, so that
// DISPLAY LAST and the labels act on this search only.
TEST(PlainSearch, StoppedSearchUnmarksTheRecordsNotReached) {
  TempFolder tmp;
  tmp.Write("record.dta", FixtureRecordFile());
  MatchFlags flags(11, -1);
  std::vector<int> steps;
  SearchRun run = PlainSearch(flags, 4, {3, DateMode::kText, "SM"}, [&](int r, int, bool) {
    steps.push_back(r);
    return r < 2;
  });
  EXPECT_TRUE(run.stopped);
  EXPECT_EQ(run.examined, 2);
  EXPECT_EQ(run.matches, 1);
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(Marked(flags, 4), (std::vector<int>{1}));
}

// record.dta gone: the search says why and leaves no mark standing.
TEST(PlainSearch, UnreadableFileIsReportedAndLeavesNoMarks) {
  TempFolder tmp;
  MatchFlags flags(11, -1);
  SearchRun run = PlainSearch(flags, 4, {3, DateMode::kText, "SM"}, Always());
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.error.rfind("record.dta: ", 0), 0u);
  EXPECT_TRUE(Marked(flags, 4).empty());
}

TEST(CrossSearch, TestsOnlyTheMarkedRecords) {
  TempFolder tmp;
  tmp.Write("record.dta", FixtureRecordFile());
  MatchFlags flags(11, 0);
  ASSERT_EQ(PlainSearch(flags, 4, {3, DateMode::kText, "SM"}, Always()).matches, 2);
  std::vector<int> tested;
  SearchRun run = CrossSearch(flags, 4, {6, DateMode::kText, "CHICAGO"},
                              [&](int r, int, bool) {
                                tested.push_back(r);
                                return true;
                              });
  EXPECT_EQ(tested, (std::vector<int>{1, 3}));  // record 2 is in Chicago but was not marked
  EXPECT_EQ(run.matches, 1);
  EXPECT_EQ(Marked(flags, 4), (std::vector<int>{3}));

  // A cross-search stopped early leaves the records it did not reach as they were.
  flags.assign(11, 0);
  flags[1] = flags[2] = flags[3] = -1;
  CrossSearch(flags, 4, {6, DateMode::kText, "NOWHERE"}, [](int r, int, bool) { return r < 1; });
  EXPECT_EQ(Marked(flags, 4), (std::vector<int>{2, 3}));
}

// The text is found in the bytes as stored, as if fields 1-20 had been upper-cased: across
// field boundaries, across the boundary of the customer data and the invoice slots (folded
// on one side only), with letters next to the bytes just outside a-z and bytes above 127.
TEST(SearchRecordTest, TextFoundAcrossBoundariesAndOddBytes) {
  CustomerRecord rec;
  Field(rec, 19) = std::string(49, ' ') + "x";  // the last byte of the customer data
  Field(rec, 20) = "ab`{@[";
  Field(rec, 21) = "y9z";
  Field(rec, 5) = "caf\x82 12,5";
  std::string bytes = PackRecord(rec);
  struct Case {
    const char* text;
    bool found;
  } cases[] = {
      {"XAB`{@[", true},     // fields 19 and 20 joined, folded; ` { @ [ are not letters
      {"[Y9Z", false},       // field 21, an invoice slot, keeps its small letters
      {"[y9z", true},        // field 20 fills its six bytes and field 21 follows at once
      {"CAF\x82 12,5", true},  // a byte above 127 is left alone
      {"CAF\xa2", false},
      {"12,5", true},
      {",", true},
      {"XAB`{@[y9", true},  // from folded bytes into the slot's own case
      {"XAB`{@[Y9", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RecordMatches(bytes, {0, DateMode::kText, c.text}), c.found) << c.text;
  EXPECT_TRUE(RecordMatches(bytes, {20, DateMode::kText, "`{@["}));
  EXPECT_FALSE(RecordMatches(bytes, {20, DateMode::kText, "AB`{@[X"}));  // not past the field
}

// Against the plain way of testing a record (read it back with fields 1-20 upper-cased, join
// the fields, look for the text) over many random records and texts: texts cut from the record
// itself in either case, texts with one byte changed, texts of blanks, marks and bytes above
// 127, for all fields and for single fields; looking 64 bytes at a time, 32, and a byte at a
// time: every SIMD variant of the search the processor has.
TEST(SearchRecordTest, AgreesWithFindingTheTextInTheRecordReadBack) {
  for (Simd variant : SimdVariants()) {
    SCOPED_TRACE(SimdName(variant));
    ScopedSimd use(variant);
    std::mt19937 rng(1995);
    const std::string alphabet = "aAbBsSmMiItThH 0123456789,.-#/`{@[\x82\xe9";
    auto pick = [&] { return alphabet[rng() % alphabet.size()]; };
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
      std::string bytes(static_cast<size_t>(kRecordBytes), ' ');
      for (char& ch : bytes)
        if (rng() % 3 == 0) ch = pick();
      int field = static_cast<int>(rng() % 21);  // 0: all fields
      size_t begin = field == 0 ? 0 : static_cast<size_t>(FieldOffset(field));
      size_t width = field == 0 ? 736 : static_cast<size_t>(FieldWidth(field));
      size_t foldedEnd = field == 0 ? 616 : width;
      std::string readBack = bytes.substr(begin, width);
      for (size_t k = 0; k < foldedEnd && k < readBack.size(); ++k)
        if (readBack[k] >= 'a' && readBack[k] <= 'z')
          readBack[k] = static_cast<char>(readBack[k] - 32);
      std::string text;
      size_t len = 1 + rng() % std::min<size_t>(kSearchTextWidth, width);
      switch (rng() % 4) {
        case 0:
        case 1: text = readBack.substr(rng() % (width - len + 1), len); break;
        case 2: text = std::string(len, ' '); text[rng() % len] = pick(); break;
        default: for (size_t k = 0; k < len; ++k) text += pick(); break;
      }
      if (rng() % 4 == 0) text[rng() % text.size()] = pick();
      for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);  // typed texts are upper-cased
      bool expected = readBack.find(text) != std::string::npos;
      found += expected;
      ASSERT_EQ(RecordMatches(bytes, {field, DateMode::kText, text}), expected)
          << "round " << round << ", field " << field << ", text \"" << text << "\"";
    }
    EXPECT_GT(found, 1000);  // the texts were found often enough to test the matches too
  }
}
