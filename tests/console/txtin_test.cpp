/*
 * These tests feed scripted keys and clicks to the console's text entry functions and check the
 * returned text, how the entry ended, the screen cells and the cursor. Keys are queued on the
 * harness terminal first, then a small runner clears the screen and calls the entry function
 * inside Harness::Run. A false result from Run means the entry was still waiting when the script
 * ran out, which is how a half-finished state on the screen is examined. The runners clear the
 * screen, so anything a test wants to see there must come from the entry itself. A fresh Harness
 * for each scenario keeps leftover keys, modes and screen contents from leaking into the next one.
 */
#include "console/txtin.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/format.h"
#include "console/keys.h"
#include "support/harness.h"

namespace {
// The position is away from the screen's corner and the attribute differs from the 7 of a cleared
// cell, so a field drawn in the wrong place or colour is noticed.
constexpr int kRow = 5, kCol = 10, kAttr = 23;

// The starting values describe a field that never came back; an exit code still at -9 would mean
// that nothing was stored in it.
struct FieldResult {
  bool returned = false;
  std::string text;
  int exitCode = -9;
};

// Runs a TextField at (kRow, kCol) on the keys already scripted.
FieldResult RunField(Harness& h, const std::string& given, int width, bool digits = false,
                     bool upper = false) {
  FieldResult r;
  r.text = given;
  // The order matters: TextField takes its place from the cursor, so the cursor is set after the
  // clear and before the run.
  ClearScreen(h.con);
  Locate(h.con, kRow, kCol);
  // The lambda works on r by reference, so the text and exit code set by the field are in the
  // result that is handed back.
  r.returned = h.Run([&] {
    TextField(h.con, r.text, width, {.digitsOnly = digits, .upperCase = upper}, r.exitCode, kAttr);
  });
  return r;
}

// LinePrompt shows this character in the cells of its field that hold no input yet.
std::string Placeholders(int n) { return std::string(static_cast<size_t>(n), '\xDF'); }

// The message shown at row 24, column 5, as long as the expected one.
std::string Row24(const Harness& h, const std::string& expected) {
  // Only as many cells as the expected message has are read, so whatever follows it on the row is
  // not compared.
  return h.Text(24, 5, static_cast<int>(expected.size()));
}
}  // namespace

TEST(TextField, DrawsAtTheCursorAndFinishesWhenTheLastCellIsTyped) {
  {
    Harness h;  // nothing typed yet: the field is drawn, the cursor waits on its first cell
    FieldResult r = RunField(h, "ab", 4);
    EXPECT_FALSE(r.returned);
    // Five cells are read for a field of width 4: the text is padded with blanks to the width and
    // the fifth cell lies outside it.
    EXPECT_EQ(h.Text(kRow, kCol, 5), "ab   ");
    EXPECT_EQ(h.Attr(kRow, kCol + 3), kAttr);
    // This is the first cell after the field, which must keep the attribute of the cleared screen.
    EXPECT_EQ(h.Attr(kRow, kCol + 4), 7);
    EXPECT_TRUE(CursorShown(h.con));
    EXPECT_EQ(CursorAt(h.con).row, kRow);
    EXPECT_EQ(CursorAt(h.con).col, kCol);
  }
  Harness h;
  // End puts the cursor on cell 4, just after "abc"; "d" goes there and "e" into cell 5, the last
  // one, which ends the field.
  h.term.Key(Key::End).Type("de");
  FieldResult r = RunField(h, "abc", 5);
  ASSERT_TRUE(r.returned);  // no Enter needed
  EXPECT_EQ(r.text, "abcde");
  EXPECT_EQ(r.exitCode, kFieldNext);
  EXPECT_EQ(h.Text(kRow, kCol, 5), "abcde");
  EXPECT_FALSE(CursorShown(h.con));
}

TEST(TextField, FinishingKeysAndTheirExitCodes) {
  // Each case starts with "abc" in a field of width 5 and the cursor on cell 1. In the first, "x"
  // replaces "a" and moves to cell 2, one Left returns to cell 1 and the next leaves the field. In
  // the one that goes off the right, End gives cell 4, Right cell 5, and the second Right leaves.
  struct Case {
    std::vector<int> keys;
    std::string text;
    int exitCode;
  } cases[] = {
      {{'x', Key::Left, Key::Left}, "xbc", kFieldPrevious},  // Left at the first cell
      {{Key::End, 'd', Key::Esc}, "abcd", kFieldEscape},     // Esc keeps the edits
      {{Key::ShiftTab}, "abc", kFieldPrevious},
      {{Key::Right, Key::Up}, "abc", kFieldPrevious},
      {{Key::Down}, "abc", kFieldNext},
      {{'Z', Key::Tab}, "Zbc", kFieldNext},
      {{Key::End, Key::Right, Key::Right}, "abc", kFieldNext},  // off the right
      {{Key::F2, Key::PgDn, 1, 'Q', Key::Enter}, "Qbc", kFieldNext},       // ignored keys
  };
  for (const Case& c : cases) {
    Harness h;
    for (int k : c.keys) h.term.Key(k);
    FieldResult r = RunField(h, "abc", 5);
    ASSERT_TRUE(r.returned) << c.text;
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.text;
  }
}

TEST(TextField, AnyMouseButtonCountsAsEnter) {
  for (int button : {1, 2, 3}) {
    Harness h;
    // The click is far from the field at row 5, so its position plays no part, and the edit made
    // before it is kept.
    h.term.Type("Z").Click(20, 70, button);
    FieldResult r = RunField(h, "abc", 5);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.text, "Zbc");
    EXPECT_EQ(r.exitCode, kFieldNext);
  }
}

TEST(TextField, TextLongerThanTheWidthComesBackAtOnce) {
  Harness h;
  FieldResult r = RunField(h, "abcdef", 5);
  // No key was scripted, so returning at all proves that the field did not wait for input.
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.text, "abcdef");
  EXPECT_EQ(r.exitCode, kFieldNext);
  EXPECT_EQ(h.Text(kRow, kCol, 6), "      ");  // nothing drawn
}

TEST(TextField, DigitsOnlyRefusesOtherCharactersWithTheTune) {
  Harness h;
  h.term.Type("1.").Key(Key::F9).Type("2\r");
  FieldResult r = RunField(h, "", 6, true);
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.text, "12");
  // One tune for the point and one for F9, whose star is no digit either; the accepted digits add
  // none.
  EXPECT_EQ(h.term.effectsPlayed, (std::vector<int>{-1, -1}));
  EXPECT_EQ(h.Text(kRow, kCol, 6), "12    ");
}

TEST(TextField, UpperCaseTurnsLettersIntoCapitals) {
  Harness h;
  h.term.Type("ab1-z\r");
  FieldResult r = RunField(h, "", 8, false, true);
  EXPECT_EQ(r.text, "AB1-Z");
}

// The star goes to the end of the text wherever the cursor stands, and it ends the field without
// Enter.
TEST(TextField, StarEndsTheFieldAndMarksTheText) {
  struct Case {
    std::string given;
    std::vector<int> keys;
    std::string text;
  } cases[] = {
      {"", {'1', '2', '.', '5', '0', Key::F9}, "12.50*"},  // F9 right after an amount
      {"", {'7', '*'}, "7*"},                              // typed star
      {"12.50", {Key::Home, Key::F9}, "12.50*"},          // inside the text: no digit lost
      {"12.50", {Key::Home, Key::Ins, '*'}, "12.50*"},    // insert mode alike
  };
  for (const Case& c : cases) {
    Harness h;
    for (int k : c.keys) h.term.Key(k);
    // Width 10 leaves room after the longest result of six characters, so it is the star and not a
    // full field that ends the entry.
    FieldResult r = RunField(h, c.given, 10);
    ASSERT_TRUE(r.returned) << c.text;
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.exitCode, kFieldNext);
  }
}

TEST(TextField, UndoAndClearStartEditingAgain) {
  {
    Harness h;  // several edits, then Alt+R brings back the given text and editing goes on
    // The text goes from "HELLO" to "ELLO", "xLLO", "x" and, with insert mode on, "qx" before the
    // undo.
    h.term.Key(Key::Del).Type("x").Key(Key::CtrlEnd).Key(Key::Home).Key(Key::Ins).Type("q");
    h.term.Alt('r');
    FieldResult r = RunField(h, "HELLO", 7);
    EXPECT_FALSE(r.returned);
    EXPECT_EQ(h.Text(kRow, kCol, 7), "HELLO  ");
    // Undo restores more than the text: insert mode is off and the cursor is back on the first
    // cell.
    EXPECT_FALSE(InsertCursorShown(h.con));
    EXPECT_EQ(CursorAt(h.con).col, kCol);
  }
  {
    Harness h;
    // After the undo the cursor is on "H" in overwrite mode, so "J" replaces it and gives "JELLO".
    h.term.Key(Key::Del).Type("x").Key(Key::CtrlEnd).Alt('r').Type("J\r");
    EXPECT_EQ(RunField(h, "HELLO", 7).text, "JELLO");
  }
  {
    Harness h;
    // The "x" lands in cell 6 of 7, so the field is not yet full and Alt+C still reaches it.
    h.term.Key(Key::End).Type("x").Alt('c').Type("AB\r");
    FieldResult r = RunField(h, "HELLO", 7);
    EXPECT_EQ(r.text, "AB");
    EXPECT_EQ(h.Text(kRow, kCol, 7), "AB     ");
  }
  {
    Harness h;  // undo after a clear is still the given text
    h.term.Alt('c').Alt('r').Key(Key::Enter);
    EXPECT_EQ(RunField(h, "HELLO", 7).text, "HELLO");
  }
}

TEST(TextField, InsertModeShiftsTheRestAndTheFieldEndsWhenFull) {
  {
    Harness h;
    // "Xabc" takes four of the five cells, so the field keeps waiting and insert mode stays on.
    h.term.Key(Key::Home).Key(Key::Ins).Type("X");
    RunField(h, "abc", 5);
    EXPECT_TRUE(InsertCursorShown(h.con));
    EXPECT_EQ(h.Text(kRow, kCol, 5), "Xabc ");
    EXPECT_EQ(CursorAt(h.con).col, kCol + 1);
  }
  {
    Harness h;  // the fifth character fills the field: it ends, the trailing blank fell off
    h.term.Key(Key::Home).Key(Key::Ins).Type("XY");
    FieldResult r = RunField(h, "abc", 5);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.text, "XYabc");
    EXPECT_FALSE(InsertCursorShown(h.con));
  }
  {
    Harness h;  // Insert refused past the text
    h.term.Key(Key::End).Key(Key::Ins);
    RunField(h, "abc", 6);
    EXPECT_FALSE(InsertCursorShown(h.con));
  }
  {
    Harness h;  // insert goes off when the cursor passes the text
    // Two Rights from cell 1 reach the "c" in cell 3, still on the text; the third one in the
    // second harness reaches cell 4, beyond it.
    h.term.Key(Key::Home).Key(Key::Ins).Key(Key::Right).Key(Key::Right);
    RunField(h, "abc", 6);
    EXPECT_TRUE(InsertCursorShown(h.con));
    Harness h2;
    h2.term.Key(Key::Home).Key(Key::Ins).Key(Key::Right).Key(Key::Right).Key(Key::Right);
    RunField(h2, "abc", 6);
    EXPECT_FALSE(InsertCursorShown(h2.con));
  }
  {
    Harness h;  // a full field cannot take insert mode
    // Insert mode would need a free cell to shift into; with none, Ins has no effect and "Z"
    // overwrites the "a".
    h.term.Key(Key::Ins).Type("Z\r");
    EXPECT_EQ(RunField(h, "abcd", 4).text, "Zbcd");
  }
}

TEST(TextField, WordMovesDeletesAndCuts) {
  // "ab  cd ef": words start at cells 1, 5 and 8; "#" is typed where the keys leave the cursor.
  struct Case {
    // The "#" overwrites the character under the cursor, so after Del has turned the text into "b
    // cd ef" the result is "#  cd ef". In the last case four Rights reach cell 5, the cut leaves
    // "ab  ", and the "#" is added after those two blanks.
    std::vector<int> keys;
    std::string text;
  } cases[] = {
      {{Key::End, Key::CtrlLeft}, "ab  cd #f"},
      {{Key::End, Key::CtrlLeft, Key::CtrlLeft}, "ab  #d ef"},
      {{Key::End, Key::Left, Key::Left, Key::Left, Key::CtrlLeft}, "ab  #d ef"},  // on a blank
      {{Key::End, Key::CtrlLeft, Key::CtrlLeft, Key::CtrlLeft}, "#b  cd ef"},
      {{Key::CtrlRight}, "ab  #d ef"},
      {{Key::CtrlRight, Key::CtrlRight}, "ab  cd #f"},
      {{Key::CtrlRight, Key::CtrlRight, Key::CtrlRight}, "ab  cd #f"},  // no word after: stays
      {{Key::Right, Key::Right, Key::CtrlRight}, "ab  #d ef"},  // from a blank
      {{Key::Del}, "#  cd ef"},
      {{Key::Right, Key::Backspace}, "#  cd ef"},
      {{Key::Backspace}, "#b  cd ef"},               // nothing to the left
      {{Key::End, Key::Del}, "ab  cd ef#"},           // nothing at the cursor
      {{Key::Right, Key::Right, Key::Right, Key::Right, Key::CtrlEnd}, "ab  #"},
  };
  for (const Case& c : cases) {
    Harness h;
    for (int k : c.keys) h.term.Key(k);
    h.term.Type("#\r");
    // The nine characters plus one "#" fit in 12 cells, so the field is ended by the Enter and
    // never by being full.
    FieldResult r = RunField(h, "ab  cd ef", 12);
    ASSERT_TRUE(r.returned) << c.text;
    EXPECT_EQ(r.text, c.text);
    // Comparing the whole width also checks that cells freed by a delete or a cut were blanked on
    // the screen.
    EXPECT_EQ(h.Text(kRow, kCol, 12), PadRight(c.text, 12));
  }
}

TEST(TextField, TrailingBlanksOfTheGivenTextCount) {
  Harness h;
  // If the trailing blank were dropped, "x" would land in cell 3 and the field would still be
  // waiting.
  h.term.Key(Key::End).Type("x");
  FieldResult r = RunField(h, "ab ", 4);  // End goes after the blank; x fills the last cell
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.text, "ab x");
}

// ---------------------------------------------------------------------------------------------

namespace {
struct PromptResult {
  bool returned = false;
  std::string text;
};

// Unlike TextField, LinePrompt is told its row and column, so the cursor is not placed beforehand.
PromptResult RunPrompt(Harness& h, int width, bool yesNo, bool numbers) {
  PromptResult r;
  ClearScreen(h.con);
  r.returned = h.Run([&] {
    LinePrompt(h.con, 10, 20, width, {.yesNo = yesNo, .numbersOnly = numbers}, r.text);
  });
  return r;
}
}  // namespace

TEST(LinePrompt, ShowsThePlaceholderAndAcceptsInCapitals) {
  {
    Harness h;
    h.term.Type("ab");
    RunPrompt(h, 5, false, false);
    EXPECT_EQ(h.Text(10, 20, 6), "AB" + Placeholders(3) + " ");
    EXPECT_EQ(CursorAt(h.con).col, 22);
    EXPECT_TRUE(CursorShown(h.con));
  }
  Harness h;
  // The backspace removes the "1", so "AB,1" becomes "AB," and then "AB,2".
  h.term.Type("ab,1\b2\r");
  PromptResult r = RunPrompt(h, 5, false, false);
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.text, "AB,2");
  // The unused fifth cell is blank again: the placeholders go when the input is accepted.
  EXPECT_EQ(h.Text(10, 20, 6), "AB,2  ");
  EXPECT_FALSE(CursorShown(h.con));
}

TEST(LinePrompt, EscStartsAgainAndEnterAloneGivesAnEmptyResult) {
  {
    Harness h;
    h.term.Type("ab").Key(Key::Esc);
    EXPECT_FALSE(RunPrompt(h, 4, false, false).returned);
    EXPECT_EQ(h.Text(10, 20, 4), Placeholders(4));
    EXPECT_EQ(CursorAt(h.con).col, 20);
  }
  // Both modes must behave alike here, so only digits are typed, which numbers-only mode accepts
  // as well.
  for (bool numbers : {false, true}) {
    Harness h;
    h.term.Type("12").Key(Key::Esc).Key(Key::Enter);
    PromptResult r = RunPrompt(h, 4, false, numbers);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(h.Text(10, 20, 4), "    ");
  }
}

TEST(LinePrompt, NumbersOnlyRestartsOnALetter) {
  Harness h;
  h.term.Type("12a");
  EXPECT_FALSE(RunPrompt(h, 6, false, true).returned);
  EXPECT_EQ(Row24(h, "NUMERIC DATA AND PUNCTUATION ONLY"), "NUMERIC DATA AND PUNCTUATION ONLY");
  EXPECT_EQ(h.Text(10, 20, 6), Placeholders(6));
  Harness h2;
  // The "a" throws away the "12" before it; the punctuation and digits that follow make up the
  // whole result.
  h2.term.Type("12a(3),-4/5.\r");
  PromptResult r = RunPrompt(h2, 12, false, true);
  EXPECT_EQ(r.text, "(3),-4/5.");
  // The message about numeric data must be gone from row 24 by the time the prompt returns.
  EXPECT_EQ(h2.Text(24, 5, 63), std::string(63, ' '));
}

TEST(LinePrompt, FullFieldRefusesMoreButTakesBackspaceAndEnter) {
  Harness h;
  // Neither the fourth letter nor Left changes the input: "ABC" stays and the cursor waits at
  // column 23, just after the three cells.
  h.term.Type("abcd").Key(Key::Left);
  RunPrompt(h, 3, false, false);
  EXPECT_EQ(Row24(h, "CANNOT ACCEPT ADDITIONAL INPUT"), "CANNOT ACCEPT ADDITIONAL INPUT");
  EXPECT_EQ(h.Text(10, 20, 4), "ABC ");
  EXPECT_EQ(CursorAt(h.con).col, 23);
  Harness h2;
  // A full prompt does not end by itself: "d" is refused, the backspace frees the third cell, "x"
  // takes it, and Enter finishes.
  h2.term.Type("abcd\bx\r");
  EXPECT_EQ(RunPrompt(h2, 3, false, false).text, "ABX");
}

TEST(LinePrompt, YesNoConfirmsTheLetterWithEnter) {
  {
    Harness h;
    h.term.Type("y");
    RunPrompt(h, 9, true, false);
    // The letter keeps its case in this mode, whereas the ordinary prompt turns it into a capital.
    EXPECT_EQ(h.Text(10, 20, 2), "y ");  // the width is 1 in this mode
    const std::string confirm = "PRESS <RETURN> TO EXECUTE...ANY OTHER KEY TO RE-DO";
    EXPECT_EQ(Row24(h, confirm), confirm);
  }
  {
    Harness h;
    h.term.Type("y\r");
    PromptResult r = RunPrompt(h, 9, true, false);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.text, "y");
  }
  {
    Harness h;  // y then x starts over
    h.term.Type("yx");
    EXPECT_FALSE(RunPrompt(h, 1, true, false).returned);
    EXPECT_EQ(h.Text(10, 20, 1), Placeholders(1));
    // Starting over also removes the confirmation message, not only the letter.
    EXPECT_EQ(h.Text(24, 5, 63), std::string(63, ' '));
    Harness h2;
    h2.term.Type("yxN\r");
    EXPECT_EQ(RunPrompt(h2, 1, true, false).text, "N");
  }
  // Enter without a letter and a wrong letter are both refused with the same message, and the
  // prompt goes on waiting.
  for (const char* keys : {"\r", "q"}) {
    Harness h;
    h.term.Type(keys);
    EXPECT_FALSE(RunPrompt(h, 1, true, false).returned);
    EXPECT_EQ(Row24(h, "MUST BE 'Y' OR 'N' ONLY"), "MUST BE 'Y' OR 'N' ONLY") << keys;
  }
}

TEST(LinePrompt, SoftKeysTypeTheirText) {
  Harness h;
  // The carriage return at the end of the soft key's text acts as Enter, so F2 alone fills and
  // finishes the prompt. The hyphens of the date pass the numbers-only check.
  SetSoftKey(h.con, 2, ShortDateText(h.con.clock) + "\r");
  h.term.Key(Key::F2);
  PromptResult r = RunPrompt(h, 8, false, true);
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.text, "12-20-26");
}

// ---------------------------------------------------------------------------------------------

namespace {
struct EntryResult {
  bool returned = false;
  std::string text;
};

// The value flag picks ValueEntry, which interprets the line, or LineEntry, which returns it as
// typed.
EntryResult RunEntry(Harness& h, bool value, const std::string& prompt,
                     const EntryOptions& opts = {}) {
  EntryResult r;
  ClearScreen(h.con);
  Locate(h.con, 5, 1);
  r.returned = h.Run([&] {
    r.text = value ? ValueEntry(h.con, prompt, opts) : LineEntry(h.con, prompt, opts);
  });
  return r;
}
}  // namespace

TEST(LineEntry, ReturnsTheLineExactlyAndMovesToTheNextLine) {
  Harness h;
  h.term.Type("  a, \"b\"  \r");
  EntryResult r = RunEntry(h, false, "Name: ");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.text, "  a, \"b\"  ");
  // Six cells of prompt and ten of text, plus one more to see that nothing follows.
  EXPECT_EQ(h.Text(5, 1, 17), "Name:   a, \"b\"   ");
  EXPECT_EQ(CursorAt(h.con).row, 6);
  EXPECT_EQ(CursorAt(h.con).col, 1);
}

TEST(LineEntry, EditingKeys) {
  struct Case {
    std::vector<int> keys;
    std::string text, shown;
  } cases[] = {
      {{'a', 'b', Key::Backspace, 'c'}, "ac", ">ac   "},
      {{Key::Backspace, 'a'}, "a", ">a    "},
      {{'a', 'b', Key::Esc, 'c'}, "c", ">c    "},  // Esc erases the line typed so far
      {{'a', Key::Left, Key::Home, Key::F7, 'b'}, "ab", ">ab   "},  // extended keys do nothing
      {{'a', 1, 'b', Key::Tab, 'c'}, "ab\tc", ">ab c "},  // a tab shows as a blank
  };
  for (const Case& c : cases) {
    Harness h;
    for (int k : c.keys) h.term.Key(k);
    h.term.Key(Key::Enter);
    EntryResult r = RunEntry(h, false, ">");
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.text, c.text);
    // One cell of prompt and five after it are compared, so characters erased by Backspace or Esc
    // must be gone from the screen too.
    EXPECT_EQ(h.Text(5, 1, 6), c.shown);
  }
}

TEST(LineEntry, F2TypesTodaysDateAndEndsTheEntry) {
  Harness h;
  SetSoftKey(h.con, 2, ShortDateText(h.con.clock) + "\r");
  h.term.Key(Key::F2);
  EntryResult r = RunEntry(h, false, "Date: ");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.text, "12-20-26");
  EXPECT_EQ(h.Text(5, 1, 14), "Date: 12-20-26");
}

// The entry that Esc ends: Esc gives false and an empty line, with what was typed wiped from the
// screen and the cursor back where the typing began; Enter gives the line as LineEntry does.
TEST(LineEntryOrEscape, EscEndsTheEntryEnterGivesTheLine) {
  struct Case {
    std::string keys;
    bool entered;
    std::string text;
  } cases[] = {{"ab\x1b", false, ""}, {"\x1b", false, ""}, {"ab\r", true, "ab"}};
  for (const Case& k : cases) {
    Harness h;
    h.term.Type(k.keys);
    // The old text is there to show that Esc really empties the caller's line rather than leaving
    // it alone.
    std::string line = "old";
    bool entered = true;
    ClearScreen(h.con);
    Locate(h.con, 5, 1);
    ASSERT_TRUE(h.Run([&] { entered = LineEntryOrEscape(h.con, "Date ", line); })) << k.keys;
    EXPECT_EQ(entered, k.entered) << k.keys;
    EXPECT_EQ(line, k.text) << k.keys;
    EXPECT_EQ(h.Text(5, 1, 8), k.entered ? "Date ab " : "Date    ") << k.keys;
    EXPECT_EQ(CursorAt(h.con).row, k.entered ? 6 : 5) << k.keys;
    // "Date " fills columns 1 to 5, so the typing began at column 6, where Esc puts the cursor
    // back.
    EXPECT_EQ(CursorAt(h.con).col, k.entered ? 1 : 6) << k.keys;
  }
}

TEST(LineEntry, StaysOnTheLineWhenAsked) {
  Harness h;
  h.term.Type("12\r");
  EntryOptions opts;
  opts.staysOnLine = true;
  EntryResult r = RunEntry(h, false, "Amount $ ", opts);
  EXPECT_EQ(r.text, "12");
  EXPECT_EQ(CursorAt(h.con).row, 5);
  // Nine cells of prompt and two digits end at column 11, so the cursor rests on column 12 of the
  // same row.
  EXPECT_EQ(CursorAt(h.con).col, 12);
}

TEST(LineEntry, AcceptsAConsoleLineAtMost) {
  Harness h;
  // The two characters beyond the limit are refused with a tune each, while the Enter after them
  // is still accepted.
  h.term.Type(std::string(kLineEntryMax + 2, 'x') + "\r");
  EntryResult r = RunEntry(h, false, "");
  EXPECT_EQ(r.text, std::string(kLineEntryMax, 'x'));
  EXPECT_EQ(h.term.effectsPlayed, (std::vector<int>{-1, -1}));
}

TEST(LineEntry, BackspaceWalksBackOverAWrappedLine) {
  Harness h;
  ClearScreen(h.con);
  Locate(h.con, 5, 78);
  // "abc" fills columns 78 to 80 and "d" wraps to row 6. The three backspaces remove "d", "c" and
  // "b", crossing back to row 5, and "Z" lands in column 79.
  h.term.Type("abcd\b\b\bZ\r");
  std::string text;
  ASSERT_TRUE(h.Run([&] { text = LineEntry(h.con, ""); }));
  EXPECT_EQ(text, "aZ");
  EXPECT_EQ(h.Text(5, 78, 3), "aZ ");
  EXPECT_EQ(h.Text(6, 1, 2), "  ");
}

TEST(LineEntry, HiddenCodeNeverReachesTextMemory) {
  Harness h;
  h.term.Type("Kq9\bQ\r");
  EntryOptions opts;
  opts.hidden = true;
  ClearScreen(h.con);
  Locate(h.con, 18, 35);
  std::string code;
  ASSERT_TRUE(h.Run([&] { code = LineEntry(h.con, "", opts); }));
  EXPECT_EQ(code, "KqQ");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(CharAt(h.con, 18, 35 + i), ' ');
    // Even the attributes of these cells are 0, so the screen does not show that something was
    // typed there.
    EXPECT_EQ(AttrAt(h.con, 18, 35 + i), 0);
  }
  const TextMemory& mem = TextMemoryOf(h.con);
  // Characters and attributes alternate in text memory, so a step of 2 visits just the characters,
  // over all of it and not only at the field. The erased "9" is looked for as well.
  for (size_t i = 0; i < mem.size(); i += 2)
    EXPECT_TRUE(mem[i] != 'K' && mem[i] != 'q' && mem[i] != '9' && mem[i] != 'Q');
  WipeText(code);
  EXPECT_TRUE(code.empty());
}

TEST(ValueEntry, TrimsAndUnquotes) {
  struct Case {
    // Leading blanks and tabs go, but only blanks are trimmed at the end, so "abc\t" keeps its
    // tab. Quotes are removed only when the value starts with one, and blanks inside them stay. A
    // quote further on is kept as text, yet it still protects the comma in 12"3,4".
    const char* typed;
    const char* value;
  } cases[] = {
      {"  abc  ", "abc"},          {"\t abc", "abc"},    {"abc\t", "abc\t"},
      {"\"a, b\"", "a, b"},         {"  \" x \"  ", " x "}, {"\"open", "open"},
      {"12\"3,4\"", "12\"3,4\""}, {"", ""},
  };
  for (const Case& c : cases) {
    Harness h;
    h.term.Type(std::string(c.typed) + "\r");
    EntryResult r = RunEntry(h, true, "Item");
    ASSERT_TRUE(r.returned) << c.typed;
    EXPECT_EQ(r.text, c.value) << c.typed;
    EXPECT_EQ(h.Text(5, 1, 6), "Item? ");
  }
}

TEST(ValueEntry, CommaOutsideQuotesIsRedoneFromStart) {
  // The last line has no comma: any text after the closing quote is enough for a redo.
  for (const char* typed : {"1,250", "\"a\",b", "\"a\" b"}) {
    Harness h;
    h.term.Type(std::string(typed) + "\r1250\r");
    EntryResult r = RunEntry(h, true, "Amount");
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.text, "1250");
    // The 8 is the length of "Amount? "; the refused line stays on the screen, with the message
    // and the repeated prompt on the rows below.
    EXPECT_EQ(h.Row(5).substr(0, 8 + std::string(typed).size()), "Amount? " + std::string(typed));
    EXPECT_EQ(h.Text(6, 1, 16), "Redo from start ");
    EXPECT_EQ(h.Text(7, 1, 13), "Amount? 1250 ");
  }
  Harness h;  // without "? " and with the cursor kept on the line
  h.term.Type("1,2\r3\r");
  EntryOptions opts;
  opts.questionMark = false;
  opts.staysOnLine = true;
  EntryResult r = RunEntry(h, true, "", opts);
  EXPECT_EQ(r.text, "3");
  EXPECT_EQ(h.Text(5, 1, 4), "1,2 ");
  // Keeping the cursor on the line applies to the accepted entry only; after a refused one the
  // message still gets its own row.
  EXPECT_EQ(h.Text(6, 1, 16), "Redo from start ");
  EXPECT_EQ(h.Text(7, 1, 2), "3 ");
}

TEST(NumericEntry, KeepsDigitsPointAndMinusReadingSmallLAsOne) {
  // Only the small "l" counts as a one: "12l.5" gives "121.5", while the capital in "L1" is
  // dropped like any other letter.
  struct Case {
    const char* typed;
    const char* kept;
  } cases[] = {{"12l.5", "121.5"}, {"$125.50", "125.50"}, {"-3", "-3"}, {"abc", ""},
               {"L1", "1"},        {"1 2", "12"}, {"", ""}};
  for (const Case& k : cases) {
    Harness h;
    h.term.Type(std::string(k.typed) + "\r");
    Locate(h.con, 5, 1);
    std::string got;
    ASSERT_TRUE(h.Run([&] { got = NumericEntry(h.con, "Unit Price : "); })) << k.typed;
    EXPECT_EQ(got, k.kept) << k.typed;
    // The 13 is the length of the prompt; the screen shows the line as typed, including characters
    // left out of the result.
    EXPECT_EQ(h.Text(5, 1, 13 + std::string(k.typed).size()),
              "Unit Price : " + std::string(k.typed));
  }
}

TEST(NumericEntry, CommaIsRedoneOnTheNextLineWithoutThePrompt) {
  Harness h;
  // The comma is not simply dropped like "$" or a blank, so "1,250" is never taken as 1250 but has
  // to be typed again.
  h.term.Type("1,250\r1250\r");
  Locate(h.con, 5, 1);
  std::string got;
  ASSERT_TRUE(h.Run([&] { got = NumericEntry(h.con, "Unit Price : "); }));
  EXPECT_EQ(got, "1250");
  EXPECT_EQ(h.Text(5, 1, 18), "Unit Price : 1,250");
  EXPECT_EQ(h.Text(6, 1, 15), "Redo from start");
  // The second try starts at column 1, whereas ValueEntry repeats its prompt there.
  EXPECT_EQ(h.Text(7, 1, 4), "1250");
}
