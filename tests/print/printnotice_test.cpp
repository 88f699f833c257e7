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
    h.term.Type("x");
    ASSERT_TRUE(h.Run([&] { ShowPrintResult(h.con, k.result); }));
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

// A job sent to a printer file or a command names where it went for two seconds, over the
// screen, which then comes back exactly as it was.
TEST(ShowPrintResult, AJobSentToThePrinterNamesWhereItWentAndLeavesTheScreen) {
  struct Case {
    PrintResult result;
    std::string row10, row12;
  } cases[] = {
      {{true, "/home/shop/data/lpt1.prn", false, ""}, "Printed to the file:", "/home/shop/data/lpt1.prn"},
      {{true, "|lp -d front", false, ""}, "Printed through the command:", "lp -d front"},
  };
  for (const Case& k : cases) {
    Harness h;
    h.term.keepScreens = true;
    FillPattern(h.con);
    h.con.row = 7;
    h.con.col = 9;
    std::string before = h.Screen();
    ASSERT_TRUE(h.Run([&] { ShowPrintResult(h.con, k.result); }));  // no key needed
    EXPECT_TRUE(h.term.Shown(k.row10)) << k.row12;
    EXPECT_TRUE(h.term.Shown(k.row12)) << k.row12;
    EXPECT_EQ(h.Screen(), before);
    EXPECT_EQ(h.con.row, 7);
    EXPECT_EQ(h.con.col, 9);
    EXPECT_TRUE(h.con.effectsPlayed.empty());
  }
}
