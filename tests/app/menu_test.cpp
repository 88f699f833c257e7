/*
 * Drives the pull-down menu and the main menu loop with scripted keys and mouse events, then reads
 * the result from the menu state and from the characters and attributes on the screen. Keys are
 * queued first, since the script is consumed inside Run. Run gives true when the menu returned by
 * itself and false when the script ran dry, which leaves an open box on the screen to be examined.
 * The PullDownMenu tests mostly go through MenuRun, while the MainMenu tests use the plain
 * harness.
 */
#include "app/menu.h"

#include <gtest/gtest.h>

#include "app/mainmenu.h"
#include "console/keys.h"
#include "support/harness.h"

namespace {
struct MenuRun : Harness {
  MenuState st;
  bool returned = false;
  // Resets the state and repaints before the menu runs, so one MenuRun can serve twice with fresh
  // keys. The script must be filled before the call. Nothing is asserted here: callers check
  // returned themselves, because some want the box still open.
  void Go(int column = 0) {
    st = MenuState{};
    st.column = column;
    st.row = 1;
    PaintMainScreen(prog);
    MenuTable m = MainMenuTable(prog);
    returned = Run([&] { PullDownMenu(con, m, st); });
  }
};

constexpr int kHighlightedTitle = 11;  // (48 / 16) + 8 in the colour scheme
}  // namespace

TEST(PullDownMenu, LeftAndRightWrapBetweenSmileyAndExit) {
  MenuRun r;
  r.term.Key(Key::Left).Key(Key::Enter);
  r.Go();
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.st.column, 10);
  EXPECT_EQ(r.st.row, 1);
  EXPECT_EQ(r.st.key, "\r");

  r.term.Key(Key::Right).Key(Key::Esc);
  r.Go(10);
  EXPECT_EQ(r.st.column, 0);
  EXPECT_EQ(r.st.row, 0);
  EXPECT_EQ(r.st.key, "\x1b");
}

TEST(PullDownMenu, AltULeansTheUtilsBoxAgainstTheRightEdge) {
  MenuRun r;
  r.term.Alt('u');
  r.Go();
  ASSERT_FALSE(r.returned);  // the box is open when the script runs dry
  EXPECT_EQ(r.st.column, 7);
  EXPECT_EQ(r.st.row, 1);
  // Longest item 54 characters: the box runs from column 23 to column 80.
  EXPECT_EQ(r.Text(2, 23, 2), "\xD5\xCD");
  // 54 characters plus a border and a blank on both sides make 58 columns, 23 to 80.
  EXPECT_EQ(r.Text(2, 80, 1), "\xB8");
  EXPECT_EQ(CharAt(r.con, 2, 22), 0xB0);  // the shade left of the box
  EXPECT_EQ(r.Text(3, 23, 50), "\xB3 Change company header for invoices & statements.");
  EXPECT_EQ(r.Text(3, 74, 7), "      \xB3");
  EXPECT_EQ(r.Attr(3, 24), 31);  // the first item highlighted
  EXPECT_EQ(r.Attr(3, 79), 31);
  EXPECT_EQ(r.Attr(4, 24), 48);
  EXPECT_EQ(r.Text(14, 23, 1), "\xC0");  // 11 items: bottom row 14
  // The shadow starts two columns in from the left edge, at 25, so 24 is still plain.
  EXPECT_EQ(r.Attr(15, 25), 8);          // the shadow under the box
  EXPECT_EQ(r.Attr(15, 80), 8);
  EXPECT_NE(r.Attr(15, 24), 8);
  EXPECT_EQ(r.Attr(1, 52), kHighlightedTitle);  // " Utils " highlighted
  EXPECT_EQ(r.Attr(1, 58), kHighlightedTitle);
}

TEST(PullDownMenu, ABoxWithRoomLeavesItsRightShadow) {
  MenuRun r;
  r.term.Alt('l');
  r.Go();
  // Look-up: title at 5, box from 4, longest item 35 characters, right edge 42.
  EXPECT_EQ(r.Text(2, 4, 1), "\xD5");
  EXPECT_EQ(r.Text(2, 42, 1), "\xB8");
  // Two columns of shadow, 43 and 44, begin one row below the top border. With three items the
  // bottom border is on row 6, so row 7 is the shadow under the box.
  EXPECT_EQ(r.Attr(3, 43), 8);
  EXPECT_EQ(r.Attr(7, 44), 8);
  EXPECT_NE(r.Attr(2, 43), 8);
}

TEST(PullDownMenu, AltOfOtherKeysSelectsTheSmiley) {
  for (char k : {'q', '1'}) {
    MenuRun r;
    r.term.Alt('i').Alt(k).Key(Key::Enter);
    r.Go();
    EXPECT_EQ(r.st.column, 0) << k;
  }
  MenuRun r;
  r.term.Alt('0').Alt('e').Key(Key::Enter);
  r.Go();
  EXPECT_EQ(r.st.column, 10);
}

TEST(PullDownMenu, TypedLettersCycleThroughMatchingItems) {
  MenuRun r;
  // Utils items starting with C are rows 1, 3, 4, 5, 8, 9, 10; typing starts after the current row.
  r.term.Alt('u');
  // From row 1 the seven presses land on 3, 4, 5, 8, 9, 10 and 1.
  for (int i = 0; i < 7; ++i) r.term.Type("c");
  r.term.Type("-").Type("t").Key(Key::Enter);
  r.Go();
  EXPECT_EQ(r.st.row, 6);  // after the full cycle back at 1, "-" ignored, "t" the Toggle item
  MenuRun s;
  s.term.Alt('u').Type("ccccc").Key(Key::Enter);
  s.Go();
  // Five presses from row 1: 3, 4, 5, 8, 9.
  EXPECT_EQ(s.st.row, 9);
}

TEST(PullDownMenu, UpAndDownWrapAndSkipNothingSelectable) {
  MenuRun r;
  r.term.Alt('l').Key(Key::Up).Key(Key::Enter);
  r.Go();
  EXPECT_EQ(r.st.row, 3);
  MenuRun s;
  // End goes to row 3, the first Down wraps to 1 and the second reaches 2.
  s.term.Alt('l').Key(Key::End).Key(Key::Down).Key(Key::Down).Key(Key::Enter);
  s.Go();
  EXPECT_EQ(s.st.row, 2);
}

TEST(PullDownMenu, RightClickIsEscAndPutsTheScreenBack) {
  MenuRun r;
  r.term.Alt('u').Click(12, 40, 2);
  // Go is not used here, because the picture must be taken between the painting and the opening of
  // the menu.
  std::string before;
  r.st.column = 0;
  PaintMainScreen(r.prog);
  before = r.Screen();
  MenuTable m = MainMenuTable(r.prog);
  r.st.row = 1;
  ASSERT_TRUE(r.Run([&] { PullDownMenu(r.con, m, r.st); }));
  EXPECT_EQ(r.st.key, "\x1b");
  // Everything but the clock line on row 22 is as it was.
  std::string after = r.Screen();
  // A screen row takes 81 characters, 80 cells and a line end, so row 22 starts at 21 * 81.
  for (std::string* s : {&before, &after}) s->replace(21 * 81, 80, "");
  EXPECT_TRUE(after == before);
}

TEST(PullDownMenu, ReleaseOnExitTitleKeepsItsBoxOpenThenTheItemIsChosen) {
  MenuRun r;
  r.term.Click(1, 77);
  r.Go();
  ASSERT_FALSE(r.returned);
  EXPECT_EQ(r.st.column, 10);
  EXPECT_EQ(r.st.row, 1);
  EXPECT_EQ(r.Attr(3, 43), 31);  // the box (moved left) shows its only item highlighted

  MenuRun s;
  // The second click falls on row 3, the first item row of the open box.
  s.term.Click(1, 77).Click(3, 50);
  s.Go();
  ASSERT_TRUE(s.returned);
  EXPECT_EQ(s.st.key, "\r");
  EXPECT_EQ(s.st.column, 10);
  EXPECT_EQ(s.st.row, 1);
}

TEST(PullDownMenu, ClickOnTheSmileyChoosesIt) {
  MenuRun r;
  r.term.Alt('c').Click(1, 2);
  r.Go();
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.st.key, "\r");
  EXPECT_EQ(r.st.column, 0);
}

TEST(PullDownMenu, DraggingOverTitlesAndItemsChoosesOnRelease) {
  MenuRun r;
  // The drag crosses row 4 at column 12, where the Look-up box would lie, yet Accts stays open.
  // Items start on row 3, so the release on row 4 picks item 2.
  r.term.Press(1, 6).Move(1, 15).Move(1, 48).Move(4, 12).Move(4, 50).Release(4, 50);
  r.Go();
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.st.column, 6);  // Accts
  EXPECT_EQ(r.st.row, 2);
}

TEST(PullDownMenu, DateAndTimeOnRow22WhileWaiting) {
  MenuRun r;
  // With no keys queued, the script ends at the first wait, after the clock line was drawn.
  r.Go();
  EXPECT_EQ(r.Text(22, 2, 10), "12-20-2026");
  EXPECT_EQ(r.Text(22, 71, 9), " 10:00:00");
  EXPECT_EQ(r.Attr(22, 2), r.prog.settings.backgroundAttr);
}

TEST(MainMenu, SearchAndSortColumnsShowTheCurrentLabels) {
  Harness h;
  // Set before the table is built, as the table takes its text from the settings. The trailing
  // blank goes and the lead grows from 8 blanks to 10.
  h.prog.settings.labels[9] = "        SIZE: ";
  MenuTable m = MainMenuTable(h.prog);
  EXPECT_EQ(m.text[10][3], "          SIZE:");
  EXPECT_EQ(m.text[1][4], "          DATE:");
  EXPECT_EQ(m.text[22][3], "   ALL FIELDS");
  EXPECT_EQ(m.text[21][4], "    UTILITIES:");
  EXPECT_TRUE(m.text[22][4].empty());
}

TEST(MainMenu, EnterAtOnceShowsTheInformationScreen) {
  Harness h;
  h.term.Key(Key::Enter);
  EXPECT_FALSE(h.Run([&] { RunMainMenu(h.prog); }));
  EXPECT_EQ(h.Row(3).substr(0, 44), "For Pop-up Memo-Pad, Press <F8> at any time.");
  EXPECT_EQ(h.Row(15).substr(0, 57), "Click on Happy Face Icon on Main Menu to see this screen.");
  EXPECT_EQ(h.Text(25, 48, 30), " Press Any Key To Continue... ");
}

TEST(MainMenu, MainScreenLayout) {
  Harness h;
  PaintMainScreen(h.prog);
  EXPECT_EQ(h.Text(21, 31, 12), " Free Ram:  ");
  EXPECT_EQ(h.Text(19, 22, 35), " - Top of database: Record #  0  - ");
  EXPECT_EQ(h.Attr(24, 4), MakeAttribute(7, 1));
  EXPECT_EQ(CharAt(h.con, 5, 5), 0xB0);
  EXPECT_EQ(h.Attr(5, 5), 9);
}

TEST(MainMenu, ExitAskedAndDeclinedReturnsToTheMenu) {
  Harness h;
  // The second Alt+E can only work if "n" led back to the menu; "y" then makes RunMainMenu return.
  h.term.Alt('e').Key(Key::Enter).Type("n").Alt('e').Key(Key::Enter).Type("y");
  EXPECT_TRUE(h.Run([&] { RunMainMenu(h.prog); }));
  EXPECT_TRUE(h.prog.exitRequested);
  EXPECT_EQ(h.Text(12, 15, 51), " You may now turn system off or enter Dos commands.");
}

TEST(MainMenu, InvoiceStepsHandedOverByTheCustomerScreensAreActedOn) {
  Harness h;
  // No key is queued, so whatever shows up comes from the pending step alone. It must be cleared
  // once taken, or the loop would act on it again.
  h.prog.pendingStep = NextStep::OpenInvoiceSlot(2);
  EXPECT_FALSE(h.Run([&] { RunMainMenu(h.prog); }));
  EXPECT_EQ(h.prog.pendingStep.kind, NextStep::kNone);
  // The invoice read starts at once; without a customer it asks for a look-up first.
  EXPECT_NE(h.Row(18).find(" Must look-up or create a db record prior to read / create / edit invoice "),
            std::string::npos);
  Harness k;
  k.prog.pendingStep = NextStep::InvoiceColumn();
  EXPECT_FALSE(k.Run([&] { RunMainMenu(k.prog); }));
  EXPECT_EQ(k.Text(3, 38, 18), "Read/Edit Invoices");  // the Invoice box is open
  EXPECT_EQ(k.Attr(3, 38), 31);
}
