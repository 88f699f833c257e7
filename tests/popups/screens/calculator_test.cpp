/*
 * Runs the pop-up calculator on a scripted console and checks the cells it leaves in text memory,
 * the sounds and the printed tape. CalcRun fills the screen with a pattern and keeps a copy, so a
 * test can tell whether a closed window gave back what was under it. Keys are put in the
 * terminal's script before the run. When they run out with the window still open, Calc returns
 * false and the window can be read as it stands; true means that the calculator was closed.
 */
#include "popups/screens/calculator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "console/keys.h"
#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
// The window takes 18 rows and 22 columns, here rows 4 to 21 and columns 30 to 51; the first
// number's field is the 13 cells from L + 5 on row T + 2.
constexpr int T = 4, L = 30;  // where F5 opens it

struct CalcRun : Harness {
  std::array<uint8_t, kTextMemoryBytes> before{};
  CalcRun() {
    FillPattern(con);
    Locate(con, 12, 40);
    ShowCursor(con, true);
    before = TextMemoryOf(con);
  }
  bool Calc(const std::string& keys = "") {
    term.Type(keys);
    return Run([&] { RunCalculator(con, T, L, 10, 5, TapePrinter{}); });
  }
  // Code page 437 box characters: 0xBA is the double side, 0xC9 the top left corner and 0xBC the
  // bottom right one. A tape line written too wide or a scroll that takes in the border would
  // break them.
  bool FrameWhole() const {
    for (int r = T + 1; r < T + 17; ++r)
      if (CharAt(con, r, L) != 0xBA || CharAt(con, r, L + 21) != 0xBA) return false;
    return CharAt(con, T, L) == 0xC9 && CharAt(con, T + 17, L + 21) == 0xBC;
  }
};

std::string Golden(const std::string& name) {
  std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/tests/popups/golden/" + name,
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Calculator, TheWindow) {
  CalcRun k;
  EXPECT_FALSE(k.Calc());
  EXPECT_EQ(k.Text(T, L, 22), "\xC9\xCD\xCD\xCD\xB5 Calculator \xC6\xCD\xCD\xCD\xBB");
  EXPECT_EQ(k.Text(T + 17, L, 22), "\xC8\xCD\xB5 F7 for Printer \xC6\xCD\xBC");
  EXPECT_EQ(k.Attr(T, L), MakeAttribute(10, 5));
  EXPECT_EQ(k.Text(T + 2, L + 5, 13), std::string(13, ' '));
  EXPECT_EQ(k.Attr(T + 2, L + 5), 0x70);
  EXPECT_EQ(k.Attr(T + 2, L + 18), MakeAttribute(10, 5));
  EXPECT_EQ(CursorAt(k.con).row, T + 2);
  EXPECT_EQ(CursorAt(k.con).col, L + 5);
  EXPECT_EQ(k.Text(T - 1, L, 22), RowText(k.con, T - 1).substr(L - 1, 22));
  EXPECT_EQ(CharAt(k.con, T + 18, L), k.before[CellOffset(T + 18, L)]);
}

TEST(Calculator, AWindowRunningOffTheScreenGivesTheScreenBack) {
  // From 20,70 the window would end at row 37 and column 91, from 10,59 at row 27 and exactly
  // column 80; from 1,1 it fits, with its frame on the screen's edge.
  for (auto [top, left] : {std::pair{20, 70}, std::pair{1, 1}, std::pair{10, 59}}) {
    CalcRun k;
    k.term.Type("9*9+1\r");
    k.term.Key(Key::Esc);
    EXPECT_TRUE(k.Run([&] { RunCalculator(k.con, top, left, 15, 1, TapePrinter{}); }));
    EXPECT_TRUE(TextMemoryOf(k.con) == k.before) << top << "," << left;
  }
}

TEST(Calculator, TwelveAndAHalfPlusThree) {
  CalcRun k;
  EXPECT_FALSE(k.Calc("12.5+3\r"));
  EXPECT_EQ(k.Text(T + 2, L + 3, 15), "          12.50");  // the first number and its total
  EXPECT_EQ(k.Text(T + 4, L + 3, 15), "+          3.00");
  EXPECT_EQ(k.Text(T + 5, L + 3, 15), "=         15.50");
  EXPECT_EQ(k.Attr(T + 4, L + 5), MakeAttribute(10, 5));
  EXPECT_EQ(k.Text(T + 17, L + 1, 20), "\xB5(A)nother / (Q)uit\xC6");
}

TEST(Calculator, QuitAndEscGiveTheScreenBack) {
  for (std::string keys : {"12.5+3\rq", "12.5+3\r\x1b", "12.5+3\x1b", "\x1b"}) {
    CalcRun k;
    ASSERT_TRUE(k.Calc(keys)) << keys;
    EXPECT_TRUE(TextMemoryOf(k.con) == k.before) << keys;
    EXPECT_EQ(CursorAt(k.con).row, 12);
    EXPECT_EQ(CursorAt(k.con).col, 40);
    EXPECT_TRUE(CursorShown(k.con));
  }
}

TEST(Calculator, AnotherCalculationStartsAfresh) {
  CalcRun k;
  // Enter ends the first calculation, a clears the tape, and the 4 is still at the left of its
  // field because no operator has entered it.
  EXPECT_FALSE(k.Calc("2*3\ra4"));
  EXPECT_EQ(k.Text(T + 17, L + 1, 20), "\xCD\xB5 F7 for Printer \xC6\xCD");
  EXPECT_EQ(k.Text(T + 5, L + 3, 15), std::string(15, ' '));
  EXPECT_EQ(k.Text(T + 2, L + 5, 13), "4            ");
}

TEST(Calculator, DivisionByZero) {
  CalcRun k;
  EXPECT_FALSE(k.Calc("10/0+5\r"));
  // 0xEC is the infinity sign of code page 437, put in the last of the 14 cells after the = sign.
  EXPECT_EQ(k.Text(T + 5, L + 3, 15), "=" + std::string(13, ' ') + "\xEC");
  EXPECT_EQ(k.Text(T + 7, L + 3, 15), "=          5.00");  // the next number added to 0
}

TEST(Calculator, AfterEqualsTheNextNumberIsShownButNotUsed) {
  CalcRun k;
  // The = sign stands where an operator would: 7 is printed behind it, the total stays 5, and the
  // + only ends the entry.
  EXPECT_FALSE(k.Calc("5=7+"));
  EXPECT_EQ(k.Text(T + 4, L + 3, 15), "=          7.00");
  EXPECT_EQ(k.Text(T + 5, L + 3, 15), "=          5.00");
  EXPECT_EQ(k.Text(T + 17, L + 1, 20), "\xB5(A)nother / (Q)uit\xC6");
}

TEST(Calculator, TheTapeScrollsByTwoInsideTheWindow) {
  CalcRun k;
  // Without scrolling, the total after n numbers is on row T + 2n + 1, so the ninth would be on T
  // + 19, below the frame. The fourth moves from T + 9 to T + 3, three scrolls of two rows; the
  // ninth ends on T + 14, five rows up, because the first scroll left one blank row.
  EXPECT_FALSE(k.Calc("1+1+1+1+1+1+1+1+1+"));
  EXPECT_TRUE(k.FrameWhole());
  EXPECT_EQ(k.Text(T + 15, L + 3, 15), "+" + std::string(14, ' '));  // the next number's row
  EXPECT_EQ(k.Text(T + 14, L + 3, 15), "=          9.00");
  EXPECT_EQ(k.Text(T + 13, L + 3, 15), "+          1.00");
  EXPECT_EQ(k.Text(T + 3, L + 3, 15), "=          4.00");
  EXPECT_EQ(k.Text(T + 10, L + 3, 15), std::string(15, ' '));  // left by the first scroll
  EXPECT_EQ(k.Attr(T + 16, L + 1), MakeAttribute(10, 5));
  // Nothing outside the window moved.
  for (int r = T; r <= T + 17; ++r) {
    EXPECT_EQ(CharAt(k.con, r, L - 1), k.before[CellOffset(r, L - 1)]);
    EXPECT_EQ(CharAt(k.con, r, L + 22), k.before[CellOffset(r, L + 22)]);
  }
}

TEST(Calculator, ANumberTooBigForTheMachineKeepsTheFieldOpen) {
  CalcRun k;
  // Eleven nines are refused with a bell and stay in the field as typed. In the second run
  // Backspace takes one off, and ten nines are accepted.
  EXPECT_FALSE(k.Calc("99999999999+"));
  EXPECT_EQ(k.term.bells, 1);
  EXPECT_EQ(k.Text(T + 2, L + 5, 13), "99999999999  ");
  EXPECT_EQ(k.Attr(T + 2, L + 5), 0x70);
  CalcRun m;
  EXPECT_FALSE(m.Calc("99999999999+\b+"));
  EXPECT_EQ(m.Text(T + 2, L + 3, 15), "  9999999999.00");
}

TEST(Calculator, NumberFieldKeys) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::string shown;  // the number as written back, 13 cells
  } cases[] = {
      {"insert", {'1', '2', '3', Key::Home, Key::Ins, '9', '+'}, "      9123.00"},
      {"overwrite", {'1', '2', '3', Key::Home, '9', '+'}, "       923.00"},
      {"delete", {'1', '2', '3', Key::Left, Key::Left, Key::Del, '+'}, "        13.00"},
      {"backspace blanks the cell before", {'1', '2', '3', Key::Backspace, '+'}, "        12.00"},
      {"backspace at the first cell", {'1', Key::Home, Key::Backspace, '+'}, "         1.00"},
      {"end", {'1', '2', Key::Home, Key::End, '3', '+'}, "       123.00"},
      {"right and left stay inside", {Key::Left, '4', Key::Right, Key::Right, '5', '+'},
       "        45.00"},
      {"letters are ignored", {'1', 'x', '2', '+'}, "        12.00"},
  };
  // The closing + enters the number, which is then written back with two decimals at the right of
  // the field. The field starts in overwrite mode: 123, Home, 9 gives 923, and 9123 only after
  // Ins.
  for (const Case& c : cases) {
    CalcRun k;
    for (int key : c.keys) k.term.Key(key);
    EXPECT_FALSE(k.Calc()) << c.name;
    EXPECT_EQ(k.Text(T + 2, L + 5, static_cast<int>(std::string(c.shown).size())), c.shown)
        << c.name;
  }
}

TEST(Calculator, BackspaceAtTheLastCell) {
  CalcRun k;
  // Thirteen digits fill the field and leave the cursor on its last cell, on the 3 itself.
  // Backspace there has to take that 3, not the 2 before it: 12, and 1 after a second one.
  k.term.Type("0000000000123").Key(Key::Backspace).Key('+');
  EXPECT_FALSE(k.Calc());
  EXPECT_EQ(k.Text(T + 2, L + 5, 13), "        12.00");
  CalcRun m;
  m.term.Type("0000000000123").Key(Key::Backspace).Key(Key::Backspace).Key('+');
  EXPECT_FALSE(m.Calc());
  EXPECT_EQ(m.Text(T + 2, L + 5, 13), "         1.00");
}

// Totals beyond the window on the negative side, and totals that are not numbers, show the
// overflow mark within the window instead of running over its border.
TEST(Calculator, OverflowOnEitherSideStaysInsideTheWindow) {
  CalcRun k;
  // Worked from left to right: 0 - 9999999999 is the total on T + 5, and times 9999999999 it is
  // about -1E20, so T + 7 has = and 14 marks.
  EXPECT_FALSE(k.Calc("0-9999999999*9999999999+"));
  EXPECT_EQ(k.Text(T + 7, L + 3, 15), "=%%%%%%%%%%%%%%");
  EXPECT_TRUE(k.FrameWhole());
  EXPECT_GE(k.term.bells, 1);  // the overflow tune
  CalcRun m;
  EXPECT_FALSE(m.Calc("99999999999.5+1\r"));  // not typed: too big
  // The largest size shown is 99899998208 on either side; one more gives 14 marks. The negative
  // one is a character longer than the 14 cells and has a single % in front.
  EXPECT_EQ(CalculatorResultText(99899998208.0, false), "99899998208.00");
  EXPECT_EQ(CalculatorResultText(99899998209.0, false), std::string(14, '%'));
  EXPECT_EQ(CalculatorResultText(-99899998208.0, false), "%-99899998208.00");
  EXPECT_EQ(CalculatorResultText(-99899998209.0, false), std::string(14, '%'));
  EXPECT_EQ(CalculatorResultText(std::nan(""), false), std::string(14, '%'));
  double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(CalculatorResultText(inf - inf, false), std::string(14, '%'));
  EXPECT_EQ(CalculatorResultText(-inf, false), std::string(14, '%'));
  EXPECT_EQ(CalculatorResultText(0, true), std::string(13, ' ') + "\xEC");
  EXPECT_EQ(CalculatorResultText(-2.5, false), "         -2.50");
}

TEST(Calculator, TheTapeGoesToThePrinter) {
  CalcRun k;
  ScopedEnv printer("QUILLON_PRINTER", "tape.prn");
  k.term.Key(Key::F7);
  EXPECT_TRUE(k.Calc("12.5+3\ra10/0+5\rq"));
  EXPECT_EQ(k.folder.Read("tape.prn"), Golden("calculator_tape.txt"));
}

TEST(Calculator, PrinterLabels) {
  CalcRun k;
  ScopedEnv printer("QUILLON_PRINTER", "tape.prn");
  k.term.Key(Key::F7);
  EXPECT_FALSE(k.Calc());
  EXPECT_EQ(k.Text(T + 17, L + 2, 19), "\xCD\xCD\xCD\xCD\xCD\xB5 Print \xC6\xCD\xCD\xCD\xCD\xCD");
  CalcRun m;
  ScopedEnv same("QUILLON_PRINTER", "tape.prn");
  m.term.Key(Key::F7).Key(Key::F7);
  EXPECT_FALSE(m.Calc());
  EXPECT_EQ(m.Text(T + 17, L + 2, 19), "\xB5 F7 for Printer \xC6\xCD");
  // Written as two literals because C and B are hex digits: in one piece the escape would take
  // them in.
  EXPECT_EQ(m.folder.Read("tape.prn"), "\x1b" "CB");
}

TEST(Calculator, NoPrinterWaitsForAKeyAndStaysOff) {
  CalcRun k;
  ScopedEnv printer("QUILLON_PRINTER", "|quillon-no-such-print-command");
  k.term.Key(Key::F7).Key('x');
  EXPECT_FALSE(k.Calc("2+2"));
  EXPECT_EQ(k.Text(T + 17, L + 2, 19), "\xB5 Turn printer on \xC6");
  EXPECT_EQ(k.Text(T + 2, L + 3, 15), "           2.00");  // the key did not reach the field
}

TEST(Calculator, ATapeThatDoesNotReachThePrinterIsReported) {
  CalcRun k;
  // This command starts but ends with code 3, so F7 is accepted and the failure is told only after
  // q.
  ScopedEnv printer("QUILLON_PRINTER", "|exit 3");
  k.term.Key(Key::F7);
  k.term.Type("1+1\rq");
  EXPECT_FALSE(k.Calc());
  EXPECT_EQ(k.Text(T + 2, L + 2, 18), "The tape did not  ");
  EXPECT_EQ(k.term.effectsPlayed, std::vector<int>{2});
}

// A tape to a printer file or a command says where it went inside the window for two seconds,
// then the calculation underneath is back; no key is waited for.
TEST(Calculator, APrinterTapeSaysWhereItWentAndGivesTheWindowBack) {
  struct Case {
    std::string dest, first, second;  // the message's first two lines in the window
  } cases[] = {{"tape.prn", "The tape is in the", "file"},
               {"|cat >/dev/null", "The tape went to", "the command cat"}};
  for (const Case& c : cases) {
    CalcRun k;
    // The message is gone when the run ends, so it is looked for in the screens kept along the
    // way.
    k.term.keepScreens = true;
    ScopedEnv printer("QUILLON_PRINTER", c.dest);
    k.term.Key(Key::F7);
    EXPECT_TRUE(k.Calc("12.5+3\rq")) << c.dest;
    std::string seen;
    for (const std::string& screen : k.term.screens) seen += screen;
    EXPECT_NE(seen.find(c.first), std::string::npos) << c.dest;
    EXPECT_NE(seen.find(c.second), std::string::npos) << c.dest;
    EXPECT_EQ(k.Text(T + 2, L + 3, 15).find("The tape"), std::string::npos);  // the window is back
  }
}

TEST(Calculator, APdfTapeSaysWhereItWent) {
  CalcRun k;
  ScopedEnv printer("QUILLON_PRINTER", "pdf:" + k.folder.path().string());
  k.term.Key(Key::F7);
  k.term.Type("1+1\rq");
  EXPECT_FALSE(k.Calc());  // the notice waits for a key
  EXPECT_EQ(k.Text(T + 2, L + 2, 18), "The tape is in the");
  EXPECT_TRUE(k.term.effectsPlayed.empty());
}
}  // namespace
