/*
 * Drives the stock item picker with scripted keys and clicks, then checks the screen it leaves and
 * the item number it gives back. A test writes STOCK.DAT and builds the index through Load, queues
 * its input in h.term and calls Go, which stores the answer in picked. Go is true when the picker
 * returned and false when the script ran out while it still waited, so tests of a page's contents
 * expect false and then read the screen.
 */
#include "stock/screens/picklist.h"

#include <gtest/gtest.h>

#include "console/format.h"
#include "console/keys.h"
#include "stock/stock_fixture.h"
#include "support/harness.h"

namespace {
struct PickListTest : ::testing::Test {
  Harness h;
  StockState s;
  // Not an answer the picker gives here, so a test can tell an empty answer from none at all.
  std::string picked = "unset";

  void Load(const std::string& file) {
    h.folder.Write("STOCK.DAT", file);
    BuildStockIndex(s, "");
  }
  // Numbered items N01, N02, ... in reverse record order, so the index order is the sort's.
  void LoadNumbered(int n) {
    std::vector<std::string> numbers;
    // The zero keeps text order equal to number order: N09 sorts before N10, while a bare N9 would
    // come after N50. That holds up to 99 items.
    for (int i = n; i >= 1; --i) numbers.push_back((i < 10 ? "N0" : "N") + std::to_string(i));
    Load(StockFileOf(numbers));
  }
  bool Go() {
    return h.Run([&] { picked = PickStockItem(h.con, s, ""); });
  }
  // The item numbers on the 15 list lines (rows 4 to 18).
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (int row = 4; row <= 18; ++row) out.push_back(TrimRight(h.Text(row, 20, 14)));
    return out;
  }
  std::string FirstLine() const { return Lines().front(); }
};

TEST_F(PickListTest, NoToTheQuestionReturnsNothing) {
  Load(GoldenStockBytes());
  h.term.Type("n");
  ASSERT_TRUE(Go());
  EXPECT_EQ(picked, "");
  EXPECT_EQ(TrimRight(h.Row(12)), "");
}

TEST_F(PickListTest, QuestionInTheStandardFrame) {
  Load(GoldenStockBytes());
  EXPECT_FALSE(Go());
  EXPECT_EQ(h.Text(12, 22, 35), " Do you wish to see list of items? ");
  EXPECT_EQ(h.Attr(12, 22), 15);
  EXPECT_EQ(h.Text(14, 32, 14), " (Y)es / (N)o ");
  EXPECT_EQ(CharAt(h.con, 1, 2), 0xDA);
}

TEST_F(PickListTest, PageListsFifteenLinesWrappingRoundTheIndex) {
  Load(GoldenStockBytes());
  h.term.Type("y");
  EXPECT_FALSE(Go());
  EXPECT_EQ(h.Text(2, 20, 35), "Code Items            Description  ");
  EXPECT_EQ(h.Text(23, 12, 55), " Press [Esc> to resume] [Page up] [Page down] [(S)kip] ");
  EXPECT_EQ(h.Attr(23, 12), 15);
  std::vector<std::string> expected;
  for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {"A9", "B12", "C7"});
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(h.Text(4, 42, 25), "LABOUR, PER HOUR         ");
  EXPECT_EQ(h.Text(5, 42, 25), "WIDGET, BRASS 12MM       ");
  // The look-ups made for the lines leave the current item at the last one listed.
  EXPECT_EQ(TrimRight(s.current.itemNumber), "C7");
}

TEST_F(PickListTest, EscOrItsButtonResumesWithNothing) {
  for (bool click : {false, true}) {
    Load(GoldenStockBytes());
    h.term.script.clear();
    h.term.Type("y");
    if (click)
      h.term.Click(23, 19);
    else
      h.term.Key(Key::Esc);
    picked = "unset";
    ASSERT_TRUE(Go()) << click;
    EXPECT_EQ(picked, "") << click;
    EXPECT_EQ(CurrentScrollBand(h.con).top, 1);
    EXPECT_EQ(CurrentScrollBand(h.con).bottom, 25);
  }
}

// Row 5 is the second list line, hence B12. Column 60 lies in the description, so the click need
// not hit the item number.
TEST_F(PickListTest, ClickOnALineReturnsItsItemNumber) {
  Load(GoldenStockBytes());
  h.term.Type("y").Click(5, 60);
  ASSERT_TRUE(Go());
  EXPECT_EQ(picked, "B12");
  EXPECT_EQ(TrimRight(h.Row(5)), "");  // the screen is cleared
  EXPECT_EQ(CurrentScrollBand(h.con).bottom, 25);
}

// Moves are counted from the item after the page's last line. Two keys lead to the page N31 to N45
// with 46 next, so Page Up goes to 46 - 30 = 16; from the first page 16 - 30 is held at 1. End
// gives 50 - 15 + 1 = 36. The third key shows N46 to N50 and then N01 to N10, so the fourth starts
// at N11.
TEST_F(PickListTest, PagingKeysAndButtons) {
  // The button text starts at column 12 of row 23. Column 50 lies in [Page down]; column 35 is the
  // blank just before [Page up] and still acts as that button.
  struct Case {
    const char* what;
    std::function<void(ScriptedTerminal&)> keys;
    std::string first;
  } cases[] = {
      {"first page", [](ScriptedTerminal&) {}, "N01"},
      {"any key: next page", [](ScriptedTerminal& t) { t.Key(Key::PgDn); }, "N16"},
      {"Page down button", [](ScriptedTerminal& t) { t.Click(23, 50); }, "N16"},
      {"a click elsewhere: next page", [](ScriptedTerminal& t) { t.Click(20, 60); }, "N16"},
      {"Page Up goes back 30", [](ScriptedTerminal& t) { t.Type("x").Type("x").Key(Key::PgUp); },
       "N16"},
      {"cursor up as Page Up", [](ScriptedTerminal& t) { t.Type("xx").Key(Key::Up); }, "N16"},
      {"Page up button", [](ScriptedTerminal& t) { t.Type("xx").Click(23, 35); }, "N16"},
      {"Page Up not below 1", [](ScriptedTerminal& t) { t.Key(Key::PgUp); }, "N01"},
      {"End: the last fifteen", [](ScriptedTerminal& t) { t.Key(Key::End); }, "N36"},
      {"Home", [](ScriptedTerminal& t) { t.Key(Key::End).Key(Key::Home); }, "N01"},
      {"after the last, round again", [](ScriptedTerminal& t) { t.Type("xxxx"); }, "N11"},
  };
  for (const Case& k : cases) {
    LoadNumbered(50);
    h.term.script.clear();
    h.term.Type("y");
    k.keys(h.term);
    EXPECT_FALSE(Go()) << k.what;
    EXPECT_EQ(FirstLine(), k.first) << k.what;
  }
}

// Fifteen lines back from the end would be 10 - 15 + 1 = -4, which is held at 1.
TEST_F(PickListTest, EndOfAShortListStartsAtTheFirstItem) {
  LoadNumbered(10);
  h.term.Type("y").Key(Key::End);
  EXPECT_FALSE(Go());
  EXPECT_EQ(FirstLine(), "N01");
  EXPECT_EQ(Lines()[10], "N01");  // ten items, then round again
}

// The index order is A1, A2, B1, C1, D1, E1. Both A1 and A2 begin with A and the later one is
// taken; every number begins with the empty text, which gives E1.
TEST_F(PickListTest, SkipContinuesAtTheLastItemBeginningWithTheText) {
  struct Case {
    const char* what;
    std::function<void(ScriptedTerminal&)> keys;
    std::string first;
  } cases[] = {
      {"S and A", [](ScriptedTerminal& t) { t.Type("S").Type("A\r"); }, "A2"},
      {"s and a small letter", [](ScriptedTerminal& t) { t.Type("s").Type("a\r"); }, "A2"},
      {"Skip button", [](ScriptedTerminal& t) { t.Click(23, 60).Type("B\r"); }, "B1"},
      {"whole item number", [](ScriptedTerminal& t) { t.Type("SA1\r"); }, "A1"},
      {"no match: where the page ended", [](ScriptedTerminal& t) { t.Type("SQ\r"); }, "C1"},
      {"empty text: the last entry", [](ScriptedTerminal& t) { t.Type("S\r"); }, "E1"},
  };
  for (const Case& k : cases) {
    // Fifteen lines of six items end with the listing at the fourth, C1.
    Load(StockFileOf({"B1", "A2", "E1", "C1", "D1", "A1"}));
    h.term.script.clear();
    h.term.Type("y");
    k.keys(h.term);
    EXPECT_FALSE(Go()) << k.what;
    EXPECT_EQ(FirstLine(), k.first) << k.what;
    EXPECT_EQ(h.Text(23, 12, 55), " Press [Esc> to resume] [Page up] [Page down] [(S)kip] ")
        << k.what;
  }
}

TEST_F(PickListTest, SkipPromptAtTheFootOfTheList) {
  Load(StockFileOf({"A1", "A2", "B1"}));
  h.term.Type("y").Type("S");
  EXPECT_FALSE(Go());
  EXPECT_EQ(h.Text(23, 1, 23), "    Skip to What Item? ");
}

// The click lands on a blank list line and ends the picker with an empty answer. The second run
// leaves the click out, so it stops with the list still on the screen.
TEST_F(PickListTest, EmptyStockFileShowsNoItems) {
  Load("");
  h.term.Type("y").Click(4, 30);
  ASSERT_TRUE(Go());
  EXPECT_EQ(picked, "");
  h.term.script.clear();
  h.term.Type("y");
  EXPECT_FALSE(Go());
  EXPECT_EQ(Lines(), std::vector<std::string>(15, ""));
}
}  // namespace
