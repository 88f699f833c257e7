#include "customers/screens/recordscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "console/format.h"
#include "console/keys.h"
#include "app/mainmenu.h"
#include "console/files.h"
#include "console/palette.h"
#include "customers/screens/dbscreens.h"
#include "customers/store/custdb.h"
#include "support/harness.h"

namespace {
// The record screen entered as the main menu's Create does: colour 7 on 0, a cleared screen,
// heading style -1, entry mode 0, the soft keys of the main menu.
struct RecordFixture {
  Harness h;
  ScriptedTerminal& term = h.term;
  Program& prog = h.prog;

  RecordFixture() {
    SetSoftKey(h.con, 2, ShortDateText(h.con.clock) + "\r");
    SetSoftKey(h.con, 9, "*\r");
    SetSoftKey(h.con, 3, "-");
    prog.settings.defaultTaxRate = "0.06";
    Prepare(RecordEntryMode::kNewRecord);
  }
  void Prepare(RecordEntryMode mode) {
    SetColour(h.con, kWhite, kBlack);
    ClearScreen(h.con);
    prog.screens.headingStyle = HeadingStyle::kRecordHeadings;
    prog.screens.entryMode = mode;
  }
  bool Run() {
    next = NextStep{};
    return h.Run([&] { next = RecordScreen(DeskOf(prog)); });
  }
  NextStep next;  // what the record screen handed over to
  // Writes a customer as the next record, as the record screen would.
  void AddCustomer(const std::string& name, const std::string& account) {
    CustomerRecord rec;
    Field(rec, 2) = account;
    Field(rec, 3) = name;
    prog.db.current = static_cast<int16_t>(prog.db.top + 1);
    prog.db.record = rec;
    ASSERT_TRUE(WriteRecord(prog.db));
  }
  int Played(int effect) const {
    const auto& e = h.term.effectsPlayed;
    return static_cast<int>(std::count(e.begin(), e.end(), effect));
  }
  std::string Stored(int record, int field) const {
    std::string bytes = h.folder.Read("record.dta");
    size_t at = static_cast<size_t>((record - 1) * kRecordBytes + FieldOffset(field));
    return at < bytes.size() ? bytes.substr(at, static_cast<size_t>(FieldWidth(field))) : "";
  }
  // Enter from the DATE row down to the row of field n.
  void ToField(int n) {
    for (int i = 1; i < n; ++i) term.Key(Key::Enter);
  }
};

std::string Padded(const std::string& s, int field) {
  return PadRight(s, static_cast<size_t>(FieldWidth(field)));
}
}  // namespace

TEST(RecScreenRecord, TheEntryScreenItsHeadingsMarkersAndTaxDefault) {
  RecordFixture f;
  ASSERT_FALSE(f.Run());  // waiting in the editor
  EXPECT_EQ(f.h.Text(1, 1, 23), "      rec # 1  / PRESS ");
  EXPECT_EQ(f.h.Attr(1, 1), MakeAttribute(7, 0));
  EXPECT_EQ(f.h.Text(1, 24, 9), " <Enter> ");
  EXPECT_EQ(f.h.Attr(1, 24), MakeAttribute(0, 7));
  EXPECT_EQ(f.h.Text(1, 33, 20), " after each line,   ");
  EXPECT_EQ(f.h.Attr(1, 33), MakeAttribute(15, 2));
  EXPECT_EQ(f.h.Attr(1, 52), MakeAttribute(15, 2));
  EXPECT_EQ(f.h.Text(1, 53, 7), " <Esc> ");
  EXPECT_EQ(f.h.Attr(1, 53), MakeAttribute(0, 7));
  EXPECT_EQ(f.h.Text(1, 60, 16), " when finished. ");
  EXPECT_EQ(f.h.Attr(1, 75), MakeAttribute(15, 2));
  for (int i = 1; i <= 20; ++i) {
    std::string label = FieldLabel(f.prog.settings, i);
    EXPECT_EQ(f.h.Text(i + 2, 6, 20), std::string(19 - label.size(), ' ') + label + " ") << i;
    EXPECT_EQ(f.h.Attr(i + 2, 6), MakeAttribute(0, 7));
    EXPECT_EQ(f.h.Attr(i + 2, 25), MakeAttribute(0, 7));
    EXPECT_EQ(f.h.Text(i + 2, 27 + FieldWidth(i), 1), "}") << i;
    EXPECT_EQ(f.h.Attr(i + 2, 27 + FieldWidth(i)), MakeAttribute(1, 0)) << i;
  }
  EXPECT_EQ(f.h.Text(22, 27, 6), "0.06  ");  // the default shows although the field is blank
  EXPECT_TRUE(CursorShown(f.h.con));
  EXPECT_EQ(CursorAt(f.h.con).row, 3);
  EXPECT_EQ(CursorAt(f.h.con).col, 27);

  RecordFixture mono;
  SetColourDisplay(mono.h.con, false);
  ASSERT_FALSE(mono.Run());
  EXPECT_EQ(mono.h.Attr(3, 35), MakeAttribute(7, 0));
}

TEST(RecScreenRecord, ANewRecordTypedWithF2IsWrittenAtItsOffsets) {
  RecordFixture f;
  f.term.Key(Key::F2).Type("40001\r").Type("smith, john\r").Type("Acme Tools\r")
      .Type("1 Main St\r").Type("Springfield, IL\r").Type("555-0100");
  f.term.Key(Key::Esc);
  ASSERT_FALSE(f.Run());  // at the confirmation: the record as it will be written
  EXPECT_EQ(f.h.Text(2, 33, 11), "RECORD # 1 ");
  EXPECT_EQ(f.h.Text(3, 27, 8), "12-20-26");
  EXPECT_EQ(f.h.Text(5, 27, 19), Padded("smith, john", 3));
  EXPECT_EQ(f.h.Text(22, 27, 6), "0.06  ");
  EXPECT_EQ(f.h.Text(23, 15, 50), " IS INFORMATION CORRECT? (Y/N) or <Esc> to Cancel ");
  EXPECT_EQ(f.h.Attr(23, 15), MakeAttribute(15, 4));
  EXPECT_FALSE(f.h.folder.Exists("record.dta"));
  EXPECT_TRUE(f.prog.screens.skipAccountCheck);

  RecordFixture g;
  g.term.Key(Key::F2).Type("40001\r").Type("smith, john\r").Type("Acme Tools\r")
      .Type("1 Main St\r").Type("Springfield, IL\r").Type("555-0100");
  g.term.Key(Key::Esc).Type("y").Type("2");
  ASSERT_TRUE(g.Run());
  std::string bytes = g.h.folder.Read("record.dta");
  ASSERT_EQ(bytes.size(), 768u);
  EXPECT_EQ(bytes.substr(0, 8), "12-20-26");
  EXPECT_EQ(bytes.substr(8, 11), "40001      ");
  EXPECT_EQ(bytes.substr(19, 19), Padded("smith, john", 3));
  EXPECT_EQ(bytes.substr(38, 30), Padded("Acme Tools", 4));
  EXPECT_EQ(bytes.substr(68, 30), Padded("1 Main St", 5));
  EXPECT_EQ(bytes.substr(98, 27), Padded("Springfield, IL", 6));
  EXPECT_EQ(bytes.substr(125, 25), Padded("555-0100", 7));
  EXPECT_EQ(bytes.substr(150, 460), std::string(460, ' '));
  EXPECT_EQ(bytes.substr(610, 6), "0.06  ");
  EXPECT_EQ(bytes.substr(616), std::string(152, ' '));
  EXPECT_EQ(g.h.folder.Read("toprec.dta"), "\"1\"\"0\"\r\n");
  EXPECT_EQ(g.prog.db.index[1].record, 1);
  EXPECT_EQ(g.prog.db.index[1].account, 40001.0f);
  EXPECT_EQ(g.prog.screens.entryMode, RecordEntryMode::kNewRecord);
  EXPECT_EQ(g.next.kind, NextStep::kNone);
}

TEST(RecScreenRecord, NoAtTheConfirmationKeepsTheValuesAndDoesNotTestTheAccountAgain) {
  RecordFixture f;
  f.term.Type("\r31999\r").Type("\rdoe\r").Key(Key::Esc).Type("n");
  ASSERT_FALSE(f.Run());  // editing again, on the same screen
  EXPECT_EQ(f.Played(3), 1);
  EXPECT_EQ(f.h.Text(4, 27, 11), "31999      ");
  EXPECT_EQ(f.h.Text(5, 27, 3), "doe");
  EXPECT_EQ(f.h.Text(1, 1, 13), "      rec # 1");
  EXPECT_EQ(f.prog.screens.entryMode, RecordEntryMode::kNewRecord);

  RecordFixture g;
  g.term.Type("\r31999\r").Type("\rdoe\r").Key(Key::Esc).Type("n");
  g.term.Key(Key::Down).Key(Key::Down).Type("e").Key(Key::Esc).Type("Y").Type("1");
  ASSERT_TRUE(g.Run());
  EXPECT_EQ(g.Played(3), 1);  // the low number warned once and was still saved
  EXPECT_EQ(g.Stored(1, 2), "31999      ");
  EXPECT_EQ(g.Stored(1, 3), Padded("eoe", 3));
  EXPECT_EQ(g.h.folder.Read("toprec.dta"), "\"1\"\"0\"\r\n");
}

TEST(RecScreenRecord, EscAtTheConfirmationWritesNothing) {
  for (bool existing : {false, true}) {
    RecordFixture f;
    if (existing) {
      f.AddCustomer("BROWN", "40000");
      f.Prepare(RecordEntryMode::kNewRecord);
    }
    std::string record = f.h.folder.Read("record.dta"), top = f.h.folder.Read("toprec.dta");
    f.term.Type("\r50000\rnew customer").Key(Key::Esc).Key(Key::Esc);
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.h.folder.Exists("record.dta"), existing);
    EXPECT_EQ(f.h.folder.Exists("toprec.dta"), existing);
    EXPECT_EQ(f.h.folder.Read("record.dta"), record);
    EXPECT_EQ(f.h.folder.Read("toprec.dta"), top);
    EXPECT_EQ(f.h.Text(12, 29, 20), " Function Cancelled ");
    EXPECT_EQ(f.h.Attr(12, 29), MakeAttribute(0, 7));
    EXPECT_EQ(f.h.Text(1, 2, 1), "\xDA");  // the standard frame
    EXPECT_EQ(f.prog.db.current, 0);
    EXPECT_EQ(f.prog.db.top, existing ? 1 : 0);
    EXPECT_EQ(f.prog.screens.entryMode, RecordEntryMode::kNewRecord);
    EXPECT_EQ(f.Played(1), 2);  // the editor's Esc and the cancel
  }
  RecordFixture quiet;
  quiet.prog.settings.menuSound = false;
  quiet.term.Key(Key::Esc).Key(Key::Esc);
  ASSERT_TRUE(quiet.Run());
  EXPECT_EQ(quiet.Played(1), 0);
}

TEST(RecScreenRecord, ABlankTaxRateStoresTheDefaultAndATypedRateIsKept) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  for (Case k : {Case{"", "0.06  "}, Case{"0.0825", "0.0825"}, Case{"0", "0     "}}) {
    RecordFixture f;
    f.ToField(20);
    f.term.Type(k.typed).Key(Key::Esc).Type("Y").Key(Key::Esc);
    ASSERT_TRUE(f.Run()) << k.typed;
    EXPECT_EQ(f.Stored(1, 20), k.stored) << k.typed;
  }
}

TEST(RecScreenRecord, SelectOptionShowsItsChoicesAndTakesNoOtherKey) {
  RecordFixture f;
  f.term.Type("\r40001\rjones").Key(Key::Esc).Type("Y").Type("x").Key(Key::F9).Key(Key::Enter);
  ASSERT_FALSE(f.Run());
  EXPECT_EQ(f.h.Text(12, 32, 16), " Select Option: ");
  EXPECT_EQ(f.h.Attr(12, 32), MakeAttribute(15, 1));
  EXPECT_EQ(f.h.Text(14, 29, 24), " <F3> Write New Invoice ");
  EXPECT_EQ(f.h.Text(15, 29, 24), " <Esc> Go to Main Menu  ");
  EXPECT_TRUE(f.next.kind == NextStep::kNone);  // "x", F9 and Enter were not taken
  // The confirmed record is on disk already, counters and all: a run that ends here (the
  // terminal closed at the option screen) keeps it.
  EXPECT_EQ(f.Stored(1, 3), Padded("jones", 3));
  EXPECT_EQ(f.h.folder.Read("toprec.dta"), "\"1\"\"0\"\r\n");
}

TEST(RecScreenRecord, SelectOptionEndsOnOneTwoEscAndMinusWithTheRecordWritten) {
  struct Case {
    int key;
    bool invoice;
  };
  for (Case k : {Case{'1', false}, Case{'2', false}, Case{Key::Esc, false}, Case{'-', true},
                 Case{Key::F3, true}}) {
    RecordFixture f;
    f.term.Type("\r40001\rjones").Key(Key::Esc).Type("Y").Type("x").Key(k.key);
    ASSERT_TRUE(f.Run()) << k.key;
    EXPECT_EQ(f.Stored(1, 3), Padded("jones", 3)) << k.key;
    EXPECT_EQ(f.next.kind, k.invoice ? NextStep::kNewInvoice : NextStep::kNone) << k.key;
    EXPECT_EQ(f.prog.screens.entryMode, RecordEntryMode::kNewRecord);
    EXPECT_EQ(f.prog.db.current, 1);
    EXPECT_EQ(f.h.folder.Read("record.dta").size(), 768u);  // written once, at the "Y"
  }
}

TEST(RecScreenRecord, EditingARecordWhoseAccountIsIndexedIsNoDuplicate) {
  RecordFixture f;
  f.AddCustomer("BROWN", "40000");
  f.AddCustomer("GREEN", "40010");
  f.prog.db.current = 1;
  ReadRecord(f.prog.db);
  f.Prepare(RecordEntryMode::kEditRecord);
  RecordDisplay(DeskOf(f.prog));  // as the look-up shows it before the edit
  f.term.Key(Key::Down).Key(Key::Down).Key(Key::Down).Type("K").Key(Key::Esc).Type("Y").Type("1");
  ASSERT_TRUE(f.Run());
  EXPECT_EQ(f.Stored(1, 2), "40000      ");
  EXPECT_EQ(f.Stored(1, 4), Padded("K", 4));
  EXPECT_EQ(f.Stored(2, 3), Padded("GREEN", 3));
  EXPECT_EQ(f.prog.db.top, 2);
  EXPECT_EQ(f.h.folder.Read("record.dta").size(), 2u * 768u);
  EXPECT_EQ(f.prog.db.index[1].key[1], 'K');
}

TEST(RecScreenRecord, ADuplicateAccountWritesNothingAndHandsOverToTheLookUp) {
  RecordFixture f;
  f.AddCustomer("BROWN", "40000");
  f.Prepare(RecordEntryMode::kNewRecord);
  std::string before = f.h.folder.Read("record.dta");
  f.term.Type("\r 40000\r").Type("k");  // "k" answers the press-any-key wait
  ASSERT_TRUE(f.Run());
  EXPECT_EQ(f.next.kind, NextStep::kLookUpAccount);
  EXPECT_EQ(f.next.account, "40000");
  EXPECT_EQ(f.h.folder.Read("record.dta"), before);
  EXPECT_EQ(f.h.folder.Read("toprec.dta"), "\"1\"\"0\"\r\n");
  EXPECT_EQ(f.prog.screens.entryMode, RecordEntryMode::kNewRecord);
  // The app layer carries the hand-over out: the look-up display of the record that has it.
  f.term.Key(Key::Esc);
  ASSERT_TRUE(f.h.Run([&] { FollowStep(f.prog, f.next); }));
  EXPECT_EQ(f.prog.screens.pendingAccount, "40000");
  EXPECT_EQ(f.prog.screens.lastLookedUp, 1);
  EXPECT_EQ(f.prog.pendingStep.kind, NextStep::kNone);
}

TEST(RecScreenRecord, AFullDataBaseReturnsAtOnce) {
  RecordFixture f;
  SizeCustomerTables(f.prog.db, 1);
  f.AddCustomer("BROWN", "40000");
  f.Prepare(RecordEntryMode::kNewRecord);
  f.term.Type("k");  // the records-full notice
  ASSERT_TRUE(f.Run());
  EXPECT_EQ(f.prog.db.current, 0);
  EXPECT_EQ(f.prog.screens.entryMode, RecordEntryMode::kNewRecord);
  EXPECT_EQ(f.h.folder.Read("record.dta").size(), 768u);
}

TEST(RecScreenGate, TheRightCodeContinuesAndTheCodeIsNeverShown) {
  struct Case {
    const char* typed;
    bool match;
  };
  for (Case k : {Case{"736", true}, Case{"737", false}, Case{"", false}}) {
    {
      RecordFixture stop;  // stopped before Enter: the typed code is nowhere on the screen
      stop.term.Type(k.typed);
      ASSERT_FALSE(stop.h.Run([&] { SecurityCodeGate(DeskOf(stop.prog)); }));
      EXPECT_EQ(stop.h.Text(12, 22, 28), "Please Enter Security Code. ");
      std::string screen = stop.h.Screen();
      EXPECT_EQ(screen.find_first_of("0123456789"), std::string::npos) << k.typed;
    }

    RecordFixture f;
    f.term.Type(k.typed).Key(Key::Enter);
    bool result = !k.match;
    ASSERT_TRUE(f.h.Run([&] { result = SecurityCodeGate(DeskOf(f.prog)); }));
    EXPECT_EQ(result, k.match) << k.typed;
    EXPECT_EQ(PrintAttribute(f.h.con), MakeAttribute(7, 0));
    if (!k.match) {
      EXPECT_EQ(f.h.Row(12), std::string(80, ' '));
    }
  }
}

// The record is written, but toprec.dta cannot be (a folder in its place): the failure shows
// on the screen, and the record, the top record number and the index entry stand, so the
// counters saved at Exit are right and nothing typed is lost.
TEST(RecScreenRecord, CountersThatCannotBeWrittenAfterTheRecordAreReported) {
  RecordFixture f;
  f.AddCustomer("BROWN", "40000");
  f.Prepare(RecordEntryMode::kNewRecord);
  // "Y" writes the record and then the counters, whose failure waits for "k"; Esc at the
  // option screen.
  f.term.Type("\r40001\rjones").Key(Key::Esc).Type("Y").Type("k").Key(Key::Esc);
  std::filesystem::remove(f.h.folder.path() / "toprec.dta");
  std::filesystem::create_directory(f.h.folder.path() / "toprec.dta");
  f.term.keepScreens = true;
  bool returned = f.Run();
  ASSERT_TRUE(returned);
  EXPECT_TRUE(f.term.Shown(" Error - the record counters could not be saved. "));
  EXPECT_TRUE(f.term.Shown(" toprec.dta: Is a directory "));
  EXPECT_EQ(f.Played(1), 3);  // the end of the form, the error, then the option key
  EXPECT_TRUE(f.term.script.empty());
  EXPECT_EQ(f.Stored(2, 3), Padded("jones", 3));
  EXPECT_TRUE(std::filesystem::is_directory(f.h.folder.path() / "toprec.dta"));
  EXPECT_EQ(f.prog.db.top, 2);
  EXPECT_EQ(f.prog.db.index[2].account, 40001.0f);
  std::filesystem::remove(f.h.folder.path() / "toprec.dta");
  ASSERT_TRUE(f.h.Run([&] { SaveCustomerBase(f.h.con, f.prog.db); }));
  EXPECT_EQ(f.h.folder.Read("toprec.dta"), "\"2\"\"0\"\r\n");
}
