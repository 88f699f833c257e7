// The memo pad end to end on the scripted terminal: picker, load, editing, save, and the screen
// underneath given back.
#include "popups/screens/memopad.h"

#include <gtest/gtest.h>

#include <array>

#include "console/keys.h"
#include "console/palette.h"
#include "support/harness.h"

namespace {
struct MemoRun : Harness {
  std::array<uint8_t, kTextMemoryBytes> before{};
  MemoRun() {
    FillPattern(con);
    Locate(con, 7, 33);
    ShowCursor(con, true);
    SetColour(con, kYellow, kBlue);
    before = TextMemoryOf(con);
    term.keepScreens = true;
  }
  bool Memo() { return Run([&] { RunMemoPad(con); }); }
  void GivenBack() const {
    EXPECT_TRUE(TextMemoryOf(con) == before) << "the screen underneath is not given back";
    EXPECT_EQ(CursorAt(con).row, 7);
    EXPECT_EQ(CursorAt(con).col, 33);
    EXPECT_TRUE(CursorShown(con));
    EXPECT_EQ(PrintAttribute(con), MakeAttribute(14, 1));
  }
};

// At 77 characters this is longer than the 70 columns of the editing window, so it has to wrap.
const std::string kSentence =
    "Ring the supplier about the late order of brass hinges and ask for a new date";

TEST(MemoPad, TheEditingScreen) {
  MemoRun m;
  m.term.Key(Key::Enter);  // "*.pad": nothing matches, a new memo
  EXPECT_FALSE(m.Memo());
  EXPECT_EQ(m.Row(1), std::string(80, '\xFE'));
  EXPECT_EQ(m.Row(25), " ESC - Quit  " + std::string(66, ' ') + "\xFE");
  EXPECT_EQ(m.Attr(25, 1), 15);
  EXPECT_EQ(m.Text(4, 4, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(m.Text(19, 75, 1), "\xBC");
  EXPECT_EQ(m.Text(5, 5, 70), std::string(70, ' '));
  EXPECT_EQ(m.Attr(5, 5), 23);
  EXPECT_EQ(m.Attr(18, 74), 23);
  EXPECT_EQ(m.Text(5, 76, 1), "\xFE");
  EXPECT_EQ(CursorAt(m.con).row, 5);
  EXPECT_EQ(CursorAt(m.con).col, 5);
  EXPECT_TRUE(MouseNow(m.con).pointerShown);
  EXPECT_EQ(MouseNow(m.con).pointerChar, -2);
}

TEST(MemoPad, ANewMemoWrapsIsSavedAndTheScreenComesBack) {
  MemoRun m;
  // The first Enter accepts the pattern. It matches nothing and comes back from the picker, yet it
  // is not taken as the memo's name, which is why the save prompt starts out empty.
  m.term.Key(Key::Enter).Type(kSentence).Key(Key::Enter).Type("Done.").Key(Key::Esc);
  m.term.Key(Key::Enter);  // the save prompt: an empty name saves as Memopad.pad
  m.term.Key('x');         // the press-any-key wait
  ASSERT_TRUE(m.Memo());
  // The first line breaks after "and", at 58 characters. With "ask" it would reach 62, which the
  // window could still show, so wrapping sets in before the right edge.
  EXPECT_EQ(m.folder.Read("Memopad.pad"),
            "Ring the supplier about the late order of brass hinges and\r\n"
            "ask for a new date\r\n"
            "Done.\r\n");
  EXPECT_TRUE(m.term.Shown(" SAVED... Memopad.pad"));
  EXPECT_TRUE(m.term.Shown("Type in fileName to Save or <Esc> to abort."));
  m.GivenBack();
}

TEST(MemoPad, APickedMemoOpensAndSavesBackTheSameBytes) {
  MemoRun m;
  // An empty line and blanks on both sides of a word are what a careless load or save would lose.
  std::string bytes = "first line\r\n\r\n  indented  \r\nlast\r\n";
  m.folder.Write("note1.pad", bytes);
  m.term.Key(Key::Enter).Key(Key::Enter);  // the pattern, then the one name in the grid
  m.term.Key(Key::Esc).Key(Key::Enter).Key('x');
  ASSERT_TRUE(m.Memo());
  EXPECT_TRUE(m.term.Shown("File # 1 was selected: note1.pad"));
  EXPECT_TRUE(m.term.Shown("  indented  "));
  EXPECT_TRUE(m.term.Shown(" SAVED... note1.pad"));
  EXPECT_EQ(m.folder.Read("note1.pad"), bytes);
  // The grid pads names to 12 cells, and those blanks must not end up in the name of the saved
  // file.
  EXPECT_FALSE(m.folder.Exists("note1.pad   "));
  EXPECT_FALSE(m.folder.Exists("Memopad.pad"));
  m.GivenBack();
}

TEST(MemoPad, AFileOf201LinesOpensAndSavesBackUnchanged) {
  MemoRun m;
  std::string bytes;
  // 201 lines is the most that opens; the next test has one line more and is turned away.
  for (int n = 1; n <= 201; ++n) bytes += "memo line " + std::to_string(n) + "\r\n";
  m.folder.Write("long.pad", bytes);
  m.term.Key(Key::Enter).Key(Key::Enter).Key(Key::Esc).Key(Key::Enter).Key('x');
  ASSERT_TRUE(m.Memo());
  EXPECT_TRUE(m.term.Shown(" SAVED... long.pad"));
  EXPECT_EQ(m.folder.Read("long.pad"), bytes);
}

TEST(MemoPad, AFileTooLargeIsNotEdited) {
  MemoRun m;
  std::string bytes;
  for (int n = 1; n <= 202; ++n) bytes += "x\r\n";
  m.folder.Write("big.pad", bytes);
  m.term.Key(Key::Enter).Key(Key::Enter).Key('x');
  ASSERT_TRUE(m.Memo());
  EXPECT_TRUE(m.term.Shown("FILE TOO LARGE FOR MEMO-PAD"));
  EXPECT_EQ(m.term.effectsPlayed, std::vector<int>{1});
  EXPECT_FALSE(m.term.Shown(" ESC - Quit"));
  EXPECT_EQ(m.folder.Read("big.pad"), bytes);
  m.GivenBack();
}

TEST(MemoPad, EscAtTheNameSavesNothing) {
  MemoRun m;
  // The first Esc leaves the editor and the second abandons the save prompt. The 'x' answers the
  // closing wait, which comes even when nothing was saved.
  m.term.Key(Key::Enter).Type("a note").Key(Key::Esc).Key(Key::Esc).Key('x');
  ASSERT_TRUE(m.Memo());
  EXPECT_FALSE(m.folder.Exists("Memopad.pad"));
  EXPECT_FALSE(m.term.Shown("SAVED"));
  m.GivenBack();
}

TEST(MemoPad, ATypedNameIsTheNewMemoAndTheSaveName) {
  MemoRun m;
  // The name typed in the picker is offered again at the save prompt, so Enter alone accepts it.
  m.term.Type("todo.pad").Key(Key::Enter).Type("milk").Key(Key::Esc).Key(Key::Enter).Key('x');
  ASSERT_TRUE(m.Memo());
  EXPECT_EQ(m.folder.Read("todo.pad"), "milk\r\n");
}

TEST(MemoPad, ANameLongerThanTheFieldIsShownWholeAndSavedWhole) {
  MemoRun m;
  std::string name = "quarterly-stock-notes.pad";  // 25 characters, the field is 12
  m.term.Type(name).Key(Key::Enter).Type("x").Key(Key::Esc);
  // End moves to the far end of a name wider than the field. Enter there must still save all 25
  // characters, not just the part on view.
  m.term.Key(Key::End).Key(Key::Enter).Key('x');
  ASSERT_TRUE(m.Memo());
  EXPECT_TRUE(m.term.Shown(name));
  EXPECT_EQ(m.folder.Read(name), "x\r\n");
}

TEST(MemoPad, APickedNameTooLongForRow25IsEditedOnRow24) {
  MemoRun m;
  std::string name = "minutes-of-the-yearly-stock-count-with-the-auditors.pad";  // 55 characters
  m.folder.Write(name, "old\r\n");
  // In the memo, End stops one cell beyond the last character, so typing "new" after "old" leaves
  // a blank between them. In the file name field the next character would follow directly.
  m.term.Key(Key::Enter).Key(Key::Enter).Key(Key::End).Type("new").Key(Key::Esc);
  m.term.Key(Key::Enter).Key('x');
  ASSERT_TRUE(m.Memo());
  bool onRow24 = false;
  // The prompt has gone by the end of the run, so each kept screen is searched for the name at the
  // start of row 24, offset 23 * 81.
  for (const std::string& screen : m.term.screens)
    onRow24 = onRow24 || screen.compare(23 * 81, name.size(), name) == 0;
  EXPECT_TRUE(onRow24);
  EXPECT_EQ(m.folder.Read(name), "old new\r\n");
}

TEST(MemoPad, NamesOutsideTheDataFolderAreRefused) {
  MemoRun m;
  m.term.Type("../out.pad").Key(Key::Enter);
  m.term.Key('x');  // the notice, then the name asked again
  m.term.Key(Key::AltC).Type("in0.pad").Key(Key::Enter);
  m.term.Type("secret").Key(Key::Esc);
  m.term.Key(Key::AltC).Type("../out2.pad").Key(Key::Enter);  // refused at the save prompt
  m.term.Key(Key::AltC).Type("in.pad").Key(Key::Enter).Key('x');
  ASSERT_TRUE(m.Memo());
  EXPECT_TRUE(m.term.Shown("MEMOS STAY IN THIS FOLDER"));
  EXPECT_FALSE(std::filesystem::exists(m.folder.path().parent_path() / "out.pad"));
  EXPECT_FALSE(std::filesystem::exists(m.folder.path().parent_path() / "out2.pad"));
  EXPECT_EQ(m.folder.Read("in.pad"), "secret\r\n");
  EXPECT_FALSE(m.folder.Exists("in0.pad"));
}

// A name refused at the opening brings the name field back: the memo is then edited and saved
// under the name typed next, and Memopad.pad, which nobody named, keeps its text.
TEST(MemoPad, ARefusedNameAtTheOpeningAsksForTheNameAgain) {
  MemoRun m;
  m.folder.Write("Memopad.pad", "keep me\r\n");
  m.term.Key(Key::AltC).Type("nosuchdir/new.pad").Key(Key::Enter);
  m.term.Key('x');  // the notice
  m.term.Key(Key::AltC).Type("new.pad").Key(Key::Enter);
  m.term.Type("hello").Key(Key::Esc);
  m.term.Key(Key::Enter).Key('x');  // the save field starts with the name opened
  ASSERT_TRUE(m.Memo());
  EXPECT_TRUE(m.term.Shown("MEMOS STAY IN THIS FOLDER"));
  EXPECT_EQ(m.folder.Read("new.pad"), "hello\r\n");
  EXPECT_EQ(m.folder.Read("Memopad.pad"), "keep me\r\n");
  EXPECT_TRUE(m.term.Shown(" SAVED... new.pad"));
  m.GivenBack();
}

TEST(MemoPad, ANameWithAWildcardIsRefusedAtSave) {
  MemoRun m;
  m.term.Key(Key::Enter).Type("x").Key(Key::Esc);
  // The picker takes a question mark as part of a pattern, but a name to save under must be a
  // plain one. The prompt stays open after the refusal, and the text is not lost.
  m.term.Type("note?.pad").Key(Key::Enter);  // refused
  m.term.Key(Key::AltC).Type("note1.pad").Key(Key::Enter).Key('x');
  ASSERT_TRUE(m.Memo());
  EXPECT_TRUE(m.term.Shown("A MEMO NAME CANNOT HOLD"));
  EXPECT_FALSE(m.folder.Exists("note?.pad"));
  EXPECT_EQ(m.folder.Read("note1.pad"), "x\r\n");
}
}  // namespace

// A pad with no room left refuses a key with one error sound and no pause, and drops the rest
// of a paste with it, so that the Esc typed after a long paste is taken at once.
TEST(MemoPad, AFullPadRefusesAPasteOnceAndTakesTheNextEsc) {
  std::string bytes;
  for (int n = 1; n <= 201; ++n) {
    std::string line = " line " + std::to_string(n) + " ";
    bytes += line + std::string(60 - line.size(), 'w') + "\r\n";  // each its own paragraph
  }
  for (bool sound : {true, false}) {
    MemoRun m;
    m.term.keepScreens = false;
    SetSoundOn(m.con, sound);  // as QUILLON_SOUND=off leaves it
    m.folder.Write("full.pad", bytes);
    m.term.Key(Key::Enter).Key(Key::Enter);  // the pattern, then the one name in the grid
    // The paste: its first key is read by the editor, the other 99 999 have arrived by then.
    m.term.Key('x').Burst(std::string(99999, 'x'));
    m.term.Key(Key::Esc);               // typed after the paste
    m.term.Key(Key::Esc).Key('x');      // no save, then the press-any-key wait
    const double before = m.con.clock.virtualSeconds;
    ASSERT_TRUE(m.Memo()) << "sound " << sound;
    EXPECT_LT(m.con.clock.virtualSeconds - before, 0.5) << "sound " << sound;
    EXPECT_EQ(m.term.effectsPlayed, std::vector<int>{1}) << "sound " << sound;
    EXPECT_EQ(m.term.beeps, sound ? 1 : 0);
    EXPECT_EQ(m.folder.Read("full.pad"), bytes);
    EXPECT_TRUE(m.term.script.empty());
    m.GivenBack();
  }
}
