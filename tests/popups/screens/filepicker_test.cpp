/*
 * Drives PickFile, FileNameField and the wildcard matching from a scripted terminal and checks the
 * screen, the cursor and the result. Files and keys have to be in place first, because Pick and
 * Edit run the code in one call. The tests expect true when the queued input finishes the picker
 * or field, and false when it is left waiting, which is how a screen is inspected in mid-run. Grid
 * entries are named by their index in the list from MatchingFiles, not by an assumed sort order.
 */
#include "popups/screens/filepicker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/format.h"
#include "console/keys.h"
#include "popups/store/filematch.h"
#include "support/harness.h"

namespace {
// result is assigned when PickFile returns, so after a false Pick it still holds what it held
// before.
struct Picker : Harness {
  std::string result;
  bool Pick(const std::string& pattern = "*.pad") {
    return Run([&] { result = PickFile(con, pattern); });
  }
};

TEST(FileSpec, Wildcards) {
  EXPECT_TRUE(MatchesFileSpec("note.pad", "*.pad"));
  EXPECT_TRUE(MatchesFileSpec(".pad", "*.pad"));
  EXPECT_FALSE(MatchesFileSpec("note.pad.bak", "*.pad"));
  EXPECT_TRUE(MatchesFileSpec("note1.pad", "note?.pad"));
  EXPECT_FALSE(MatchesFileSpec("note12.pad", "note?.pad"));
  EXPECT_TRUE(MatchesFileSpec("abc", "a*b*c"));
  EXPECT_TRUE(MatchesFileSpec("aXbYbc", "a*b*c"));
  EXPECT_FALSE(MatchesFileSpec("Note.PAD", "*.pad"));
  EXPECT_TRUE(MatchesFileSpec("x", "*"));
  EXPECT_FALSE(MatchesFileSpec("x", ""));
}

TEST(FileSpec, OnlyPlainFilesOfTheDataFolder) {
  // MatchingFiles is given no folder: it looks in this one while the TempFolder is alive, so the
  // object has to outlive the calls.
  TempFolder folder;
  folder.Write("a.pad", "");
  folder.Write("b.txt", "");
  std::filesystem::create_directory(folder.path() / "dir.pad");
  folder.Write("sub/c.pad", "");
  EXPECT_EQ(MatchingFiles("*.pad"), std::vector<std::string>{"a.pad"});
  EXPECT_TRUE(MatchingFiles("sub/*.pad").empty());
  EXPECT_EQ(CountMatches("*.pad"), 1);
  EXPECT_EQ(CountMatches("none*"), 0);
  std::vector<std::string> table;
  ListMatches("*.pad", table);
  // Slot 0 is blank and the names count from 1, as in the picker's "File # 2" message; a.pad gets
  // 7 blanks to make 12 characters.
  EXPECT_EQ(table, (std::vector<std::string>{"", "a.pad       "}));
}

// With no key queued, the picker stops at its first wait and leaves this screen standing.
TEST(PickFile, TheSpecificationScreen) {
  Picker p;
  EXPECT_FALSE(p.Pick());
  // The field starts at column 65, over the prompt's closing ">".
  EXPECT_EQ(p.Row(25), "Now enter a file spec. <Type in a new filename for fresh screen.*.pad" +
                           std::string(11, ' '));
  EXPECT_EQ(p.Attr(25, 65), 112);
  EXPECT_EQ(p.Attr(25, 80), 112);
  EXPECT_EQ(CursorAt(p.con).row, 25);
  EXPECT_EQ(CursorAt(p.con).col, 65);
  EXPECT_TRUE(CursorShown(p.con));
  // The expanding box: its last frame, style 11, in light blue.
  EXPECT_EQ(p.Text(1, 6, 1), "\x0b");
  EXPECT_EQ(p.Attr(1, 6), 9);
  EXPECT_EQ(p.Text(2, 9, 1), "\x0a");
}

TEST(PickFile, NoMatchGivesBackTheSpecificationAsTyped) {
  Picker p;
  p.term.Key(Key::Enter);
  ASSERT_TRUE(p.Pick());
  EXPECT_EQ(p.result, "*.pad");
  Picker q;
  // Typing overwrites the pattern in place; new.pad is longer than *.pad, so nothing of the
  // pattern is left behind it.
  q.term.Type("new.pad").Key(Key::Enter);
  ASSERT_TRUE(q.Pick());
  EXPECT_EQ(q.result, "new.pad");
}

// A name that arrives in one burst (a paste, a fast typist), from its first key or after it,
// reaches the field whole; keys already taken before the picker was called do not.
TEST(PickFile, EveryKeyOfABurstReachesTheField) {
  for (bool firstAlone : {false, true}) {
    Picker p;
    if (firstAlone) p.term.Key('b').Burst("ig.pad");
    else p.term.Burst("big.pad");
    p.term.Burst("\r");
    ASSERT_TRUE(p.Pick()) << firstAlone;
    EXPECT_EQ(p.result, "big.pad") << firstAlone;
  }
  Picker q;
  // Were these two kept, the field would start with them and the result would be zznew.pad.
  PutKeyInBuffer(q.con, 'z');
  PutKeyInBuffer(q.con, 'z');
  q.term.Type("new.pad").Key(Key::Enter);
  ASSERT_TRUE(q.Pick());
  EXPECT_EQ(q.result, "new.pad");
}

TEST(PickFile, EscAtTheSpecificationAbandons) {
  Picker p;
  // A match is on hand, so an Esc taken for Enter would go on to the grid, run out of keys there
  // and make Pick false.
  p.folder.Write("a.pad", "");
  p.term.Key(Key::Esc);
  ASSERT_TRUE(p.Pick());
  EXPECT_EQ(p.result, "");
}

TEST(PickFile, ThreeFilesInTheGrid) {
  Picker p;
  for (const char* n : {"one.pad", "two.pad", "three.pad"}) p.folder.Write(n, "");
  p.folder.Write("other.txt", "");
  std::vector<std::string> order = MatchingFiles("*.pad");
  ASSERT_EQ(order.size(), 3u);
  p.term.Key(Key::Enter);  // the pattern as it stands
  EXPECT_FALSE(p.Pick());
  EXPECT_EQ(p.Text(7, 7, 15), "3 file(s) found");
  EXPECT_EQ(p.Text(9, 6, 3), "\xDA\xC4\xC4");
  EXPECT_EQ(p.Text(17, 77, 1), "\xD9");
  EXPECT_EQ(p.Attr(9, 6), 118);
  EXPECT_EQ(p.Text(19, 7, 11), "Filename : ");
  EXPECT_EQ(p.Text(24, 5, 49), "Use cursor keys to select file then press <ENTER>");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Text(10 + i, 8, 12), PadRight(order[i], 12));
  EXPECT_EQ(p.Attr(10, 8), kPickerHighlightAttr);
  EXPECT_EQ(p.Attr(11, 8), kPickerNameAttr);
  EXPECT_EQ(p.Text(19, 18, 12), PadRight(order[0], 12));

  Picker q;
  for (const char* n : {"one.pad", "two.pad", "three.pad"}) q.folder.Write(n, "");
  q.term.Key(Key::Enter).Key(Key::Down).Key(Key::Enter);
  ASSERT_TRUE(q.Pick());
  EXPECT_EQ(q.result, order[1]);  // the name itself, without the grid's blanks
  // Three blanks are compared after the name. The longest name, three.pad, has 9 characters, and 9
  // + 3 still fits the 12 that PadRight gives.
  EXPECT_EQ(q.Row(1).substr(0, 23 + order[1].size() + 3),
            "File # 2 was selected: " + PadRight(order[1], 12).substr(0, order[1].size() + 3));
}

TEST(PickFile, EscInTheGridStillGivesTheHighlightedName) {
  Picker p;
  for (const char* n : {"a.pad", "b.pad"}) p.folder.Write(n, "");
  std::vector<std::string> order = MatchingFiles("*.pad");
  p.term.Key(Key::Enter).Key(Key::Down).Key(Key::Esc);
  ASSERT_TRUE(p.Pick());
  EXPECT_EQ(p.result, order[1]);
  EXPECT_EQ(p.Row(1).substr(0, 18), "Escape was pressed");
}

TEST(PickFile, OtherKeysInTheGridAreReported) {
  // A key with a character code is reported by that code, 113 for q, and an extended key by its
  // scan code, 61 for F3. Either way the grid ends with the highlighted name as the result.
  struct Case {
    int key;
    std::string report;
  } cases[] = {{Key::Tab, "Control Key # 9 was pressed"},
               {Key::F3, "Keyboard Scan Code # 61 was pressed"},
               {'q', "Control Key # 113 was pressed"}};
  for (const Case& c : cases) {
    Picker p;
    p.folder.Write("a.pad", "");
    p.term.Key(Key::Enter).Key(c.key);
    ASSERT_TRUE(p.Pick());
    EXPECT_EQ(p.result, "a.pad");
    EXPECT_EQ(p.Row(1).substr(0, c.report.size()), c.report);
  }
}

TEST(PickFile, MoreFilesThanTheGridHolds) {
  Picker p;
  for (int i = 1; i <= 40; ++i) p.folder.Write("f" + std::to_string(i) + ".pad", "");
  std::vector<std::string> order = MatchingFiles("*.pad");
  p.term.Key(Key::Enter);
  // 35 steps lead from entry 1 to entry 36, one more than five columns of seven rows can show.
  for (int i = 0; i < 35; ++i) p.term.Key(Key::Down);
  EXPECT_FALSE(p.Pick());
  EXPECT_EQ(p.Text(7, 7, 16), "40 file(s) found");
  // Entry 36 is current: the grid has moved on by one column of seven.
  EXPECT_EQ(p.Text(10, 8, 12), PadRight(order[7], 12));
  // Index 7 heads the first column, so index 35 is (35 - 7) / 7 = 4 columns further on. Columns
  // stand 14 apart, which puts it at 8 + 4 * 14 = 64.
  EXPECT_EQ(p.Text(10, 64, 12), PadRight(order[35], 12));
  EXPECT_EQ(p.Attr(10, 64), kPickerHighlightAttr);
  EXPECT_EQ(p.Text(11, 64, 12), PadRight(order[36], 12));
  EXPECT_EQ(p.Text(14, 64, 12), PadRight(order[39], 12));
  EXPECT_EQ(p.Text(15, 64, 12), std::string(12, ' '));  // past the last of the forty

  Picker q;
  for (int i = 1; i <= 40; ++i) q.folder.Write("f" + std::to_string(i) + ".pad", "");
  q.term.Key(Key::Enter).Key(Key::Down).Key(Key::Down).Key(Key::Left).Key(Key::Enter);
  ASSERT_TRUE(q.Pick());
  EXPECT_EQ(q.result, order[0]);  // Left from entry 3 goes back to entry 1

  Picker r;
  for (int i = 1; i <= 40; ++i) r.folder.Write("f" + std::to_string(i) + ".pad", "");
  r.term.Key(Key::Enter);
  // Right moves by a column of seven: 1, 8, 15, 22, 29, 36, and the sixth stops at 40 instead of
  // 43. Up then gives entry 39, index 38.
  for (int i = 0; i < 6; ++i) r.term.Key(Key::Right);
  r.term.Key(Key::Up).Key(Key::Enter);
  ASSERT_TRUE(r.Pick());
  EXPECT_EQ(r.result, order[38]);  // Right stops at the last entry
}

TEST(PickFile, ALongNameIsShownWholeAfterFilename) {
  Picker p;
  p.folder.Write("a-rather-long-memo-name.pad", "");
  p.term.Key(Key::Enter);
  EXPECT_FALSE(p.Pick());
  EXPECT_EQ(p.Text(10, 8, 13), "a-rather-lon\xAF");
  EXPECT_EQ(p.Text(19, 18, 27), "a-rather-long-memo-name.pad");
}

// Runs FileNameField alone on row 5. The field edits text in place, and the size of text, blanks
// included, is the width of the field; exitKey tells what ended the edit, and length counts up to
// the last non-blank.
struct FieldRun : Harness {
  std::string text;
  int exitKey = 0, length = 0;
  bool Edit(const std::string& given, int col = 10) {
    text = given;
    return Run([&] { FileNameField(con, text, 5, col, NameFieldOptions{}, exitKey, length); });
  }
};

TEST(FileNameField, Keys) {
  // In the backspace case two Rights put the cursor on c, 8 removes the b before it and the rest
  // moves left: acd, length 3. A character that fills the last cell is itself the exit key, as Z
  // is.
  struct Case {
    const char* name;
    std::string given;
    std::vector<int> keys;
    std::string text;
    int exitKey, length;
  } cases[] = {
      {"overwrite", "abcd  ", {'X', 'Y', Key::Enter}, "XYcd  ", 13, 4},
      {"insert shifts right, the last falls off", "abcd  ", {Key::Ins, 'X', Key::Esc},
       "Xabcd ", 27, 5},
      {"backspace deletes left", "abcd  ", {Key::Right, Key::Right, 8, Key::Tab}, "acd   ", 9, 3},
      {"delete at the cursor", "abcd  ", {Key::Del, Key::Enter}, "bcd   ", 13, 3},
      {"Left at the first cell ends", "abc", {Key::Left}, "abc", Key::Left, 3},
      {"Right at the last cell ends", "abc", {Key::End, Key::Right}, "abc", Key::Right, 3},
      {"End goes after the last non-blank", "ab    ", {Key::End, 'c', Key::Enter}, "abc   ",
       13, 3},
      {"typing the last cell ends", "abc", {Key::End, 'Z'}, "abZ", 'Z', 3},
      {"Alt+C blanks", "abc ", {Key::AltC, 'x', Key::Enter}, "x   ", 13, 1},
      {"Alt+R puts back", "abc ", {'x', Key::AltR, Key::Enter}, "abc ", 13, 3},
      {"another extended key ends", "abc", {Key::F2}, "abc", Key::F2, 3},
      {"a click is Enter", "abc", {Key::MouseLeft}, "abc", 13, 3},
  };
  for (const Case& c : cases) {
    FieldRun f;
    for (int k : c.keys) {
      if (k == Key::MouseLeft) {
        f.term.Click(5, 10);
      } else {
        f.term.Key(k);
      }
    }
    ASSERT_TRUE(f.Edit(c.given)) << c.name;
    EXPECT_EQ(f.text, c.text) << c.name;
    EXPECT_EQ(f.exitKey, c.exitKey) << c.name;
    EXPECT_EQ(f.length, c.length) << c.name;
    EXPECT_EQ(f.Attr(5, 10), 7) << c.name;
    EXPECT_FALSE(CursorShown(f.con)) << c.name;
  }
}

TEST(FileNameField, TheOptionsChooseWhatIsTakenAndTheColourItIsLeftIn) {
  struct Case {
    const char* name;
    bool digitsOnly, capitals;
    std::string typed, text;
  } cases[] = {
      {"anything as typed", false, false, "a1E-x", "a1E-x "},
      {"digits, signs, point and exponent only", true, false, "a1E-x.e+", "1E-.e+"},
      {"letters as capitals", false, true, "ab1-z", "AB1-Z "},
  };
  for (const Case& c : cases) {
    FieldRun f;
    for (char ch : c.typed) f.term.Key(ch);
    // In the digits case a and x are dropped and the other six characters fill the six cells, so
    // the + already ends the field before this Enter is needed.
    f.term.Key(Key::Enter);
    f.text = std::string(6, ' ');
    NameFieldOptions options;
    options.digitsOnly = c.digitsOnly;
    options.capitals = c.capitals;
    options.afterAttr = kBrightWhiteOnBlack;
    ASSERT_TRUE(f.Run([&] {
      FileNameField(f.con, f.text, 5, 10, options, f.exitKey, f.length);
    })) << c.name;
    EXPECT_EQ(f.text, c.text) << c.name;
    EXPECT_EQ(f.Attr(5, 10), kBrightWhiteOnBlack) << c.name;
  }
}

TEST(FileNameField, AFieldWiderThanTheRowShowsThePartAtTheCursor) {
  FieldRun f;
  for (int i = 0; i < 20; ++i) f.term.Key('a' + i);
  EXPECT_FALSE(f.Edit(std::string(35, ' '), 65));
  // The 20 letters leave the cursor on cell 21 of 35. Columns 65 to 80 show 16 cells, so the view
  // is cells 6 to 21: f to t and one blank.
  EXPECT_EQ(f.Text(5, 65, 16), "fghijklmnopqrst ");
  EXPECT_EQ(CursorAt(f.con).col, 80);
  EXPECT_EQ(f.Text(6, 1, 5), std::string(5, '\0'));  // nothing spills onto the next row
}
}  // namespace
