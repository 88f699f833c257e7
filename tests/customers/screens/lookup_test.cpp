/*
 * Drives the customer look-up through a scripted terminal and checks the screen cells, the program
 * state and the bytes left in the data files. Records go in through the real database calls, keys
 * and clicks are queued next, and then the look-up runs until it returns or the script runs dry. A
 * true result therefore means control came back to the caller, and a false one that the look-up
 * was still waiting for input. Queue the input before the run. Database, settings and search state
 * carry over between runs on one harness, while the recorded screens start afresh.
 */
#include "customers/screens/lookup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/mainmenu.h"
#include "console/format.h"
#include "console/keys.h"
#include "customers/store/custdb.h"
#include "support/fake_modem.h"
#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
// The members are not in record order: Add puts account, name, company and phone into fields 2, 3,
// 4 and 7, so an initialiser here starts with the name although the account comes first in the
// record.
struct Customer {
  std::string name, company, account, phone;
};

struct LookUpHarness : Harness {
  ScriptedTerminal& rec = term;

  // Shown and Saw search the recorded screens, so recording is switched on before anything runs.
  // The edit and delete tests type the code 4321, and 0.07 is the rate expected for a blank TAX
  // RATE and for a type 2 clone.
  LookUpHarness() {
    rec.keepScreens = true;
    prog.settings.securityCode = "4321";
    prog.settings.defaultTaxRate = "0.07";
  }

  // Appends each customer at top + 1, so on a new harness the first becomes record 1, and relies
  // on WriteRecord raising top before the next pass. It returns void because ASSERT_TRUE needs
  // that. A failed write ends this function but not the calling test.
  void Add(const std::vector<Customer>& customers) {
    for (const Customer& cu : customers) {
      CustomerRecord r = BlankRecord();
      Field(r, 1) = "01-15-93";
      Field(r, 2) = cu.account;
      Field(r, 3) = cu.name;
      Field(r, 4) = cu.company;
      Field(r, 7) = cu.phone;
      prog.db.current = static_cast<int16_t>(prog.db.top + 1);
      prog.db.record = r;
      ASSERT_TRUE(WriteRecord(prog.db));
    }
    // Leaves no record current, so a test that later finds a number in current knows that the
    // look-up set it.
    prog.db.current = 0;
  }

  // Clears the recorded screens and the hand-over first, so that Shown, Saw and next speak of this
  // run alone. The sound list is not cleared, which is why tests look at its last element.
  bool Go(int readMode) {
    rec.screens.clear();
    next = NextStep{};
    return Run([&] { next = LookUp(DeskOf(prog), readMode); });
  }
  NextStep next;  // what the look-up handed over to

  // The record numbers the look-up display showed, in order. The same record shown again
  // with nothing flushed in between counts once.
  std::vector<int> Shown() const {
    // A recorded screen holds 80 cells and one separator per row, so row 2 starts at offset 81. A
    // screen counts as the record display when it has the scan bar and "RECORD #" from column 33;
    // the number follows at offset 40, where atoi skips the blank and stops after the digits.
    std::vector<int> out;
    bool showing = false;
    for (const std::string& f : rec.screens) {
      std::string row2 = f.substr(81, 80);
      bool display = f.find(" Scan down <<<< / up >>>> / Invoice <F10> ") != std::string::npos &&
                     row2.compare(32, 8, "RECORD #") == 0;
      int n = std::atoi(row2.substr(40, 8).c_str());
      // A number is added when the display has just come up or the number has changed. Screens 3,
      // 3, 2 give {3, 2}, whereas 3, then a prompt, then 3 again give {3, 3}.
      if (display && (!showing || out.empty() || out.back() != n)) out.push_back(n);
      showing = display;
    }
    return out;
  }

  // The cells from (row, col) on, as many as the text has characters.
  std::string At(int row, int col, const std::string& text) const {
    return Text(row, col, static_cast<int>(text.size()));
  }

  // Finds text that was overwritten later, which Text cannot, since that reads the cells as they
  // stand at the end. The separator between rows means a text running over a row end is not found.
  bool Saw(const std::string& text) const {
    for (const std::string& f : rec.screens)
      if (f.find(text) != std::string::npos) return true;
    return false;
  }

  // Record numbers start at 1 and records are 768 bytes long, so record 4 begins at byte 2304.
  std::string RecordBytes(int n) const {
    return folder.Read("record.dta").substr(static_cast<size_t>(n - 1) * 768, 768);
  }
};

// The data makes "SM" match record 1 by name, 2 by company and 5 by name, while record 3 has SM
// only inside ASMITH and must stay out. The account numbers lie far above the top record number 5,
// so a typed number cannot mean both a record and an account.
const std::vector<Customer> kFive = {
    {"SMITH, JOHN", "ACME TOOLS", "32001", "555-1001"},
    {"JONES, MARY", "SMALLTOWN FEED", "32002", "555-1002"},
    {"SANDS, ROY", "ASMITH CO", "32003", "555-1003"},
    {"BROWN, AL", "", "32004", "555-1004"},
    {"SMYTHE, ANN", "", "32005", "555-1005"},
};
}  // namespace

// ---- The prompt ---------------------------------------------------------------------------

TEST(LookUpPrompt, ReadModesOneAndTwo) {
  struct Case {
    int mode;
    const char* line;
    int width;
  };
  // The script ends without Enter, so the prompt is still up when the cells are read. The cell
  // just past the width is checked as well, which catches a field drawn too wide.
  for (const Case& cs : {Case{1, " Enter customer or company name.", 8},
                         Case{2, "  Enter record # or account #.", 11}}) {
    LookUpHarness h;
    h.rec.Type("abc");
    EXPECT_FALSE(h.Go(cs.mode));
    EXPECT_EQ(h.Text(12, 31, 18), " Read Record Mode ");
    EXPECT_EQ(h.Attr(12, 31), MakeAttribute(0, 7));
    EXPECT_EQ(h.Text(14, 24, 32).substr(0, std::string(cs.line).size()), cs.line);
    EXPECT_EQ(h.Text(16, 23, 5), "-->  ");
    // The field is width cells in white on blue, its letters upper-cased.
    EXPECT_EQ(h.Text(16, 28, cs.width), PadRight("ABC", static_cast<size_t>(cs.width)));
    EXPECT_EQ(h.Attr(16, 28), 23);
    EXPECT_EQ(h.Attr(16, 28 + cs.width - 1), 23);
    EXPECT_NE(h.Attr(16, 28 + cs.width), 23);
    // The Esc hint is up while the prompt is read.
    ASSERT_TRUE(h.Saw(" Press <Esc> key for Menu "));
  }
}

// The first run stops inside the prompt to catch the hint while it is up. The second leaves with
// Esc and finds the cells blank and no longer blinking.
TEST(LookUpPrompt, EscHintIsBlinkingGreenAndErasedAfterEntry) {
  LookUpHarness h;
  h.Add(kFive);
  h.rec.Type("xx");
  EXPECT_FALSE(h.Go(1));
  EXPECT_EQ(h.Text(23, 27, 26), " Press <Esc> key for Menu ");
  EXPECT_EQ(h.Attr(23, 28), MakeAttribute(18, 0));

  h.rec.Type("xx").Key(Key::Esc);
  EXPECT_TRUE(h.Go(1));  // Esc at the prompt: back to the menu
  EXPECT_EQ(h.Text(23, 28, 25), std::string(25, ' '));
  EXPECT_EQ(h.Attr(23, 28), MakeAttribute(10, 0));
}

// Mode 3 asks for nothing, so no keys are queued. With no last record the message waits for a key;
// with lastLookedUp at 2 that record comes up directly. Both runs end waiting, hence false twice.
TEST(LookUpPrompt, ReadModeThreeShowsTheLastRecordOrSaysNoneIsActive) {
  LookUpHarness h;
  h.Add(kFive);
  EXPECT_FALSE(h.Go(3));
  EXPECT_EQ(h.Text(14, 24, 32), " No Record is currently active. ");
  EXPECT_EQ(h.At(25, 48, " Press Any Key To Continue... "), " Press Any Key To Continue... ");
  ASSERT_FALSE(h.term.effectsPlayed.empty());
  EXPECT_EQ(h.term.effectsPlayed.back(), 2);

  h.prog.screens.lastLookedUp = 2;
  EXPECT_FALSE(h.Go(3));
  EXPECT_EQ(h.Shown(), std::vector<int>{2});
  EXPECT_EQ(h.Text(5, 27, 11), "JONES, MARY");
  EXPECT_EQ(h.Text(1, 25, 30), std::string(30, ' '));  // no Enter hint: no index search
}

// ---- Interpreting the text and the index search -------------------------------------------

TEST(LookUpSearch, NameFindsHighestRecordFirstThenLowerOnesThenNotInFile) {
  // The first two Enters step from record 5 to 2 and then to 1. The third finds nothing more,
  // which brings the message and a fresh prompt, where the script ends.
  LookUpHarness h;
  h.Add(kFive);
  h.rec.Type("sm\r").Key(Key::Enter).Key(Key::Enter).Key(Key::Enter);
  EXPECT_FALSE(h.Go(1));
  // NAME or COMPANY NAME beginning with SM: 5, 2, 1; SANDS / ASMITH CO and BROWN are not.
  EXPECT_EQ(h.Shown(), (std::vector<int>{5, 2, 1}));
  EXPECT_TRUE(h.Saw(" NOT IN FILE "));
  EXPECT_TRUE(h.Saw(" Searching for SM "));
  // After " NOT IN FILE " the prompt comes again, with the text emptied.
  EXPECT_EQ(h.Text(12, 31, 18), " Read Record Mode ");
  EXPECT_EQ(h.prog.screens.searchText, "");
  EXPECT_EQ(h.prog.db.current, 0);
  EXPECT_EQ(h.term.effectsPlayed.back(), 1);
}

// The run stops while a match is on show, so text and position must survive for the next Enter.
// The position is one in the index; it equals the record number here because the records were
// added in order.
TEST(LookUpSearch, ScanPositionStaysAtTheMatch) {
  LookUpHarness h;
  h.Add(kFive);
  h.rec.Type("sm\r").Key(Key::Enter);
  EXPECT_FALSE(h.Go(1));
  EXPECT_EQ(h.prog.db.current, 2);
  EXPECT_EQ(h.prog.screens.scanPosition, 2);
  EXPECT_EQ(h.prog.screens.searchText, "SM");
}

// The number 3 is not above the top record 5, so it selects the record directly, with no search
// message and no Enter hint. Field n stands on row n + 2, so the two marks of a vacant record, in
// fields 2 and 3, appear on rows 4 and 5.
TEST(LookUpSearch, RecordNumbersWithinTopShowThatRecordEvenWhenVacant) {
  LookUpHarness h;
  h.Add(kFive);
  h.prog.db.current = 3;
  ASSERT_TRUE(DeleteRecord(h.prog.db));
  for (int mode : {1, 2}) {  // a number typed in the name look-up is a record number too
    h.rec.Type("3\r");
    EXPECT_FALSE(h.Go(mode));
    EXPECT_EQ(h.Shown(), std::vector<int>{3}) << mode;
    EXPECT_EQ(h.Text(4, 27, 2), "~ ");
    EXPECT_EQ(h.Text(5, 27, 2), "~ ");
    EXPECT_EQ(h.Text(1, 25, 30), std::string(30, ' '));
    EXPECT_FALSE(h.Saw(" Searching for "));
  }
}

// With three records the top is 3, so 7 cannot be a record number and is looked for among the
// accounts, where record 2 has it. 9 is above the top too but matches no account.
TEST(LookUpSearch, NumberAboveTopIsAnAccountNumber) {
  LookUpHarness h;
  h.Add({{"ADAMS", "", "32001", ""}, {"BAKER", "", "7", ""}, {"CLARK", "", "32003", ""}});
  h.rec.Type("7\r");
  EXPECT_FALSE(h.Go(2));
  EXPECT_EQ(h.Shown(), std::vector<int>{2});  // found by its account number 7
  EXPECT_EQ(h.Text(1, 25, 30), " PRESS <Enter> for next match ");
  EXPECT_EQ(h.Attr(1, 25), MakeAttribute(26, 0));

  h.rec.Type("9\r");
  EXPECT_FALSE(h.Go(2));
  EXPECT_TRUE(h.Shown().empty());
  EXPECT_TRUE(h.Saw(" NOT IN FILE "));
}

// The leading zero decides before the text is read as a number: "05" would otherwise be record 5,
// which exists in this file.
TEST(LookUpSearch, TextBeginningWithZeroGoesBackToTheMenu) {
  for (const char* text : {"0", "05", "0SMITH"}) {
    LookUpHarness h;
    h.Add(kFive);
    h.rec.Type(std::string(text) + "\r");
    EXPECT_TRUE(h.Go(2)) << text;
    EXPECT_TRUE(h.Shown().empty()) << text;
    EXPECT_FALSE(h.Saw(" NOT IN FILE ")) << text;
  }
}

TEST(LookUpSearch, AccountNumberIsFoundFromTheIndexAlone) {
  for (int mode : {1, 2}) {
    LookUpHarness h;
    h.Add(kFive);
    // The index says record 2 has account 45000; record.dta says 32002. Only a search that
    // compares the index's account numbers finds it.
    int pos = FindIndexPosition(h.prog.db, 2);
    ASSERT_GT(pos, 0);
    // Changes the index in memory and leaves the file alone. The display still reads the record
    // itself, so row 4 shows 32002 for a record found under 45000.
    h.prog.db.index[static_cast<size_t>(pos)].account = 45000.0f;
    h.rec.Type("45000\r");
    EXPECT_FALSE(h.Go(mode));
    EXPECT_EQ(h.Shown(), std::vector<int>{2}) << mode;
    EXPECT_EQ(h.Text(4, 27, 5), "32002");
    EXPECT_EQ(h.prog.screens.scanPosition, pos);
  }
}

// A float has 24 bits of precision, so 16777217, which is 2 to the 24th plus 1, rounds to 16777216
// and equals the number typed. BAKER's empty account must not match.
TEST(LookUpSearch, AccountComparedInSinglePrecision) {
  LookUpHarness h;
  h.Add({{"ADAMS", "", "16777217", ""}, {"BAKER", "", "", ""}});
  // 16 777 217 is held in the index as 16 777 216.
  h.rec.Type("16777216\r");
  EXPECT_FALSE(h.Go(2));
  EXPECT_EQ(h.Shown(), std::vector<int>{1});
}

// With five records, Right from 5 would lead to 6 and Left from 1 to 0. Neither is shown, so the
// display count stays at one and the look-up goes back to its own prompt.
TEST(LookUpSearch, ScanningPastTheEndsEndsInNotInFile) {
  struct Case {
    const char* start;
    int key;
  };
  for (const Case& cs : {Case{"5\r", Key::Right}, Case{"1\r", Key::Left}}) {
    LookUpHarness h;
    h.Add(kFive);
    h.rec.Type(cs.start).Key(cs.key);
    EXPECT_FALSE(h.Go(2)) << cs.start;  // ends at the prompt, not at the menu
    EXPECT_EQ(h.Shown().size(), 1u) << cs.start;
    EXPECT_TRUE(h.Saw(" NOT IN FILE ")) << cs.start;
    EXPECT_EQ(h.Text(12, 31, 18), " Read Record Mode ");
  }
}

TEST(LookUpSearch, NegativeNumberShowsNoRecordZero) {
  LookUpHarness h;
  h.Add(kFive);
  h.rec.Type("-3\r");
  EXPECT_FALSE(h.Go(2));
  EXPECT_TRUE(h.Shown().empty());
  EXPECT_TRUE(h.Saw(" NOT IN FILE "));
}

TEST(LookUpSearch, DuplicateHandOverShowsTheRecordWithoutAPrompt) {
  LookUpHarness h;
  h.Add(kFive);
  // 32004 is within the record capacity, yet it is the account number handed over.
  EXPECT_FALSE(h.Run([&] { (void)LookUpDuplicate(DeskOf(h.prog), "32004"); }));
  EXPECT_EQ(h.Shown(), std::vector<int>{4});
  EXPECT_FALSE(h.Saw(" Read Record Mode "));
  EXPECT_EQ(h.prog.screens.pendingAccount, "32004");
}

// Enter must go on searching for the account handed over, so the matches come highest first, 3 and
// then 1. The flag is set by hand below so that the menu pass has something to reset.
TEST(LookUpSearch, HandedOverAccountStaysInForceUntilTheMenu) {
  LookUpHarness h;
  h.Add({{"ADAMS", "", "40000", ""}, {"BAKER", "", "", ""}, {"CLARK", "", "40000", ""}});
  h.rec.Key(Key::Enter);
  EXPECT_FALSE(h.Run([&] { (void)LookUpDuplicate(DeskOf(h.prog), "40000"); }));
  EXPECT_EQ(h.Shown(), (std::vector<int>{3, 1}));

  // The main menu forgets it, and the record screen's account check is armed again.
  h.prog.screens.skipAccountCheck = true;
  h.rec.Key(Key::Esc);
  EXPECT_TRUE(h.Run([&] { MainMenuPass(h.prog); }));
  EXPECT_EQ(h.prog.screens.pendingAccount, "");
  EXPECT_FALSE(h.prog.screens.skipAccountCheck);
}

// ---- The display --------------------------------------------------------------------------

TEST(LookUpDisplayLayout, RecordHeadingsBarsAndInvoiceSummaries) {
  // A summary slot takes four fields: number, date, amount and amount due. Slot A starts at field
  // 21 and slot D at 21 + 3 * 4 = 33; on screen a slot takes three rows, so D starts at row 4 + 3
  // * 3 = 13. Filling only A and part of D shows that gaps stay blank and do not move later slots
  // up.
  LookUpHarness h;
  h.Add(kFive);
  h.prog.db.current = 2;
  ReadRecord(h.prog.db);
  Field(h.prog.db.record, 21) = "100001";
  Field(h.prog.db.record, 22) = "01-02-93";
  Field(h.prog.db.record, 23) = "125.50";
  Field(h.prog.db.record, 24) = "25.5";
  Field(h.prog.db.record, 33) = "100417";
  Field(h.prog.db.record, 36) = "9999.99";
  ASSERT_TRUE(WriteRecord(h.prog.db));
  // A text search, matching the company SMALLTOWN FEED, is used because the Enter hint checked
  // below does not appear for a record chosen by number.
  h.rec.Type("smal\r");
  EXPECT_FALSE(h.Go(1));
  ASSERT_EQ(h.Shown(), std::vector<int>{2});
  EXPECT_EQ(h.Text(2, 33, 11), "RECORD # 2 ");
  // Headings without field-end markers; fields from column 27.
  EXPECT_EQ(h.Text(5, 6, 20), "    NAME/Last,1st:  ");
  EXPECT_EQ(h.Attr(5, 6), MakeAttribute(0, 7));
  EXPECT_EQ(h.Text(5, 27, 11), "JONES, MARY");
  EXPECT_EQ(h.Text(5, 27 + 19, 1), " ");
  EXPECT_EQ(h.Text(22, 27, 6), "0.07  ");  // a blank TAX RATE shows the default rate
  EXPECT_EQ(h.Text(1, 25, 30), " PRESS <Enter> for next match ");
  EXPECT_EQ(h.Text(2, 64, 11), " Invoices: ");
  EXPECT_EQ(h.Attr(2, 64), MakeAttribute(0, 7));
  EXPECT_EQ(h.Text(3, 60, 19), "INV#/amt. DATE/$due");
  EXPECT_EQ(h.Attr(3, 60), MakeAttribute(4, 7));
  // Slot A on rows 4-6, slot D on rows 13-15; empty slots show blanks.
  EXPECT_EQ(h.Text(4, 59, 20), " 100001    01-02-93 ");
  EXPECT_EQ(h.Text(5, 59, 20), " 125.50    25.5     ");
  EXPECT_EQ(h.Text(6, 59, 21), std::string(21, '-'));
  EXPECT_EQ(h.Attr(4, 59), MakeAttribute(7, 0));
  EXPECT_EQ(h.Attr(4, 60), MakeAttribute(0, 7));
  EXPECT_EQ(h.Attr(5, 78), MakeAttribute(0, 7));
  EXPECT_EQ(h.Attr(6, 59), MakeAttribute(7, 0));
  EXPECT_EQ(h.Text(7, 59, 20), std::string(20, ' '));
  EXPECT_EQ(h.Attr(7, 60), MakeAttribute(0, 7));
  EXPECT_EQ(h.Text(13, 59, 20), " 100417             ");
  EXPECT_EQ(h.Text(14, 59, 20), "           9999.99  ");
  EXPECT_EQ(h.Text(15, 59, 21), std::string(21, '-'));
  const std::string bar = " <Esc> Main / <spc> Edit / <F6> Clone / <F4> Delete / <Tab> Dial ";
  EXPECT_EQ(h.At(23, 10, bar), bar);
  EXPECT_EQ(CharAt(h.con, 23, 10 + static_cast<int>(bar.size())), ' ');
  EXPECT_EQ(h.Attr(23, 10), MakeAttribute(7, 1));
  EXPECT_EQ(h.Text(24, 20, 42), " Scan down <<<< / up >>>> / Invoice <F10> ");
  EXPECT_EQ(h.Attr(24, 20), MakeAttribute(0, 2));
}

TEST(LookUpDisplayLayout, MonochromeDisplayShowsBarsAndHintBlackOnWhite) {
  LookUpHarness h;
  SetColourDisplay(h.con, false);
  h.Add(kFive);
  h.rec.Type("jo\r");
  EXPECT_FALSE(h.Go(1));
  ASSERT_EQ(h.Shown(), std::vector<int>{2});
  EXPECT_EQ(h.Attr(1, 25), MakeAttribute(0, 7));
  EXPECT_EQ(h.Attr(23, 10), MakeAttribute(0, 7));
  EXPECT_EQ(h.Attr(24, 20), MakeAttribute(0, 7));
}

// ---- Keys and clicks ------------------------------------------------------------------------

TEST(LookUpKeys, ScanKeysAndTheirLetters) {
  struct Case {
    int key;
    int shows;  // the record shown after the key, from record 3
  };
  // Capital letters and signs share their character codes with PC scan codes: M is 77, Right; K is
  // 75, Left; = is 61, F3; > is 62, F4. Case therefore matters here: K scans down but k does
  // nothing. Keys that do nothing expect record 3 alone, because Shown counts an unchanged display
  // once.
  for (const Case& cs : {Case{'M', 4}, Case{Key::Right, 4}, Case{'+', 4}, Case{'>', 0},
                         Case{'K', 2}, Case{Key::Left, 2}, Case{'-', 2}, Case{'=', 2},
                         Case{Key::F3, 2}, Case{'k', 3}, Case{Key::Enter, 3}, Case{'x', 3}}) {
    LookUpHarness h;
    h.Add(kFive);
    h.rec.Type("3\r").Key(cs.key);
    EXPECT_FALSE(h.Go(2)) << cs.key;
    std::vector<int> want = {3};
    if (cs.shows != 3 && cs.shows != 0) want.push_back(cs.shows);
    if (cs.shows == 0) {
      // ">" is the delete key, behind the security code.
      EXPECT_EQ(h.Text(12, 22, 28), "Please Enter Security Code. ") << cs.key;
      continue;
    }
    EXPECT_EQ(h.Shown(), want) << cs.key;
    EXPECT_FALSE(h.Saw("Please Enter Security Code. ")) << cs.key;
  }
}

// The number goes out padded to the 25 cells of its field. The h hangs up: +++ returns a modem to
// command mode and ATH ends the call. One modem serves both passes, so the second comparison holds
// only if Received returns what came since the last call.
TEST(LookUpKeys, LowerCaseMDialsTheTelephoneOnTheFirstPort) {
  LookUpHarness h;
  h.Add(kFive);
  FakeModem modem(1);
  ASSERT_FALSE(modem.path().empty());
  for (int key : {int{'m'}, Key::Tab}) {
    h.rec.Type("2\r").Key(key).Key('h');
    EXPECT_FALSE(h.Go(2));
    EXPECT_EQ(modem.Received(),
              "atdt" + PadRight("555-1002", 25) + "\r" + "+++" + "ATH\r") << key;
    // Afterwards the display is back as it was and the look-up waits for its next key.
    EXPECT_EQ(h.Shown(), std::vector<int>{2});
    EXPECT_EQ(h.Text(2, 33, 10), "RECORD # 2");
    EXPECT_EQ(h.Text(23, 10, 6), " <Esc>");
  }
}

TEST(LookUpKeys, DialFailureIsShown) {
  LookUpHarness h;
  h.Add(kFive);
  ScopedEnv port("QUILLON_COM1", (h.folder.path() / "no" / "such" / "port").string());
  h.rec.Type("2\r").Key('m');
  EXPECT_FALSE(h.Go(2));
  EXPECT_TRUE(h.Saw("Cannot open the modem port "));
}

// The look-up does not open the invoice itself; it returns and leaves the request in next, with
// the record still current so that the caller knows whose invoices are meant.
TEST(LookUpKeys, InvoiceKeysAskTheMenuForTheInvoiceColumn) {
  for (int key : {int{'D'}, int{'d'}, Key::F10}) {
    LookUpHarness h;
    h.Add(kFive);
    h.rec.Type("2\r").Key(key);
    EXPECT_TRUE(h.Go(2)) << key;
    EXPECT_EQ(h.next.kind, NextStep::kInvoiceColumn) << key;
    EXPECT_EQ(h.prog.db.current, 2) << key;
  }
}

TEST(LookUpKeys, ClickOnAnInvoiceSummaryAsksForThatSlotAtOnce) {
  struct Case {
    int row, col;
    int slot;
  };
  // The row alone picks the slot, as the columns from 2 to 79 show. Slots are three rows high from
  // row 4, so row 8 gives (8 - 4) / 3 + 1 = 2 in whole numbers.
  for (const Case& cs : {Case{4, 59, 1}, Case{5, 2, 1}, Case{8, 70, 2},
                         Case{10, 40, 3}, Case{14, 79, 4}}) {
    LookUpHarness h;
    h.Add(kFive);
    h.rec.Type("2\r").Click(cs.row, cs.col);
    EXPECT_TRUE(h.Go(2)) << cs.row;
    EXPECT_EQ(h.next.kind, NextStep::kOpenInvoiceSlot) << cs.row;
    EXPECT_EQ(h.next.slot, cs.slot) << cs.row;
    EXPECT_EQ(h.prog.screens.searchText, "2") << cs.row;  // the search text stays as typed
    EXPECT_EQ(h.prog.db.current, 2);
  }
}

TEST(LookUpKeys, ClicksOnTheBarsAndElsewhere) {
  struct Case {
    int row, col;
    std::vector<int> shows;
    bool returns;
    const char* screen;  // a text the screen shows afterwards, or ""
  };
  // The columns follow from the bar texts, which start at column 10 on row 23 and column 20 on row
  // 24. <spc> Edit covers columns 24 to 33, for instance, and column 22 is the slash before it.
  // Changing the wording of a bar moves these targets.
  const std::vector<Case> cases = {
      {23, 15, {3}, true, ""},                          // <Esc> Main
      {23, 30, {3}, false, "Please Enter Security Code. "},  // <spc> Edit
      {23, 40, {3}, false, " (1) Clone entire record. "},   // <F6> Clone
      {23, 55, {3}, false, "Please Enter Security Code. "},  // <F4> Delete
      {24, 25, {3, 2}, false, ""},                      // scan down
      {24, 40, {3, 4}, false, ""},                      // scan up
      {20, 40, {3}, false, ""},                         // ignored
      {23, 22, {3}, false, ""},                         // between two choices: ignored
  };
  for (const Case& cs : cases) {
    LookUpHarness h;
    h.Add(kFive);
    h.rec.Type("3\r").Click(cs.row, cs.col);
    EXPECT_EQ(h.Go(2), cs.returns) << cs.row << "," << cs.col;
    EXPECT_EQ(h.Shown(), cs.shows) << cs.row << "," << cs.col;
    if (*cs.screen) {
      EXPECT_TRUE(h.Saw(cs.screen)) << cs.row << "," << cs.col;
    }
  }
  {
    LookUpHarness h;  // row 1 is Enter: the next match
    h.Add(kFive);
    h.rec.Type("sm\r").Click(1, 70);
    EXPECT_FALSE(h.Go(1));
    EXPECT_EQ(h.Shown(), (std::vector<int>{5, 2}));
  }
  LookUpHarness h;
  h.Add(kFive);
  h.rec.Type("3\r").Click(24, 50);  // Invoice <F10>
  EXPECT_TRUE(h.Go(2));
  EXPECT_EQ(h.next.kind, NextStep::kInvoiceColumn);
}

// Row 2 held the record heading, so a blank row shows that the display was cleared before the
// return. kNone means that nothing was handed over to the menu.
TEST(LookUpKeys, EscAndDownArrowAndPGoBackToTheMenu) {
  for (int key : {Key::Esc, Key::Down, int{'p'}, int{'P'}}) {
    LookUpHarness h;
    h.Add(kFive);
    h.rec.Type("3\r").Key(key);
    EXPECT_TRUE(h.Go(2)) << key;
    EXPECT_EQ(h.next.kind, NextStep::kNone);
    EXPECT_EQ(h.Row(2), std::string(80, ' ')) << key;
  }
}

TEST(LookUpKeys, DeleteKeysAskForTheSecurityCode) {
  for (int key : {int{'B'}, int{'b'}, int{'>'}, Key::F4}) {
    LookUpHarness h;
    h.Add(kFive);
    h.rec.Type("3\r").Key(key);
    EXPECT_FALSE(h.Go(2)) << key;
    EXPECT_EQ(h.Text(12, 22, 28), "Please Enter Security Code. ") << key;
  }
}

// ---- Clone, edit and delete ---------------------------------------------------------------

TEST(LookUpClone, TypeTwoKeepsNameAndAddressAndTakesTheDefaultTax) {
  LookUpHarness h;
  h.Add(kFive);
  h.prog.db.current = 2;
  ReadRecord(h.prog.db);
  // Fills the fields with distinct texts so that kept and cleared ones can be told apart. Type 2
  // keeps 2 to 7 and 37, blanks 8 to 19 and 21 to 36, and replaces the rate 0.05 by the default
  // 0.07.
  for (int f = 5; f <= 19; ++f) Field(h.prog.db.record, f) = "F" + std::to_string(f);
  Field(h.prog.db.record, 20) = "0.05";
  Field(h.prog.db.record, 21) = "100001";
  Field(h.prog.db.record, 24) = "10.00";
  Field(h.prog.db.record, 37) = "1.50";
  ASSERT_TRUE(WriteRecord(h.prog.db));
  const std::string before = h.folder.Read("record.dta");

  // Clone, type 2, leave the editor with Esc, confirm, "1" at " Select Option: ".
  h.rec.Type("2\r").Key(Key::F6).Type("x2").Key(Key::Esc).Type("Y1");
  EXPECT_TRUE(h.Go(2));
  EXPECT_TRUE(h.Saw(" (2) Clone only name, address, etc. "));
  EXPECT_TRUE(h.Saw(" CLONING... Please wait..."));
  EXPECT_FALSE(h.Saw("Please Enter Security Code. "));
  EXPECT_FALSE(h.prog.screens.cloned);

  std::string file = h.folder.Read("record.dta");
  // No record is vacant, so the clone is appended as record 6 and the file grows by one record.
  ASSERT_EQ(file.size(), 6u * 768);
  EXPECT_EQ(file.substr(0, 5 * 768), before);  // the others are untouched
  CustomerRecord clone = UnpackRecord(file.substr(5 * 768));
  CustomerRecord orig = UnpackRecord(before.substr(768, 768));
  EXPECT_EQ(Field(clone, 1), "NEW DATE");
  for (int f = 2; f <= 7; ++f) EXPECT_EQ(Field(clone, f), Field(orig, f)) << f;
  for (int f = 8; f <= 19; ++f) EXPECT_EQ(Trim(Field(clone, f)), "") << f;
  EXPECT_EQ(Trim(Field(clone, 20)), "0.07");
  for (int f = 21; f <= 36; ++f) EXPECT_EQ(Trim(Field(clone, f)), "") << f;
  EXPECT_EQ(Trim(Field(clone, 37)), "1.50");
  EXPECT_EQ(h.prog.db.top, 6);
}

// Record 4 lies below the top, so deleting it leaves a gap that the clone fills, and top stays 5.
// The type is chosen by a click on its line here, not by a key.
TEST(LookUpClone, TypeOneKeepsEveryCustomerFieldAndReusesAVacantRecord) {
  LookUpHarness h;
  h.Add(kFive);
  h.prog.db.current = 4;
  ASSERT_TRUE(DeleteRecord(h.prog.db));
  h.prog.db.current = 2;
  ReadRecord(h.prog.db);
  Field(h.prog.db.record, 12) = "LEAKY ROOF";
  ASSERT_TRUE(WriteRecord(h.prog.db));

  h.rec.Type("2\r").Key('c').Click(12, 30).Key(Key::Esc).Type("Y1");
  EXPECT_TRUE(h.Go(2));
  CustomerRecord clone = UnpackRecord(h.RecordBytes(4));
  EXPECT_EQ(Field(clone, 1), "NEW DATE");
  EXPECT_EQ(Trim(Field(clone, 3)), "JONES, MARY");
  EXPECT_EQ(Trim(Field(clone, 12)), "LEAKY ROOF");
  EXPECT_EQ(h.prog.db.top, 5);
}

// The blank after the carriage return is the edit key, pressed once the record is on show. The
// marker in column 46 tells the record screen from the look-up display, which has a blank there.
TEST(LookUpEdit, SpaceAsksForTheCodeThenOpensTheRecordScreen) {
  LookUpHarness h;
  h.Add(kFive);
  h.rec.Type("2\r ").Type("4321\r");
  EXPECT_FALSE(h.Go(2));  // the editor waits for keys
  EXPECT_EQ(h.Text(1, 1, 11), "      rec #");
  EXPECT_EQ(h.Text(5, 27, 11), "JONES, MARY");
  EXPECT_EQ(h.Text(5, 27 + 19, 1), "}");  // the record screen's markers
  EXPECT_EQ(h.prog.screens.headingStyle, HeadingStyle::kRecordHeadings);

  h.rec.Type("2\r ").Type("1111\r");
  EXPECT_TRUE(h.Go(2));  // a wrong code: back to the menu
}

TEST(LookUpDelete, RightCodeAndYesMakeTheRecordVacant) {
  LookUpHarness h;
  h.Add(kFive);
  // This script ends at the question, so nothing is deleted yet and the next run starts again from
  // the prompt to answer it.
  h.rec.Type("5\r").Key(Key::F4).Type("4321\r");
  EXPECT_FALSE(h.Go(2));
  const std::string ask = "ARE YOU SURE YOU WANT TO DELETE RECORD #  5 ?  Y/N ";
  EXPECT_EQ(h.At(12, 14, ask), ask);
  EXPECT_EQ(h.term.effectsPlayed.back(), 2);
  EXPECT_TRUE(CursorShown(h.con));

  h.rec.Type("5\r").Key(Key::F4).Type("4321\r").Type("y");
  EXPECT_TRUE(h.Go(2));
  std::string rec = h.RecordBytes(5);
  std::string want(768, ' ');
  // Field 1 is 8 bytes wide and field 2 is 11, so fields 2 and 3 start at offsets 8 and 19. Record
  // 5 was the top one, so its deletion also lowers the top to 4.
  want[8] = '~';
  want[19] = '~';
  EXPECT_EQ(rec, want);
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"4\"\"0\"\r\n");
  EXPECT_EQ(h.prog.db.top, 4);

  // Deleting a record below the top leaves the top record number alone.
  h.rec.Type("2\r").Key('B').Type("4321\r").Type("Y");
  EXPECT_TRUE(h.Go(2));
  EXPECT_EQ(h.RecordBytes(2).substr(8, 12), "~          ~");
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"4\"\"0\"\r\n");
}

TEST(LookUpDelete, WrongCodeOrNoChangesNothing) {
  struct Case {
    const char* code;
    const char* answer;
  };
  // A wrong code returns at once, so that case has no answer to type. With the right code x counts
  // as a refusal just as n does. Both files are compared byte for byte with their state before the
  // run.
  for (const Case& cs : {Case{"1234\r", ""}, Case{"4321\r", "n"}, Case{"4321\r", "x"}}) {
    LookUpHarness h;
    h.Add(kFive);
    const std::string records = h.folder.Read("record.dta");
    const std::string top = h.folder.Read("toprec.dta");
    h.rec.Type("5\r").Key(Key::F4).Type(cs.code).Type(cs.answer);
    EXPECT_TRUE(h.Go(2)) << cs.code << cs.answer;
    EXPECT_EQ(h.folder.Read("record.dta"), records);
    EXPECT_EQ(h.folder.Read("toprec.dta"), top);
    EXPECT_EQ(h.prog.db.top, 5);
  }
}

// ---- The main menu ------------------------------------------------------------------------

TEST(LookUpMenu, LookUpColumnRunsTheLookUpInItsReadMode) {
  LookUpHarness h;
  h.Add(kFive);
  // The prompt line expected below is the one of read mode 2. The call does not return, because
  // the look-up is waiting at its prompt when the script ends.
  EXPECT_FALSE(h.Run([&] { DispatchMenu(h.prog, 1, 2); }));
  EXPECT_EQ(h.prog.screens.banner,
            "         Look-up Record Mode:    Answer prompt and press <Enter>            ");
  EXPECT_EQ(h.Text(14, 24, 30), "  Enter record # or account #.");
  EXPECT_EQ(h.Attr(16, 28), 23);
  EXPECT_EQ(PrintAttribute(h.con), MakeAttribute(7, 0));
}
