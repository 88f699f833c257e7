#include <gtest/gtest.h>

#include <algorithm>

#include "console/keys.h"
#include "console/palette.h"
#include "console/screen.h"
#include "customers/store/custdb.h"
#include "customers/screens/formeditor.h"
#include "support/harness.h"

namespace {
// The 20 customer fields blank at their widths, edited from row 3, column 27 as the record
// screen does; the soft keys are those the main menu sets.
struct FormFixture {
  Harness h;
  ScriptedTerminal& term = h.term;
  std::vector<std::string> fields;
  std::vector<int> widths;
  FormCopySource source{"12-01-25  ", "doe, jane   ", "acme tools", "1 main st", "springfield"};
  FormResult result = FormResult::Finished;
  FormAccountCheck check;

  FormFixture() {
    for (int i = 1; i <= 20; ++i) {
      widths.push_back(FieldWidth(i));
      fields.push_back(std::string(static_cast<size_t>(FieldWidth(i)), ' '));
    }
    SetSoftKey(h.con, 2, ShortDateText(h.con.clock) + "\r");
    SetSoftKey(h.con, 9, "*\r");
    SetSoftKey(h.con, 3, "-");
    SetColour(h.con, kWhite, kBlack);
    ClearScreen(h.con);
  }
  // Runs the editor over the script; true when it returned.
  bool Edit(bool accountCheck = false) {
    return h.Run([&] {
      check = FormAccountCheck{&h.prog.db, {}};
      result = FormEditor(h.con, h.prog.settings, FormTable{3, 27, widths}, fields, source,
                          accountCheck ? &check : nullptr);
    });
  }
  int Played(int effect) const {
    const auto& e = h.term.effectsPlayed;
    return static_cast<int>(std::count(e.begin(), e.end(), effect));
  }
};

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }
}  // namespace

TEST(RecScreenFormEditor, TypingOverwritesAndStaysOnTheLastPosition) {
  FormFixture f;
  f.term.Type("123456789X").Key(Key::Esc);
  ASSERT_TRUE(f.Edit());
  EXPECT_EQ(f.result, FormResult::Finished);
  EXPECT_EQ(f.fields[0], "1234567X");
  EXPECT_EQ(f.h.Text(3, 27, 8), "1234567X");
  EXPECT_EQ(f.h.Text(3, 35, 1), " ");  // nothing written past the field
  EXPECT_FALSE(CursorShown(f.h.con));
}

TEST(RecScreenFormEditor, DelInsBackspaceAndTheCursorKeys) {
  FormFixture f;
  f.fields[0] = "ABCDEFGH";
  f.fields[2] = "SMITH";  // shorter than its width: padded before it is changed
  f.term.Key(Key::End).Key(Key::Del)      // DATE: last character blanked
      .Key(Key::Down).Key(Key::Down)      // NAME row
      .Key(Key::Home).Key(Key::Ins)       // shifted right, the last character dropped
      .Key(Key::Up).Key(Key::Up)          // DATE again, column back at the left
      .Key(Key::Right).Key(Key::Right).Type("x").Key(Key::Left).Key(Key::Left).Type("y")
      .Key(Key::Up)                       // on the top row: stays
      .Type("Z")
      .Key(Key::Backspace).Key(Key::Backspace)  // removes Z... and then y's neighbour
      .Key(Key::Esc);
  ASSERT_TRUE(f.Edit());
  // After "y" at position 2 the cursor is at 3; Up keeps it there, "Z" goes to 3, the two
  // Backspaces remove positions 3 and 2 and pull the rest left.
  EXPECT_EQ(f.fields[0], "ADEFG   ");
  EXPECT_EQ(f.h.Text(3, 27, 8), "ADEFG   ");
  EXPECT_EQ(f.fields[2], " SMITH" + Blanks(13));
  EXPECT_EQ(f.h.Text(5, 27, 19), " SMITH" + Blanks(13));
}

TEST(RecScreenFormEditor, DelAtTheLastPositionAndInsAtTheFirst) {
  FormFixture f;
  f.fields[19] = "0.0625";
  f.fields[18] = std::string(50, 'Q');
  f.term.Key(Key::Up);  // nothing above the top row
  for (int i = 0; i < 19; ++i) f.term.Key(Key::Enter);
  f.term.Key(Key::End).Key(Key::Del)   // TAX RATE: "0.062 "
      .Key(Key::Up).Key(Key::Ins)      // TAX EXEMPT #: one blank in front, last Q lost
      .Key(Key::Esc);
  ASSERT_TRUE(f.Edit());
  EXPECT_EQ(f.fields[19], "0.062 ");
  EXPECT_EQ(f.fields[18], " " + std::string(49, 'Q'));
  EXPECT_EQ(f.h.Text(22, 27, 6), "0.062 ");
  EXPECT_EQ(f.h.Text(21, 27, 50), " " + std::string(49, 'Q'));
}

TEST(RecScreenFormEditor, EnterAndDownWrapFromTheLastRowToTheTop) {
  for (int wrapKey : {static_cast<int>(Key::Enter), Key::Down}) {
    FormFixture f;
    for (int i = 0; i < 19; ++i) f.term.Key(Key::Down);
    f.term.Type("7").Key(wrapKey).Type("A").Key(Key::Esc);
    ASSERT_TRUE(f.Edit());
    EXPECT_EQ(f.fields[19], "7     ") << wrapKey;
    EXPECT_EQ(f.fields[0], "A       ") << wrapKey;
  }
}

TEST(RecScreenFormEditor, F2TypesTodaysDateAndMovesToTheNextRow) {
  FormFixture f;
  f.term.Key(Key::F2).Type("9").Key(Key::Esc);
  ASSERT_TRUE(f.Edit());
  EXPECT_EQ(f.fields[0], "12-20-26");
  EXPECT_EQ(f.h.Text(3, 27, 8), "12-20-26");
  EXPECT_EQ(f.fields[1], "9" + Blanks(10));
}

TEST(RecScreenFormEditor, F9CopiesOnTheFirstFiveRowsAndTypesAStarBelow) {
  FormFixture f;
  f.fields[1] = "XXXXXXXXXXX";
  for (int i = 0; i < 6; ++i) f.term.Key(Key::F9);
  f.term.Key(Key::Esc);
  ASSERT_TRUE(f.Edit());
  EXPECT_EQ(f.fields[0], "12-01-25");
  EXPECT_EQ(f.fields[1], "DOE, JANE");  // element 2 takes NAME
  EXPECT_EQ(f.fields[2], "ACME TOOLS");
  EXPECT_EQ(f.fields[3], "1 MAIN ST");
  EXPECT_EQ(f.fields[4], "SPRINGFIELD");
  EXPECT_EQ(f.fields[5], "*" + Blanks(26));  // row 8: typed like any character
  // The screen shows the field as it now stands, old characters blanked.
  EXPECT_EQ(f.h.Text(4, 27, 11), "DOE, JANE  ");
  EXPECT_EQ(f.h.Text(8, 27, 2), "* ");
}

TEST(RecScreenFormEditor, ACopyLongerThanTheFieldIsCutAndTypingAfterItIsKept) {
  FormFixture f;
  f.source[1] = "WASHINGTON-SMYTHE, ALEXANDRA";
  f.term.Key(Key::Down).Type("*");  // ACCOUNT # row: takes NAME, cut to 11
  f.term.Key(Key::Home).Key(Key::F9);
  f.term.Key(Key::Up).Key(Key::Up).Key(Key::F9)  // DATE: "12-01-25"
      .Key(Key::Up).Type("*").Key(Key::End).Type("!");
  f.term.Key(Key::Esc);
  ASSERT_TRUE(f.Edit());
  EXPECT_EQ(f.fields[1], "WASHINGTON-");
  EXPECT_EQ(f.fields[0], "12-01-2!");
  // A copy shorter than the field: a character typed beyond its end is stored too.
  FormFixture g;
  g.source[2] = "AB";
  g.term.Key(Key::Down).Key(Key::Down).Type("*").Key(Key::End).Type("Z").Key(Key::Esc);
  ASSERT_TRUE(g.Edit());
  EXPECT_EQ(g.fields[2], "AB" + Blanks(16) + "Z");
  EXPECT_EQ(g.h.Text(5, 27, 19), "AB" + Blanks(16) + "Z");
}

TEST(RecScreenFormEditor, KeysOutsideTheTypedRangeAreIgnored) {
  FormFixture f;
  f.term.Type("a{|}~\x01\t").Key(0xE9).Key(Key::PgDn).Key(Key::F7).Type("b").Key(Key::Esc);
  ASSERT_TRUE(f.Edit());
  EXPECT_EQ(f.fields[0], "ab      ");
}

TEST(RecScreenFormEditor, EscBuzzesOnlyWithTheMenuSoundOn) {
  for (bool sound : {true, false}) {
    FormFixture f;
    f.h.prog.settings.menuSound = sound;
    f.term.Key(Key::Esc);
    ASSERT_TRUE(f.Edit());
    EXPECT_EQ(f.Played(1), sound ? 1 : 0);
  }
}

TEST(RecScreenFormEditor, AnAccountBelow32000WarnsOnceAndEditingGoesOn) {
  FormFixture f;
  f.term.Key(Key::Down).Type("31999").Key(Key::Enter)  // on row 5: the check runs
      .Type("4")                                       // back on row 4, column 27
      .Key(Key::Down).Key(Key::Up).Key(Key::Down)      // row 5 again: not tested twice
      .Key(Key::Esc);
  ASSERT_TRUE(f.Edit(true));
  EXPECT_EQ(f.result, FormResult::Finished);
  EXPECT_EQ(f.h.Text(23, 25, 41), "Acct. number must be greater than  32000 ");
  EXPECT_EQ(f.Played(3), 1);
  EXPECT_EQ(f.fields[1], "41999      ");
}

TEST(RecScreenFormEditor, AccountsThatPassAndChecksThatAreNotArmed) {
  struct Case {
    const char* account;
    bool accountCheck;
  };
  // 32000 passes; an empty or non-numeric account is not tested; a caller without the check
  // leaves a low number alone.
  for (Case k : {Case{"32000", true}, Case{"", true}, Case{"ABC", true}, Case{"5", false}}) {
    FormFixture f;
    f.term.Key(Key::Down).Type(k.account).Key(Key::Enter).Type("N").Key(Key::Esc);
    ASSERT_TRUE(f.Edit(k.accountCheck)) << k.account;
    EXPECT_EQ(f.Played(3), 0) << k.account;
    EXPECT_EQ(f.h.Text(23, 25, 5), "     ") << k.account;
    EXPECT_EQ(f.fields[2][0], 'N') << k.account;  // the cursor went on to row 5
  }
}

// A form of its own (the invoice header screen has 19 fields): the editor keeps to its rows,
// column and widths, wraps from its last row to its first, and copies on its first rows.
TEST(RecScreenFormEditor, AnyFieldTableIsLaidOutAndWrappedByItsOwnRows) {
  FormFixture f;
  std::vector<std::string> fields = {"    ", "      ", "   "};
  f.term.Type("ab").Key(Key::Enter).Type("*").Key(Key::Enter).Type("xyz!")
      .Key(Key::Down).Type("c").Key(Key::Esc);
  FormResult result = FormResult::DuplicateAccount;
  ASSERT_TRUE(f.h.Run([&] {
    result = FormEditor(f.h.con, f.h.prog.settings, FormTable{10, 40, {4, 6, 3}}, fields,
                        f.source);
  }));
  EXPECT_EQ(result, FormResult::Finished);
  EXPECT_EQ(fields[0], "cb  ");        // the Down from the last row came back to the first
  EXPECT_EQ(fields[1], "DOE, J");      // the NAME copy, cut to the width
  EXPECT_EQ(fields[2], "xy!");
  EXPECT_EQ(f.h.Text(10, 40, 4), "cb  ");
  EXPECT_EQ(f.h.Text(11, 40, 6), "DOE, J");
  EXPECT_EQ(f.h.Text(12, 40, 3), "xy!");
  EXPECT_EQ(f.h.Text(13, 40, 3), "   ");
}

TEST(RecScreenFormEditor, AnAccountOfAnotherRecordHandsOver) {
  FormFixture f;
  CustomerDb& db = f.h.prog.db;
  CustomerRecord other;
  Field(other, 2) = "40000";
  Field(other, 3) = "BROWN";
  db.current = 1;
  db.record = other;
  ASSERT_TRUE(WriteRecord(db));
  SetColour(f.h.con, kWhite, kBlack);
  f.term.Key(Key::Down).Type(" 40000").Key(Key::Enter).Type("k");  // "k": the press-any-key
  ASSERT_TRUE(f.Edit(true));
  EXPECT_EQ(f.result, FormResult::DuplicateAccount);
  EXPECT_EQ(f.check.duplicate, "40000");
  EXPECT_EQ(f.h.Text(24, 50, 25), "Duplicate account number.");
  EXPECT_EQ(f.h.Attr(24, 50), MakeAttribute(26, 0));
  EXPECT_EQ(f.Played(1), 1);
  EXPECT_EQ(PrintAttribute(f.h.con), MakeAttribute(7, 0));
  EXPECT_TRUE(f.term.script.empty());
}
