// The look-up's walk down the name index gives what reading each candidate in turn gives:
// the first entry below the start, in index order, found by its account number or by NAME or
// COMPANY NAME, whether it lies among the first few candidates or in the walk over the rest.
#include "customers/store/namelookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "console/format.h"
#include "support/harness.h"

namespace {
// What the look-up did before: every candidate read on its own.
NameLookup OneByOne(CustomerDb& db, int from, const std::string& text, float account) {
  const char first = text.empty() ? '\0' : text[0];
  for (int pos = std::min<int>(from, db.top + 1) - 1; pos >= 1; --pos) {
    const IndexEntry& e = db.index[static_cast<size_t>(pos)];
    if (e.record < 1 || e.record > db.capacity) continue;
    if (account > 0 && account == e.account) return {pos, e.record, true};
    bool key = first == '\0' || std::toupper(static_cast<unsigned char>(e.key[0])) == first ||
               std::toupper(static_cast<unsigned char>(e.key[1])) == first;
    if (!key) continue;
    CustomerRecord rec;
    ReadRecordInto(e.record, rec);
    if (Field(rec, 3).rfind(text, 0) == 0 || Field(rec, 4).rfind(text, 0) == 0)
      return {pos, e.record, true};
  }
  return {};
}
}  // namespace

TEST(NameLookup, FindsWhatReadingEachCandidateFinds) {
  Harness h;
  CustomerDb& db = h.prog.db;
  std::mt19937 rng(7);
  const char* names[] = {"SMITH, ANN", "SMYTHE", "SANDS, ROY", "JONES", "smith co", "~", ""};
  const char* companies[] = {"SMITHSONIAN", "ACME", "SOUTH SUPPLY", "", "JONES & SONS"};
  for (int n = 1; n <= 60; ++n) {
    db.current = static_cast<int16_t>(n);
    db.record = BlankRecord();
    const char* name = names[rng() % 7];
    if (std::string(name) == "~") {
      db.record = VacantRecord();
    } else {
      Field(db.record, 2) = std::to_string(32000 + rng() % 40);
      Field(db.record, 3) = name;
      Field(db.record, 4) = companies[rng() % 5];
    }
    ASSERT_TRUE(WriteRecord(db));
  }
  // Index orders: record order, and shuffled as a sort leaves it.
  for (int order = 0; order < 2; ++order) {
    if (order == 1) std::shuffle(db.index.begin() + 1, db.index.begin() + 61, rng);
    for (const char* text : {"SMITH", "SMITHSONIAN", "S", "SZ", "JONES", "", "ACME", "~"}) {
      for (float account : {0.0f, 32007.0f, 32039.0f}) {
        for (int from : {61, 50, 10, 2, 1}) {
          NameLookup want = OneByOne(db, from, UpperCase(text), account);
          NameLookup got = FindByNameOrAccount(db, from, UpperCase(text), account);
          EXPECT_TRUE(got.ok);
          EXPECT_EQ(got.position, want.position) << text << " " << account << " " << from;
          EXPECT_EQ(got.record, want.record) << text << " " << account << " " << from;
        }
      }
    }
  }
}
