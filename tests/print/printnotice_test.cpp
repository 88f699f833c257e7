/*
 * Shows the results of print jobs on the scripted screen and reads the rows back. A PDF result or
 * a failure draws a notice and waits for a key, while a job that went to a printer must leave the
 * screen untouched.
 */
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
    // The key is queued before the run, as the notice waits for one.
    h.term.Type("x");
    ASSERT_TRUE(h.Run([&] { ShowPrintResult(h.con, k.result); }));
    auto centred = [&](int row) {
      // Leaves out the two outer columns on either side, so the frame does not count as text.
      std::string text = h.Row(row).substr(2, 76);
      size_t b = text.find_first_not_of(' ');
      return b == std::string::npos ? std::string() : text.substr(b, text.find_last_not_of(' ') - b + 1);
    };
    auto trim = [](std::string s) {
      size_t b = s.find_first_not_of(' ');
      return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
    };
    // The wanted titles begin with a blank that centred strips from the screen row, so they are
    // trimmed in the same way.
    EXPECT_EQ(centred(10), trim(k.row10));
    EXPECT_EQ(centred(12), k.row12);
    // The long path has 87 characters: 74 fill row 12 and the other 13 go on in row 13.
    EXPECT_EQ(centred(13), k.row13);
    EXPECT_EQ(h.con.effectsPlayed, k.effects);
  }
}

TEST(ShowPrintResult, AJobSentToThePrinterSaysNothing) {
  Harness h;
  // With a pattern on the whole screen, even clearing a cell would show as a difference.
  FillPattern(h.con);
  std::string before = h.Screen();
  ASSERT_TRUE(h.Run([&] { ShowPrintResult(h.con, {true, "lpt1.prn", false, ""}); }));
  EXPECT_EQ(h.Screen(), before);
}
