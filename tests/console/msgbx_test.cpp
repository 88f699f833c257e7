/*
 * Checks centred text, the standard frame, message wrapping and message boxes by reading
 * characters and attributes back from a Harness console. The message box tests share one order:
 * fill the screen with a pattern, copy text memory, place the cursor, show boxes, then remove the
 * last one with an empty text and compare all of text memory with the copy. A copy made after the
 * first box would hold the box itself.
 */
#include "console/msgbx.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "console/palette.h"
#include "support/harness.h"

TEST(ShowCentred, StartsAtHalfTheSpareColumnsAndLeavesTheCursor) {
  // The start column is half the spare columns, rounded down and at least 1: length 30 gives (80 -
  // 30) / 2 = 25, 31 gives 49 / 2 = 24, and 80 gives 0, raised to 1.
  struct Case {
    int length, column;
  } cases[] = {{30, 25}, {31, 24}, {1, 39}, {78, 1}, {80, 1}};
  for (const Case& k : cases) {
    Harness h;
    Locate(h.con, 3, 7);
    ShowCentred(h.con, std::string(static_cast<size_t>(k.length), 'A'), 0x1E, 12);
    EXPECT_EQ(h.Text(12, k.column, k.length), std::string(static_cast<size_t>(k.length), 'A'))
        << k.length;
    EXPECT_EQ(CharAt(h.con, 12, k.column - 1), 0) << k.length;
    EXPECT_EQ(CharAt(h.con, 12, k.column + k.length), 0) << k.length;
    EXPECT_EQ(h.Attr(12, k.column), 0x1E);
    EXPECT_EQ(CursorAt(h.con).row, 3);
    EXPECT_EQ(CursorAt(h.con).col, 7);
  }
}

TEST(ShowCentred, ATextLongerThanTheRowIsCutAtColumn80) {
  Harness h;
  ShowCentred(h.con, std::string(85, 'B'), 7, 12);
  EXPECT_EQ(h.Row(12), std::string(80, 'B'));
  EXPECT_EQ(CharAt(h.con, 13, 1), 0);
}

TEST(DrawStandardFrame, FrameRows1To21Columns2To79WithTheInsideBlanked) {
  Harness h;
  for (int r = 1; r <= 25; ++r) PutTextAt(h.con, std::string(80, 'x'), r, 1, 0x1F);
  // A colour and a band other than the defaults, so that the checks below show the call resetting
  // both.
  SetColour(h.con, kYellow, kBlue);
  SetScrollBand(h.con, 4, 10);
  DrawStandardFrame(h.con);

  EXPECT_EQ(PrintAttribute(h.con), 7);
  EXPECT_EQ(CurrentScrollBand(h.con).top, 1);
  EXPECT_EQ(CurrentScrollBand(h.con).bottom, 25);
  EXPECT_EQ(h.Row(1), "x\xDA" + std::string(76, '\xC4') + "\xBFx");
  for (int r = 2; r <= 20; ++r) EXPECT_EQ(h.Row(r), "x\xB3" + std::string(76, ' ') + "\xB3x") << r;
  EXPECT_EQ(h.Row(21), "x\xC0" + std::string(76, '\xC4') + "\xD9x");
  EXPECT_EQ(h.Row(22), std::string(80, 'x'));
  EXPECT_EQ(h.Attr(10, 40), 7);
  EXPECT_EQ(h.Attr(21, 79), 7);
  EXPECT_EQ(h.Attr(10, 1), 0x1F);
  EXPECT_EQ(h.Attr(10, 80), 0x1F);
}

TEST(WrapMessage, CutsAtTheLastBlankAndSkipsLeadingBlanks) {
  // 100 characters; neither cut at 40 falls on a blank.
  const std::string text =
      "The printer on the second floor is out of paper again, so please load a new ream "
      "before printing now";
  ASSERT_EQ(text.size(), 100u);
  // The first 40 characters end inside "of", so the cut goes back to the blank before it and
  // leaves 38; the second line likewise ends after "new", at 36.
  EXPECT_EQ(WrapMessage(text, 40),
            (std::vector<std::string>{"The printer on the second floor is out",
                                      "of paper again, so please load a new",
                                      "ream before printing now"}));
  // A word longer than the width is cut hard; a cut exactly before a blank keeps the width.
  EXPECT_EQ(WrapMessage("   abcdefghij klm", 4),
            (std::vector<std::string>{"abcd", "efgh", "ij", "klm"}));
  EXPECT_EQ(WrapMessage("abcd efgh", 4), (std::vector<std::string>{"abcd", "efgh"}));
  EXPECT_TRUE(WrapMessage("     ", 10).empty());
  // Sixty characters at width 2 would fill 30 lines, but the result stops at 23, which with a
  // box's two border rows makes 25, the height of the screen.
  EXPECT_EQ(WrapMessage(std::string(30 * 2, 'z'), 2).size(), 23u);
}

TEST(MessageBox, BoxShadowAndExactRestore) {
  Harness h;
  Console& c = h.con;
  FillPattern(c);
  const auto before = TextMemoryOf(c);
  const std::string text =
      "The printer on the second floor is out of paper again, so please load a new ream "
      "before printing now";
  // The cursor's row sets the top of the box; its column plays no part, as the box is centred: (80
  // - 44) / 2 = 18.
  Locate(c, 5, 9);
  MessageBox(c, text, 40);

  // Width 40: the box is 44 columns from column 18; three lines, rows 5 to 9.
  const std::string rule(42, '\xCD');
  auto inside = [](const std::string& line) {
    return "\xBA " + line + std::string(41 - line.size(), ' ') + "\xBA";
  };
  EXPECT_EQ(h.Text(5, 18, 44), "\xC9" + rule + "\xBB");
  EXPECT_EQ(h.Text(6, 18, 44), inside("The printer on the second floor is out"));
  EXPECT_EQ(h.Text(8, 18, 44), inside("ream before printing now"));
  EXPECT_EQ(h.Text(9, 18, 44), "\xC8" + rule + "\xBC");
  EXPECT_EQ(h.Attr(5, 18), MenuColour(c, MenuPart::kFrame));
  EXPECT_EQ(h.Attr(7, 61), MenuColour(c, MenuPart::kFrame));
  EXPECT_EQ(h.Attr(7, 20), MenuColour(c, MenuPart::kItem));
  EXPECT_EQ(h.Attr(7, 19), MenuColour(c, MenuPart::kFrame));
  // Shadow: attribute 8 over the characters that were there.
  for (int r = 6; r <= 9; ++r) {
    EXPECT_EQ(h.Attr(r, 62), 8) << r;
    EXPECT_EQ(h.Attr(r, 63), 8) << r;
    EXPECT_EQ(CharAt(c, r, 62), before[CellOffset(r, 62)]) << r;
  }
  // The shadow starts one row below the top and two columns in from the left, so the cells just
  // outside it keep their attributes.
  EXPECT_EQ(h.Attr(5, 62), before[CellOffset(5, 62) + 1]);
  EXPECT_EQ(h.Attr(10, 20), 8);
  EXPECT_EQ(h.Attr(10, 63), 8);
  EXPECT_EQ(h.Attr(10, 19), before[CellOffset(10, 19) + 1]);
  EXPECT_EQ(h.Attr(10, 64), before[CellOffset(10, 64) + 1]);
  EXPECT_EQ(CursorAt(c).row, 5);
  EXPECT_TRUE(MessageBoxShown(c));

  MessageBox(c, "", 40);
  EXPECT_FALSE(MessageBoxShown(c));
  EXPECT_TRUE(TextMemoryOf(c) == before);
  MessageBox(c, "", 40);  // nothing shown: nothing happens
  EXPECT_TRUE(TextMemoryOf(c) == before);
}

TEST(MessageBox, ASecondBoxReplacesTheFirstAndTheScreenStillComesBack) {
  Harness h;
  Console& c = h.con;
  FillPattern(c);
  const auto before = TextMemoryOf(c);
  Locate(c, 3, 1);
  MessageBox(c, "first box, a long one that takes two lines here", 30);
  Locate(c, 4, 1);
  // The first box has to come off before the cells under the second are saved, or the last removal
  // would bring parts of the first back.
  MessageBox(c, "second", 30);
  EXPECT_EQ(h.Text(4, 23, 2), "\xC9\xCD");
  EXPECT_EQ(CharAt(c, 3, 23), before[CellOffset(3, 23)]);  // the first box is gone
  MessageBox(c, "", 30);
  EXPECT_TRUE(TextMemoryOf(c) == before);
}

TEST(MessageBox, NearTheBottomRowItStaysOnScreenAndRestores) {
  Harness h;
  Console& c = h.con;
  FillPattern(c);
  const auto before = TextMemoryOf(c);
  Locate(c, 22, 1);
  // Wrapped at 10 the text takes six lines, so a whole box from row 22 would end at row 29, beyond
  // row 25.
  MessageBox(c, "one two three four five six seven eight nine ten", 10);
  EXPECT_EQ(h.Text(22, 33, 1), "\xC9");
  MessageBox(c, "", 10);
  EXPECT_TRUE(TextMemoryOf(c) == before);
}

TEST(MessageBox, APopUpWithItsOwnBoxLeavesTheInterruptedBoxRemovable) {
  Harness h;
  Console& c = h.con;
  FillPattern(c);
  const auto before = TextMemoryOf(c);
  Locate(c, 5, 1);
  MessageBox(c, "DIALING 555-0101...Please wait...", 40);
  // The handler puts the cells back itself, but its own box also opens and closes while the first
  // is up; the first must still count as shown afterwards and give back the screen under it.
  SetTrap(c, kTrapF8, [&] {
    CellBuffer under;
    SaveArea(c, {1, 1, 25, 80}, under);
    Locate(c, 15, 1);
    MessageBox(c, "memo pad note", 20);
    MessageBox(c, "", 20);
    RestoreArea(c, {1, 1, 25, 80}, under);
  });
  EnableTraps(c, true);
  // F8 runs the handler during the wait, and k ends the wait.
  h.term.Key(Key::F8).Key('k');
  ASSERT_TRUE(h.Run([&] { WaitKeyText(c); }));
  EXPECT_TRUE(MessageBoxShown(c));
  MessageBox(c, "", 40);
  EXPECT_TRUE(TextMemoryOf(c) == before);
}
