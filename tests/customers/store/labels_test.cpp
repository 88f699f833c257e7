#include "customers/store/labels.h"

#include <gtest/gtest.h>

#include <filesystem>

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
  EXPECT_EQ(set.byRecord[1][0], "");
  EXPECT_EQ(set.byRecord[2][1], "JONES, MARY");
  EXPECT_EQ(set.byRecord[3][2], "SMALL BAKERY");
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
