// The editor engine on its own: a line table in, keys, the table and the cursor out.
#include "popups/screens/editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "console/scripted_terminal.h"

namespace {
// A control key's code is its letter's place in the alphabet: N is 14, Y is 25.
constexpr int kCtrlN = 14, kCtrlP = 16, kCtrlT = 20, kCtrlY = 25;
// Extended keys are the negative of their PC scan code, such as -119 for Ctrl-Home.
constexpr int kCtrlHome = -119, kCtrlPgUp = -132, kCtrlPgDn = -118;

// Plays the part of EditText's caller: it owns the line table, the state, the command and the last
// key, which are handed on from call to call. The table has 202 entries because lines are counted
// from 1 to 201; entry 0 is not used for text.
struct Editor {
  ScriptedTerminal term;
  Console con;
  LineTable lines = LineTable(202);
  EditorState st;
  int command = kEditStart;
  std::string key;

  explicit Editor(const std::vector<std::string>& text, int margin = 60, bool insert = true) {
    SetTerminal(con, &term);
    // Waits move a counter instead of taking real time, and a test can read how much was waited.
    con.clock.virtualTime = true;
    for (size_t i = 0; i < text.size(); ++i) lines[i + 1] = text[i];
    st.wrapMargin = margin;
    st.insertMode = insert;
  }
  // The window's top left corner is where the cursor stands at the first call, here row 5, column
  // 5. That call draws the window and reads no key.
  void Start(int line = 1, int col = 1) {
    st.cursorLine = line, st.cursorColumn = col;
    Locate(con, 5, 5);
    EditText(con, lines, key, command, st);
  }
  // Runs the keys, one EditText call each, until the Esc that ends every script.
  int Run(const std::vector<int>& keys) {
    // The result leaves out the call that took the Esc, so two keys handled in one step give 1.
    for (int k : keys) term.Key(k);
    term.Key(Key::Esc);
    int calls = 0;
    do {
      EditText(con, lines, key, command, st);
      ++calls;
    } while (key != "\x1b");
    return calls - 1;
  }
  std::vector<std::string> Text() const {
    // Cuts the table after the last line with text: empty lines before it are kept, those after it
    // dropped, and an empty table gives an empty list.
    int last = 0;
    for (int n = 1; n <= 201; ++n)
      if (!lines[n].empty()) last = n;
    return std::vector<std::string>(lines.begin() + 1, lines.begin() + 1 + last);
  }
};

std::vector<int> Typed(const std::string& text) {
  std::vector<int> keys;
  // Through unsigned char, so that a byte above 127 stays positive; negative codes stand for
  // extended keys.
  for (unsigned char ch : text) keys.push_back(ch);
  return keys;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::string> Numbered(int n, const std::string& prefix = "line ") {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back(prefix + std::to_string(i));
  return v;
}

// One script of keys: the lines, cursor, typing mode and margin it starts from, then the lines and
// cursor it must leave. The expected lines are compared with Text(), so empty lines at the end of
// the table do not count.
struct KeyCase {
  const char* name;
  std::vector<std::string> text;
  int line, col;
  bool insert;
  int margin;
  std::vector<int> keys;
  std::vector<std::string> expected;
  int expectLine, expectCol;
};

void PrintTo(const KeyCase& k, std::ostream* os) { *os << k.name; }

class EditingKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditingKeys, TableAndCursor) {
  const KeyCase& k = GetParam();
  Editor e(k.text, k.margin, k.insert);
  e.Start(k.line, k.col);
  e.Run(k.keys);
  EXPECT_EQ(e.Text(), k.expected);
  EXPECT_EQ(e.st.cursorLine, k.expectLine);
  EXPECT_EQ(e.st.cursorColumn, k.expectCol);
}

const std::string k59 = "abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd";

INSTANTIATE_TEST_SUITE_P(
    Editor, EditingKeys,
    ::testing::Values(
        // Typing and word wrap.
        KeyCase{"TypeInserts", {"ad"}, 1, 2, true, 60, Typed("bc"), {"abcd"}, 1, 4},
        KeyCase{"TypeOverwrites", {"abcd"}, 1, 2, false, 60, Typed("XY"), {"aXYd"}, 1, 4},
        KeyCase{"TypePastTheEndPadsWithBlanks", {"ab"}, 1, 5, true, 60, Typed("x"), {"ab  x"}, 1, 6},
        KeyCase{"WrapAtTheWordBeforeTheMargin", {}, 1, 1, true, 20,
                Typed("one two three four five six"), {"one two three four", "five six"}, 2, 9},
        KeyCase{"SeventyCharactersWithMarginSixty", {}, 1, 1, true, 60,
                Typed(k59 + " abcd abcd "), {k59, "abcd abcd "}, 2, 11},
        KeyCase{"WrappedWordGoesInFrontOfTheNextLine", {"aaaa bbbb cccc", "dddd"}, 1, 15, true, 14,
                Typed("x"), {"aaaa bbbb", "ccccx dddd"}, 2, 6},
        KeyCase{"WrappedWordStartsANewLineBeforeAParagraph", {"aaaa bbbb cccc", "  dddd"}, 1, 15,
                true, 14, Typed("x"), {"aaaa bbbb", "ccccx", "  dddd"}, 2, 6},
        KeyCase{"OverwritePastTheMarginReflows", {"aaaa bbbb cccc"}, 1, 15, false, 14, Typed("x"),
                {"aaaa bbbb", "ccccx"}, 2, 6},
        KeyCase{"NoWrapWithoutAMargin", {}, 1, 1, true, 0, Typed("one two three four five six"),
                {"one two three four five six"}, 1, 28},
        KeyCase{"WordLongerThanTheMarginIsCut", {}, 1, 1, true, 10, Typed("abcdefghijkl"),
                {"abcdefghij", "kl"}, 2, 3},
        KeyCase{"ForcedBreakBreaksTheLineThere", {"alpha beta"}, 1, 6, true, 20,
                Join({kCtrlP, kCtrlT, Key::End}, Typed("gamma delta")),
                {"alpha", "beta gamma delta"}, 2, 17},
        KeyCase{"CtrlPTypesAControlCharacter", {"ab"}, 1, 2, true, 60, {kCtrlP, kCtrlY},
                {"a\x19" "b"}, 1, 3},
        KeyCase{"TypingStopsAt256Characters", {std::string(256, 'a')}, 1, 257, true, 0, Typed("b"),
                {std::string(256, 'a')}, 1, 257},

        // Enter.
        KeyCase{"EnterSplitsAnIndentedLine", {"    hello world"}, 1, 11, true, 60, {Key::Enter},
                {"    hello", "    world"}, 2, 5},
        KeyCase{"EnterAtTheEndOpensAnEmptyLine", {"abc", "def"}, 1, 4, true, 60, {Key::Enter},
                {"abc", "", "def"}, 2, 1},
        KeyCase{"EnterInOverwriteOnlyMoves", {"  abc", "def"}, 1, 4, false, 60, {Key::Enter},
                {"  abc", "def"}, 2, 3},
        KeyCase{"EnterOnAnEmptyLineKeepsTheColumn", {"", "x"}, 1, 7, false, 60, {Key::Enter},
                {"", "x"}, 2, 7},

        // Backspace, Delete, Tab, Shift-Tab.
        KeyCase{"BackspaceJoinsAfterAFullStopWithTwoBlanks", {"End.", "Next"}, 2, 1, true, 60,
                {Key::Backspace}, {"End.  Next"}, 1, 7},
        KeyCase{"BackspaceJoinsWithOneBlank", {"abc", "def"}, 2, 1, true, 60, {Key::Backspace},
                {"abc def"}, 1, 5},
        KeyCase{"BackspaceJoinsAfterABlankWithNone", {"abc ", "def"}, 2, 1, true, 60,
                {Key::Backspace}, {"abc def"}, 1, 5},
        KeyCase{"BackspaceInsertDeletesLeft", {"abcd"}, 1, 3, true, 60, {Key::Backspace}, {"acd"},
                1, 2},
        KeyCase{"BackspaceOverwriteBlanks", {"abcd"}, 1, 3, false, 60, {Key::Backspace},
                {"a cd"}, 1, 2},
        KeyCase{"BackspaceOverwriteRemovesTheLastCharacter", {"abcd"}, 1, 5, false, 60,
                {Key::Backspace}, {"abc"}, 1, 4},
        KeyCase{"DeleteInsideTheText", {"abcdef"}, 1, 3, true, 0, {Key::Del}, {"abdef"}, 1, 3},
        KeyCase{"DeleteAfterTheEndJoinsTheNextLine", {"abc", "   def", "g"}, 1, 6, true, 0,
                {Key::Del}, {"abc  def", "g"}, 1, 6},
        KeyCase{"DeletePullsUpWordsThatFit", {"one two three four", "five six"}, 1, 1, true, 20,
                {Key::Del, Key::Del, Key::Del, Key::Del}, {"two three four five", "six"}, 1, 1},
        KeyCase{"PullUpRemovesANextLineLeftEmpty", {"one two three", "four", "  next"}, 1, 1,
                true, 20, {Key::Del, Key::Del, Key::Del, Key::Del}, {"two three four", "  next"},
                1, 1},
        KeyCase{"PullUpStopsAtAParagraph", {"one two", "  three"}, 1, 1, true, 20, {Key::Del},
                {"ne two", "  three"}, 1, 1},
        KeyCase{"TabInsertsBlanksToTheStop", {"abcdef"}, 1, 3, true, 60, {Key::Tab}, {"ab  cdef"},
                1, 5},
        KeyCase{"TabInOverwriteOnlyMoves", {"abcdef"}, 1, 3, false, 60, {Key::Tab}, {"abcdef"}, 1,
                5},
        KeyCase{"TabBeyondTheMarginIsIgnored", {"abcdef"}, 1, 9, true, 10, {Key::Tab}, {"abcdef"},
                1, 9},
        KeyCase{"ShiftTabFromTen", {}, 1, 10, false, 60, {Key::ShiftTab}, {}, 1, 9},
        KeyCase{"ShiftTabFromNine", {}, 1, 9, false, 60, {Key::ShiftTab}, {}, 1, 5},
        KeyCase{"ShiftTabFromFive", {}, 1, 5, false, 60, {Key::ShiftTab}, {}, 1, 1},
        KeyCase{"ShiftTabFromThree", {}, 1, 3, false, 60, {Key::ShiftTab}, {}, 1, 1},
        KeyCase{"ShiftTabInsertRemovesBackToTheStop", {"abcdefghij"}, 1, 8, true, 0,
                {Key::ShiftTab}, {"abcdhij"}, 1, 5},

        // Lines.
        KeyCase{"CtrlYRemovesTheLine", {"a", "b", "c"}, 2, 1, true, 60, {kCtrlY}, {"a", "c"}, 2,
                1},
        KeyCase{"CtrlYOnAnUnusedLineDoesNothing", {"a"}, 3, 1, true, 60, {kCtrlY}, {"a"}, 3, 1},
        KeyCase{"CtrlNOpensAnEmptyLine", {"a", "b"}, 2, 1, true, 60, {kCtrlN}, {"a", "", "b"}, 2,
                1},
        KeyCase{"InsToggles", {"abc"}, 1, 1, true, 60, Join({Key::Ins}, Typed("X")), {"Xbc"}, 1,
                2},

        // Moving.
        KeyCase{"HomeGoesToTheFirstCharacter", {"   abc"}, 1, 6, true, 60, {Key::Home},
                {"   abc"}, 1, 4},
        KeyCase{"HomeTwiceGoesToColumnOne", {"   abc"}, 1, 6, true, 60, {Key::Home, Key::Home},
                {"   abc"}, 1, 1},
        KeyCase{"EndAfterAFullStopLeavesTwoBlanks", {"End."}, 1, 1, true, 60, {Key::End},
                {"End."}, 1, 7},
        KeyCase{"EndLeavesOneBlank", {"abc"}, 1, 1, true, 60, {Key::End}, {"abc"}, 1, 5},
        KeyCase{"CtrlLeftGoesToThePreviousWord", {"one two three"}, 1, 9, true, 60,
                {Key::CtrlLeft}, {"one two three"}, 1, 5},
        KeyCase{"CtrlLeftAtColumnOneGoesToTheLineAbove", {"one two", "three"}, 2, 1, true, 60,
                {Key::CtrlLeft}, {"one two", "three"}, 1, 5},
        KeyCase{"CtrlRightGoesToTheNextWord", {"one, two"}, 1, 1, true, 60, {Key::CtrlRight},
                {"one, two"}, 1, 6},
        KeyCase{"CtrlRightAtTheEndGoesToTheNextLine", {"one", "two"}, 1, 4, true, 60,
                {Key::CtrlRight}, {"one", "two"}, 2, 1},
        KeyCase{"CtrlRightStopsOnTheLastUsedLine", {"one", "two"}, 2, 4, true, 60,
                {Key::CtrlRight}, {"one", "two"}, 2, 4},
        KeyCase{"RightPastTheMarginGoesToTheNextLine", {"abc"}, 1, 10, true, 10, {Key::Right},
                {"abc"}, 2, 1},
        KeyCase{"LeftAtColumnOneGoesToTheMarginAbove", {"abc", "def"}, 2, 1, true, 10,
                {Key::Left}, {"abc", "def"}, 1, 10},
        KeyCase{"LeftStopsAtColumnOneWithoutWrap", {"abc", "def"}, 2, 1, true, 0, {Key::Left},
                {"abc", "def"}, 2, 1},
        KeyCase{"UpStopsAtLineOne", {}, 1, 3, true, 60, {Key::Up}, {}, 1, 3},
        KeyCase{"DownStopsAtLine201", {}, 201, 1, true, 60, {Key::Down}, {}, 201, 1},
        KeyCase{"PgDnMovesByTheWindow", {}, 3, 1, true, 60, {Key::PgDn}, {}, 17, 1},
        KeyCase{"PgDnStopsWithLine201OnTheLastRow", {}, 190, 1, true, 60, {Key::PgDn}, {}, 201,
                1},
        KeyCase{"PgUpAtTheStartDoesNothing", {}, 3, 1, true, 60, {Key::PgUp}, {}, 3, 1},
        KeyCase{"CtrlHomeAndCtrlEndGoToTheWindowRows", {}, 3, 2, true, 60, {Key::CtrlEnd}, {},
                14, 2},
        KeyCase{"CtrlPgDnGoesToTheEndOfTheText", {"a", "bb"}, 1, 1, true, 60, {kCtrlPgDn},
                {"a", "bb"}, 2, 3},
        KeyCase{"CtrlPgUpGoesToTheStart", {"a", "bb"}, 2, 3, true, 60, {kCtrlPgUp}, {"a", "bb"},
                1, 1},
        KeyCase{"CtrlHomeGoesToTheTopRow", {}, 9, 2, true, 60, {kCtrlHome}, {}, 1, 2},

        // Trailing blanks.
        KeyCase{"ALineLeftLosesItsTrailingBlanks", {"abc", "x"}, 1, 4, true, 60,
                Join(Typed("  "), {Key::Down}), {"abc", "x"}, 2, 6},
        KeyCase{"AnUntouchedLineKeepsItsTrailingBlanks", {"abc  ", "x"}, 1, 1, true, 60,
                {Key::Down}, {"abc  ", "x"}, 2, 1}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

TEST(EditorEngine, StartSavesTheScreenDrawsTheWindowAndFinishPutsItBack) {
  Editor e({"first line", "second"});
  // Rows get different letters, so the first row below the window can be checked: with 3 rows from
  // row 5, row 8 must still show its 'A' + 8, an I.
  for (int r = 1; r <= 25; ++r) PutTextAt(e.con, std::string(80, static_cast<char>('A' + r)), r, 1, 30);
  CellBuffer before;
  SaveArea(e.con, {1, 1, 25, 80}, before);
  e.st.rows = 3, e.st.columns = 12, e.st.attribute = 23;
  e.Start();
  // The first call itself moves the command on to kEditKey, so a caller only has to call again.
  EXPECT_EQ(e.command, kEditKey);
  EXPECT_EQ(e.key, "");
  EXPECT_EQ(RowText(e.con, 5).substr(4, 12), "first line  ");
  EXPECT_EQ(RowText(e.con, 6).substr(4, 12), "second      ");
  EXPECT_EQ(RowText(e.con, 7).substr(4, 12), std::string(12, ' '));
  EXPECT_EQ(RowText(e.con, 8).substr(4, 12), std::string(12, 'A' + 8));
  EXPECT_EQ(AttrAt(e.con, 5, 5), 23);
  EXPECT_TRUE(CursorShown(e.con));
  EXPECT_EQ(CursorAt(e.con).row, 5);
  EXPECT_EQ(CursorAt(e.con).col, 5);
  e.command = kEditFinish;
  EditText(e.con, e.lines, e.key, e.command, e.st);
  CellBuffer after;
  SaveArea(e.con, {1, 1, 25, 80}, after);
  EXPECT_EQ(after, before);
}

TEST(EditorEngine, TheWindowIsCutToFitTheScreen) {
  Editor e({});
  // Called without Start, which would move the cursor to 5,5. From row 20 six rows are left to row
  // 25, and from column 70 eleven columns to column 80.
  Locate(e.con, 20, 70);
  e.st.rows = 14, e.st.columns = 70;
  EditText(e.con, e.lines, e.key, e.command, e.st);
  EXPECT_EQ(e.st.rows, 6);
  EXPECT_EQ(e.st.columns, 11);
}

TEST(EditorEngine, NoKeyWaitingHandsBackNothing) {
  Editor e({"abc"});
  e.Start();
  e.term.Key('x');
  EditText(e.con, e.lines, e.key, e.command, e.st);
  EXPECT_EQ(e.key, "x");
  // With the script empty, a further call asks the terminal for a key, and the ScriptEnded it
  // throws comes through EditText; the old x is not handed back again.
  e.term.script.clear();
  EXPECT_THROW(EditText(e.con, e.lines, e.key, e.command, e.st), ScriptEnded);
}

TEST(EditorEngine, AnExtendedKeyComesBackAsNulAndItsScanCode) {
  Editor e({"abc"});
  e.Start();
  e.term.Key(Key::F7);
  EditText(e.con, e.lines, e.key, e.command, e.st);
  // Put together from parts because a string made from one literal would end at its NUL. 65 is the
  // scan code of F7, a key the engine passes to its caller with the text unchanged.
  EXPECT_EQ(e.key, std::string(1, '\0') + static_cast<char>(65));
  EXPECT_EQ(e.Text(), std::vector<std::string>{"abc"});
}

TEST(EditorEngine, UpWithASecondUpWaitingMovesTwoLinesInOneStep) {
  Editor e(Numbered(6));
  e.Start(5, 1);
  // The second Up is taken in the same call, 5 to 3 in one step. A Down behind the Up is left for
  // its own call: 5, 4, 5.
  EXPECT_EQ(e.Run({Key::Up, Key::Up}), 1);
  EXPECT_EQ(e.st.cursorLine, 3);
  Editor f(Numbered(6));
  f.Start(5, 1);
  EXPECT_EQ(f.Run({Key::Up, Key::Down}), 2);
  EXPECT_EQ(f.st.cursorLine, 5);
}

TEST(EditorEngine, HorizontalScrollByTheStep) {
  Editor e({std::string(100, 'x')}, 0);
  // The window shows columns 1 to 20. Column 21 is outside, so the window moves by the step of 4
  // and shows 5 to 24, with the cursor on screen column 5 + 21 - 5 = 21. End goes to 102, one
  // blank behind the 100 characters, and the window moves until that is its last column: it then
  // begins at 83.
  e.st.columns = 20, e.st.step = 4;
  e.Start(1, 20);
  e.Run({Key::Right});
  EXPECT_EQ(e.st.firstColumn, 5);
  EXPECT_EQ(CursorAt(e.con).col, 5 + 21 - 5);
  e.Run({Key::End});
  EXPECT_EQ(e.st.cursorColumn, 102);
  EXPECT_EQ(e.st.firstColumn, 102 - 20 + 1);
  e.Run({Key::Home, Key::Home});
  EXPECT_EQ(e.st.firstColumn, 1);
}

TEST(EditorEngine, TheWindowScrollsByWholeLinesToTheCursor) {
  Editor e(Numbered(40));
  e.st.rows = 5;
  e.Start(5, 1);
  e.Run({Key::Down});
  EXPECT_EQ(e.st.firstLine, 2);
  EXPECT_EQ(RowText(e.con, 5).substr(4, 7), "line 2 ");
  EXPECT_EQ(RowText(e.con, 9).substr(4, 7), "line 6 ");
  EXPECT_EQ(CursorAt(e.con).row, 9);
}

TEST(EditorEngine, AClickPutsTheCursorOnTheClickedCell) {
  Editor e({"abc", "defgh", "ij"});
  SetMousePresent(e.con, true);
  e.Start();
  // Row 6 is the window's second row and column 8 its fourth column. The call hands back the click
  // and not the Esc scripted behind it.
  e.term.Click(6, 8);
  e.term.Key(Key::Esc);
  EditText(e.con, e.lines, e.key, e.command, e.st);
  EXPECT_EQ(e.key, kEditorClick);
  EXPECT_EQ(e.st.cursorLine, 2);
  EXPECT_EQ(e.st.cursorColumn, 4);
  EXPECT_TRUE(e.st.mouseClicked);
}

TEST(EditorEngine, CtrlYFlashesTheRowBeforeTheLineGoes) {
  Editor e({"a", "b"});
  e.term.keepScreens = true;
  e.Start(1, 1);
  e.Run({kCtrlY});
  EXPECT_EQ(e.Text(), std::vector<std::string>{"b"});
  EXPECT_GT(e.con.clock.virtualSeconds, 0.0);  // the flash lasts a clock tick
}

TEST(EditorEngine, OnLine201TypingStopsAtTheMargin) {
  Editor e({}, 10);
  e.lines[201] = "abcdefghij";
  e.Start(201, 11);
  e.Run(Typed("k"));
  EXPECT_EQ(e.lines[201], "abcdefghij");
  EXPECT_EQ(e.term.effectsPlayed, std::vector<int>{1});
}

TEST(EditorEngine, EnterOnLine201IsIgnored) {
  Editor e({});
  e.lines[201] = "last";
  e.Start(201, 3);
  e.Run({Key::Enter});
  EXPECT_EQ(e.lines[201], "last");
  EXPECT_EQ(e.st.cursorLine, 201);
}

// A full table: the last line is never pushed out of it.
TEST(EditorEngine, CtrlNWithTheLastLineInUseIsRefused) {
  Editor e(Numbered(201));
  e.Start(5, 1);
  e.Run({kCtrlN});
  EXPECT_EQ(e.Text(), Numbered(201));
  EXPECT_EQ(e.term.effectsPlayed, std::vector<int>{1});
}

TEST(EditorEngine, EnterWithAllLinesInUseOnlyMoves) {
  Editor e(Numbered(201));
  e.Start(100, 3);
  e.Run({Key::Enter});
  EXPECT_EQ(e.Text(), Numbered(201));
  EXPECT_EQ(e.st.cursorLine, 101);
}

TEST(EditorEngine, AReflowThatWouldPushOutTheLastLineIsRefused) {
  std::vector<std::string> text = Numbered(201, "p");
  text[199] = "  y";  // line 200 starts a paragraph, so a wrapped word would open a line
  text[200] = "  z";
  Editor e(text, 10);
  e.Start(199, 5);
  // The blank and five a's fill the line after "p199" up to column 10. The last two a's would
  // start a wrap that needs a new line between 199 and the paragraph at 200, so both are refused,
  // with one sound for each.
  e.Run(Typed(" aaaaaaa"));
  std::vector<std::string> expected = text;
  expected[198] = "p199 aaaaa";  // the key that would wrap is refused, and the ones after it
  EXPECT_EQ(e.Text(), expected);
  EXPECT_EQ(e.st.cursorLine, 199);
  EXPECT_EQ(e.st.cursorColumn, 11);
  EXPECT_EQ(e.term.effectsPlayed, (std::vector<int>{1, 1}));
}

TEST(EditorEngine, AReflowOnTheLastLineKeepsTheExcess) {
  Editor e({}, 10);
  e.lines[200] = "aaaa bbbb";
  e.lines[201] = "cccc dddd";
  e.Start(200, 10);
  e.Run(Typed(" e"));
  EXPECT_EQ(e.lines[200], "aaaa bbbb");
  EXPECT_EQ(e.lines[201], "e cccc dddd");  // longer than the margin: nowhere to go
  EXPECT_EQ(e.st.cursorLine, 201);
  EXPECT_EQ(e.st.cursorColumn, 2);
}

// The End and Backspace cases above show the same rule: End after "End." goes to column 7, behind
// 4 characters and 2 blanks. A text that is empty or already ends in a blank gets none, so blanks
// are not doubled.
TEST(SpacingRule, BlanksAfterAText) {
  EXPECT_EQ(SpacingAfter(""), 0);
  EXPECT_EQ(SpacingAfter("a."), 2);
  EXPECT_EQ(SpacingAfter("a!"), 2);
  EXPECT_EQ(SpacingAfter("a?"), 2);
  EXPECT_EQ(SpacingAfter("a "), 0);
  EXPECT_EQ(SpacingAfter("a,"), 1);
}
}  // namespace
