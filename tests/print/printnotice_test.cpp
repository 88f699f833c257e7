#include "print/printnotice.h"

#include <gtest/gtest.h>

#include "support/harness.h"

TEST(ShowPrintResult, APdfFileIsNamedAndAFailureGivesItsReasonWithTheAlarm) {
  struct Case {
    PrintResult result;
    std::string row10, row12, row13;
    std::vector<int> effects;
  } cases[] = {
      {{true, "out/invoice-100003-20261220-141502.pdf", true, ""},
       " Printed to the PDF file: ", "out/invoice-100003-20261220-141502.pdf", "", {}},
      {{false, "out/statements-20261220-141502.pdf", true, "no monospaced font found"},
       " The print job could not be finished: ", "no monospaced font found", "", {1}},
      // A path longer than the notice is shown whole over two rows.
      {{true, "/" + std::string(80, 'd') + "/x.pdf", true, ""},
       " Printed to the PDF file: ", "/" + std::string(73, 'd'), std::string(7, 'd') + "/x.pdf", {}},
  };
  for (const Case& k : cases) {
    Harness h;
    // The notice as it waits for its key.
    ASSERT_FALSE(h.Run([&] { ShowPrintResult(h.con, k.result); }));
    EXPECT_EQ(h.Text(25, 48, 30), " Press Any Key To Continue... ");
    auto centred = [&](int row) {
      std::string text = h.Row(row).substr(2, 76);
      size_t b = text.find_first_not_of(' ');
      return b == std::string::npos ? std::string() : text.substr(b, text.find_last_not_of(' ') - b + 1);
    };
    auto trim = [](std::string s) {
      size_t b = s.find_first_not_of(' ');
      return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
    };
    EXPECT_EQ(centred(10), trim(k.row10));
    EXPECT_EQ(centred(12), k.row12);
    EXPECT_EQ(centred(13), k.row13);
    EXPECT_EQ(h.con.effectsPlayed, k.effects);
  }
}

// One key ends the notice and gives back the screen, colours, scroll band and cursor it covered.
TEST(ShowPrintResult, TheKeyThatEndsTheNoticeGivesTheScreenBack) {
  for (bool ok : {true, false}) {
    Harness h;
    FillPattern(h.con);
    SetColour(h.con, 14, 1);
    SetScrollBand(h.con, 7, 22);
    Locate(h.con, 9, 33);
    const auto before = h.con.mem;
    h.term.Type("x");
    bool shown = false;
    ASSERT_TRUE(h.Run([&] { shown = ShowPrintResult(h.con, {ok, "out/x.pdf", true, "no font"}); }));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(h.term.script.empty());
    EXPECT_TRUE(h.con.mem == before) << ok;
    EXPECT_EQ(h.con.attr, MakeAttribute(14, 1));
    EXPECT_EQ(h.con.bandTop, 7);
    EXPECT_EQ(h.con.bandBottom, 22);
    EXPECT_EQ(h.con.row, 9);
    EXPECT_EQ(h.con.col, 33);
  }
}

TEST(ShowPrintResult, AJobSentToThePrinterSaysNothing) {
  Harness h;
  FillPattern(h.con);
  std::string before = h.Screen();
  bool shown = true;
  ASSERT_TRUE(h.Run([&] { shown = ShowPrintResult(h.con, {true, "lpt1.prn", false, ""}); }));
  EXPECT_EQ(h.Screen(), before);
  EXPECT_FALSE(shown);
}
