/*
 * Scripts keystrokes on a simulated terminal, runs the date field over them and checks what it
 * hands back and what it leaves on the screen. A test queues its keys on h.term first, because
 * RunDate starts the field at once and the field reads only what is waiting. If the field accepts,
 * the date and exit code count; if the keys run out first, returned is false and the tests look at
 * the screen and the cursor instead.
 */
#include "console/datein.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/keys.h"
#include "console/palette.h"
#include "console/txtin.h"
#include "support/harness.h"

namespace {
// 112 is 0x70, black on light grey, unlike the yellow on blue that RunDate sets, so finding it on
// the screen proves the field used the attribute it was given.
constexpr int kRow = 8, kCol = 30, kAttr = 112;

struct DateResult {
  bool returned = false;
  std::string date;
  int exitCode = -9;
};

// Runs a DateField at (kRow, kCol) on the keys already scripted.
DateResult RunDate(Harness& h, const std::string& given) {
  DateResult r;
  r.date = given;
  ClearScreen(h.con);
  SetColour(h.con, kYellow, kBlue);
  Locate(h.con, kRow, kCol);
  r.returned = h.Run([&] { DateField(h.con, r.date, r.exitCode, kAttr); });
  return r;
}

void SetF2(Harness& h) { SetSoftKey(h.con, 2, ShortDateText(h.con.clock) + "\r"); }
}  // namespace

TEST(DateField, ShowsTheMaskAtTheCursor) {
  Harness h;
  DateResult r = RunDate(h, "");
  EXPECT_FALSE(r.returned);
  // The mask is eight cells wide; the ninth character read is the cell behind it, which must stay
  // blank.
  EXPECT_EQ(h.Text(kRow, kCol, 9), "  /  /   ");
  EXPECT_EQ(h.Attr(kRow, kCol + 7), kAttr);
  EXPECT_TRUE(CursorShown(h.con));
  EXPECT_EQ(CursorAt(h.con).col, kCol);
  Harness h2;
  RunDate(h2, "071526");
  EXPECT_EQ(h2.Text(kRow, kCol, 8), "07/15/26");
}

TEST(DateField, F2FillsTodaysDateAndAccepts) {
  Harness h;
  SetF2(h);
  h.term.Key(Key::F2);
  DateResult r = RunDate(h, "");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.date, "122026");
  EXPECT_EQ(r.exitCode, kFieldNext);
  EXPECT_EQ(h.Text(kRow, kCol, 8), "12/20/26");
  EXPECT_TRUE(SoftKeyTyping(h.con).empty());  // the Enter F2 typed went with the field
  EXPECT_FALSE(CursorShown(h.con));
  // RunDate had set yellow on blue, so 7 shows that the caller's colour is not put back.
  EXPECT_EQ(PrintAttribute(h.con), 7);
}

TEST(DateField, EightTypedCellsAcceptAtOnceWhenValid) {
  // Six characters fill the date, the slashes being skipped, and no Enter is needed. "1 0126" is
  // month "1 ", day "01", year "26": a blank after the digit passes and is kept.
  for (const char* typed : {"071526", "1 0126", "121 26"}) {
    Harness h;
    h.term.Type(typed);
    DateResult r = RunDate(h, "");
    ASSERT_TRUE(r.returned) << typed;
    EXPECT_EQ(r.date, typed);
    EXPECT_TRUE(h.term.effectsPlayed.empty());
  }
}

TEST(DateField, BadPartsSendTheCursorBackWithTheTune) {
  struct Case {
    std::string typed;
    // Counted from 1 with the slashes included: month at 1, day at 4, year at 7. In "12\b\b\b" two
    // Backspaces walk back without erasing, the third checks, and the blank day gives 4.
    int cell;
  } cases[] = {
      {"1231\r", 7},  // the year is blank
      {"010100", 7},  {"130126", 1}, {"003126", 1}, {" 10126", 1},
      {"013226", 4},  {"010026", 4}, {"12\b\b\b", 4},  // Backspace at the first cell checks
      {"12\x1b", 4},  // so does Esc
  };
  for (const Case& c : cases) {
    Harness h;
    h.term.Type(c.typed);
    DateResult r = RunDate(h, "");
    EXPECT_FALSE(r.returned) << c.typed;
    EXPECT_EQ(CursorAt(h.con).col, kCol + c.cell - 1) << c.typed;
    EXPECT_EQ(h.term.effectsPlayed, (std::vector<int>{-1})) << c.typed;
  }
  Harness h;  // editing goes on at the bad cell
  // Enter fails on the blank year and puts the cursor there, so 26 completes the date and accepts
  // it.
  h.term.Type("1231\r26");
  DateResult r = RunDate(h, "");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.date, "123126");
  EXPECT_EQ(r.exitCode, kFieldNext);
}

TEST(DateField, LeavingKeysAndExitCodes) {
  struct Case {
    std::vector<int> keys;
    int exitCode;
  } cases[] = {
      {{Key::Backspace}, kFieldPrevious}, {{Key::Right, Key::Left, Key::Left}, kFieldPrevious},
      {{Key::Up}, kFieldPrevious},        {{Key::ShiftTab}, kFieldPrevious},
      {{Key::Esc}, kFieldEscape},         {{Key::Tab}, kFieldNext},
      {{Key::Down}, kFieldNext},          {{Key::Enter}, kFieldNext},
      {{Key::End, Key::F7, 'x', '-', Key::Enter}, kFieldNext},  // ignored keys
  };
  for (const Case& c : cases) {
    Harness h;
    for (int k : c.keys) h.term.Key(k);
    DateResult r = RunDate(h, "071526");
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.date, "071526");
    EXPECT_EQ(r.exitCode, c.exitCode);
  }
  Harness h;  // Right walks over the slashes and leaves from the last cell
  for (int i = 0; i < 8; ++i) h.term.Key(Key::Right);
  h.term.Type("9");
  DateResult r = RunDate(h, "071526");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.date, "071526");
  Harness h2;
  // The 2 replaces the first digit of the day, so 15 becomes 25.
  h2.term.Key(Key::Right).Key(Key::Right).Type("2");  // the cell after the slash is the day's
  DateResult r2 = RunDate(h2, "071526");
  EXPECT_FALSE(r2.returned);
  EXPECT_EQ(h2.Text(kRow, kCol, 8), "07/25/26");
}

TEST(DateField, AClickCountsAsEnter) {
  Harness h;
  h.term.Type("08").Click(3, 3);
  DateResult r = RunDate(h, "071526");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.date, "081526");
}

TEST(DateField, AltCBlanksTheDate) {
  Harness h;
  h.term.Key(Key::Right).Alt('c');
  RunDate(h, "071526");
  EXPECT_EQ(h.Text(kRow, kCol, 8), "  /  /  ");
  EXPECT_EQ(CursorAt(h.con).col, kCol);
  Harness h2;
  h2.term.Alt('c').Key(Key::Enter);
  DateResult r = RunDate(h2, "071526");
  ASSERT_TRUE(r.returned);
  // A wholly blank date is accepted as six spaces, although one with only some parts blank is
  // refused.
  EXPECT_EQ(r.date, "      ");
}

TEST(DateField, ADateOfAnotherLengthComesBackAtOnce) {
  for (const char* given : {"12/20/26", "1220"}) {
    Harness h;
    DateResult r = RunDate(h, given);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.date, given);
    EXPECT_EQ(r.exitCode, kFieldNext);
    // Nothing is drawn for a length other than six or zero, not even the mask.
    EXPECT_EQ(h.Text(kRow, kCol, 8), "        ");
  }
}
