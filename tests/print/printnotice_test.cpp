#include "print/printnotice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/palette.h"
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
    h.term.keepScreens = true;
    h.term.Type("x");
    ASSERT_TRUE(h.Run([&] { ShowPrintResult(h.con, k.result); }));
    // The notice as it stood while it waited for its key (the screen is put back after it).
    ASSERT_FALSE(h.term.screens.empty());
    const std::string shown = h.term.screens.back();
    auto centred = [&](int row) {
      std::string text = shown.substr(static_cast<size_t>(row - 1) * 81, 80).substr(2, 76);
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
    EXPECT_EQ(h.term.effectsPlayed, k.effects);
  }
}

// A notice says that it was shown, so that a report lets its wait be the report's own: one key
// ends it, and the key after it is left for the screen that goes on.
TEST(ShowPrintResult, ANoticeTakesOneKeyAndSaysItWasShown) {
  for (bool ok : {true, false}) {
    Harness h;
    h.term.Type("x").Key('y');
    bool shown = false;
    ASSERT_FALSE(h.Run([&] {
      shown = ShowPrintResult(h.con, {ok, "out/x.pdf", true, "no font"});
      WaitKeyOrClick(h.con);  // the next screen's key
      WaitKeyOrClick(h.con);  // none is left
    }));
    EXPECT_TRUE(shown) << ok;
    EXPECT_TRUE(h.term.script.empty()) << ok;
  }
}

// A job sent to a printer file or a command names where it went for two seconds, over the
// screen, which then comes back exactly as it was; no key is waited for.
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
    Locate(h.con, 7, 9);
    std::string before = h.Screen();
    bool shown = true;
    ASSERT_TRUE(h.Run([&] { shown = ShowPrintResult(h.con, k.result); }));  // no key needed
    EXPECT_FALSE(shown);
    EXPECT_TRUE(h.term.Shown(k.row10)) << k.row12;
    EXPECT_TRUE(h.term.Shown(k.row12)) << k.row12;
    EXPECT_EQ(h.Screen(), before);
    EXPECT_EQ(CursorAt(h.con).row, 7);
    EXPECT_EQ(CursorAt(h.con).col, 9);
    EXPECT_TRUE(h.term.effectsPlayed.empty());
  }
}

// Every notice is drawn over the screen of the run that printed and puts back all of it after
// its key: each cell with its attribute, the cursor, the colours and the scroll band.
TEST(ShowPrintResult, TheScreenUnderANoticeComesBackAsItWas) {
  const std::function<void(Console&)> notices[] = {
      [](Console& c) { ShowPrintResult(c, {true, "out/statements-1.pdf", true, ""}); },
      [](Console& c) { ShowPrintResult(c, {false, "lpt1.prn", false, "lpt1.prn: No space left"}); },
      [](Console& c) {
        ShowPrintNotice(c, " Not all of it was printed on /dev/full. ",
                        " /dev/full: No space left on device ", true);
      },
  };
  for (const auto& notice : notices) {
    Harness h;
    h.term.keepScreens = true;
    FillPattern(h.con);
    SetScrollBand(h.con, 3, 23);
    SetColour(h.con, kYellow, kBlue);
    Locate(h.con, 17, 9);
    const auto before = TextMemoryOf(h.con);
    h.term.Type("x");
    ASSERT_TRUE(h.Run([&] { notice(h.con); }));
    ASSERT_FALSE(h.term.screens.empty());
    EXPECT_NE(h.term.screens.back().find("\xDA"), std::string::npos) << "the frame was shown";
    EXPECT_TRUE(TextMemoryOf(h.con) == before) << h.Screen();
    EXPECT_EQ(CursorAt(h.con).row, 17);
    EXPECT_EQ(CursorAt(h.con).col, 9);
    EXPECT_EQ(PrintAttribute(h.con), MakeAttribute(14, 1));
    EXPECT_EQ(ForegroundColour(h.con), 14);
    EXPECT_EQ(BackgroundColour(h.con), 1);
    EXPECT_EQ(CurrentScrollBand(h.con).top, 3);
    EXPECT_EQ(CurrentScrollBand(h.con).bottom, 23);
  }
}
