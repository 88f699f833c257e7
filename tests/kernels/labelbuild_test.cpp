#include "kernels/labelbuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernels/simd.h"

namespace {
// A record of 128 bytes with four label fields: one short, one 30 bytes wide, one whose
// 32-byte load starts before it (it ends just short of a cache line), one near the end.
constexpr int kRecord = 128;
constexpr int kAt[] = {2, 12, 44, 70};
constexpr int kWidth[] = {8, 30, 18, 24};

std::string Record(const std::vector<std::string>& fields) {
  std::string r(kRecord, '.');
  for (size_t k = 0; k < 4; ++k) {
    std::string f = k < fields.size() ? fields[k] : "";
    f.resize(static_cast<size_t>(kWidth[k]), ' ');
    r.replace(static_cast<size_t>(kAt[k]), f.size(), f);
  }
  return r;
}

struct Case {
  const char* what;
  std::vector<std::string> fields;
  std::string label;  // the label's bytes
};

const Case kCases[] = {
    {"every field", {"32001", "Smith, John", "Sunrise Tools", "Springfield, IL 62701"},
     "32001\r\nSMITH, JOHN\r\nSUNRISE TOOLS\r\nSPRINGFIELD, IL 62701\r\n\r\n\r\n"},
    {"empty fields left out", {"", "Jones", "", "Chicago"}, "JONES\r\nCHICAGO\r\n\r\n\r\n\r\n\r\n"},
    {"no fields at all", {}, "\r\n\r\n\r\n\r\n\r\n\r\n"},
    {"blanks on both sides trimmed, inside kept", {"  12 3 ", "   a  b   "},
     "12 3\r\nA  B\r\n\r\n\r\n\r\n\r\n"},
    {"fields at full width", {"abcdefgh", std::string(30, 'q'), std::string(18, 'r'),
                              std::string(24, 's')},
     "ABCDEFGH\r\n" + std::string(30, 'Q') + "\r\n" + std::string(18, 'R') + "\r\n" +
         std::string(24, 'S') + "\r\n\r\n\r\n"},
    {"only a-z upper-cased", {"`{@[\x82\xe1", "\tz~"}, "`{@[\x82\xe1\r\n\tZ~\r\n\r\n\r\n\r\n\r\n"},
    {"the last byte of a field alone", {"       x", "", "                 y"},
     "X\r\nY\r\n\r\n\r\n\r\n\r\n"},
};
}  // namespace

// Every case built by every SIMD variant the processor has and by the plain function: the
// label's bytes, its line lengths and its digest, which is that of its lines.
TEST(LabelBuild, EveryVariantBuildsTheTableLabel) {
  const LabelShape shape = MakeLabelShape(kRecord, kAt, kWidth, 4);
  ASSERT_TRUE(shape.simdLoads);  // the SIMD twin is the one that runs where there is one
  ASSERT_EQ(shape.fields[2].loadAt, 32);
  for (Simd variant : SimdVariants()) {
    ScopedSimd use(variant);
    // All the cases' records in one run, with an unmarked record between any two.
    std::string records;
    for (const Case& c : kCases) records += Record(c.fields) + Record({"unmarked"});
    const int count = static_cast<int>(std::size(kCases)) * 2;
    std::vector<int16_t> marks(static_cast<size_t>(count) + 1, 0);
    for (int r = 1; r <= count; r += 2) marks[static_cast<size_t>(r)] = -1;
    std::vector<LabelPlace> places(marks.size());
    std::string text(std::size(kCases) * 200 + kLabelSpill, '\0');
    LabelBatch batch;
    batch.records = records.data();
    batch.first = 1;
    batch.last = count;
    batch.marks = marks.data();
    batch.lastMarkable = count;
    batch.places = places.data();
    batch.text = text.data();
    batch.left = std::size(kCases);
    BuildLabels(shape, batch);
    EXPECT_EQ(batch.left, 0u) << SimdName(variant);
    for (size_t k = 0; k < std::size(kCases); ++k) {
      const Case& c = kCases[k];
      const LabelPlace& place = places[2 * k + 1];
      EXPECT_EQ(text.substr(place.start, place.size), c.label) << SimdName(variant) << ": " << c.what;
      LabelDigestSum sum;
      size_t at = place.start;
      for (int n = 0; n < kLabelLines; ++n) {
        std::string line = text.substr(at, place.lengths[static_cast<size_t>(n)]);
        AddToLabelDigest(sum, line);
        at += line.size();
        EXPECT_EQ(text.substr(at, 2), "\r\n") << c.what;
        at += 2;
      }
      EXPECT_EQ(place.digest, LabelDigestValue(sum)) << SimdName(variant) << ": " << c.what;
      EXPECT_EQ(places[2 * k + 2].size, 0) << "unmarked, " << c.what;
    }
    // The plain function on its own, the record given whole and given short.
    for (const Case& c : kCases) {
      std::string out(200, '\0');
      LabelPlace place;
      std::string record = Record(c.fields);
      char* end = BuildLabelPlain(shape, record, place, out.data());
      EXPECT_EQ(std::string(out.data(), end), c.label) << "plain: " << c.what;
      end = BuildLabelPlain(shape, std::string_view(record).substr(0, 94), place, out.data());
      EXPECT_EQ(std::string(out.data(), end), c.label) << "plain, short: " << c.what;
    }
  }
}

// The run stops when as many labels as asked for are built.
TEST(LabelBuild, NoMoreLabelsThanAskedFor) {
  const LabelShape shape = MakeLabelShape(kRecord, kAt, kWidth, 4);
  for (Simd variant : SimdVariants()) {
    ScopedSimd use(variant);
    std::string records = Record({"a"}) + Record({"b"}) + Record({"c"});
    std::vector<int16_t> marks = {0, -1, -1, -1};
    std::vector<LabelPlace> places(4);
    std::string text(1000, '\0');
    LabelBatch batch{records.data(), 1, 3, marks.data(), 3, places.data(), text.data(), 0, 2};
    BuildLabels(shape, batch);
    EXPECT_EQ(batch.left, 0u);
    EXPECT_EQ(text.substr(places[2].start, places[2].size), "B\r\n\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(places[3].size, 0) << SimdName(variant);
    EXPECT_EQ(batch.textSize, 2u * 13u);
  }
}
