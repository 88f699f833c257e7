/*
 * Runs the customer store's screen routines against real files in the harness folder and checks
 * both what they show and what they leave on disk and in memory. Failures are provoked by putting
 * a folder where a data file belongs, or by switching on write failures. An error notice waits for
 * a key, so the tests that expect one queue it before h.Run; the successful paths run with an
 * empty script and must return without waiting.
 */
#include "customers/screens/dbscreens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/format.h"
#include "console/journal.h"
#include "console/palette.h"
#include "customers/store/custdb.h"
#include "support/harness.h"

namespace {
CustomerRecord Customer(const std::string& name, const std::string& account = "") {
  CustomerRecord rec;
  Field(rec, 2) = account;
  Field(rec, 3) = name;
  return rec;
}

// Each customer goes to top + 1, which works because WriteRecord raises top after an append. A
// failed ASSERT here ends only this helper, not the test that called it.
void AddCustomers(Harness& h, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    h.prog.db.current = static_cast<int16_t>(h.prog.db.top + 1);
    h.prog.db.record = Customer(name);
    ASSERT_TRUE(WriteRecord(h.prog.db));
  }
}

// The blanks at both ends belong to the notices, so the tests compare 50 and 49 cells.
const std::string kRecordError = " Error - the record could not be written to disk. ";
const std::string kCountersError = " Error - the record counters could not be saved. ";

// Text of row r from column c to the end of the row, trailing blanks dropped.
std::string From(const Harness& h, int r, int c) {
  // Columns count from 1 and string positions from 0, so column 23 starts at position 22.
  return TrimRight(h.Row(r).substr(static_cast<size_t>(c - 1)));
}
}  // namespace

TEST(CustomerStoreScreens, WritingShowsItsNoticeAndWritesTheRecord) {
  Harness h;
  h.prog.db.current = 1;
  h.prog.db.record = Customer("ADAMS");
  bool written = false;
  ASSERT_TRUE(h.Run([&] { written = WriteRecordOnScreen(h.con, h.prog.db); }));
  EXPECT_TRUE(written);
  EXPECT_EQ(h.Text(12, 27, 24), " Writing record to disk ");
  EXPECT_EQ(h.Attr(12, 27), MakeAttribute(0, 7));
  EXPECT_EQ(h.Attr(1, 1), MakeAttribute(0, 9));
  EXPECT_TRUE(h.term.effectsPlayed.empty());
  // The two quoted numbers are top and the last invoice: the append raised top from 0 to 1, and no
  // invoice exists yet.
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"1\"\"0\"\r\n");
}

TEST(CustomerStoreScreens, ARecordThatCannotBeWrittenIsReportedWithTheFileAndReason) {
  Harness h;
  std::filesystem::create_directory(h.folder.path() / "record.dta");
  h.prog.db.current = 1;
  h.prog.db.record = Customer("ADAMS");
  h.term.Key('x');
  // Starts as the opposite of the expected result, so that false can only come from the call.
  bool written = true;
  ASSERT_TRUE(h.Run([&] { written = WriteRecordOnScreen(h.con, h.prog.db); }));
  EXPECT_FALSE(written);
  EXPECT_EQ(h.Text(14, 15, 50), kRecordError);
  EXPECT_NE(h.Row(16).find(" record.dta: Is a directory "), std::string::npos) << h.Row(16);
  EXPECT_EQ(h.term.effectsPlayed, std::vector<int>{1});
  EXPECT_TRUE(h.term.script.empty());  // the key ended the wait
  // A failed append must leave top alone and save no counters, or they would count a record that
  // is not on disk.
  EXPECT_EQ(h.prog.db.top, 0);
  EXPECT_FALSE(h.folder.Exists("toprec.dta"));
}

// The record's write fails and record.dta cannot be put back either: the change stays in the
// journal, the notice says the next start completes it (not that it could not be written), and
// the next start does.
TEST(CustomerStoreScreens, ARecordThatCannotBePutBackIsCompletedAtTheNextStart) {
  Harness h;
  // Added before the failure is switched on, since these writes would otherwise use up the one
  // write that is let through.
  AddCustomers(h, {"ADAMS"});
  h.prog.db.current = 1;
  h.prog.db.record = Customer("ADAMS", "32001");
  h.term.Key('x');
  SetWriteFailureAfter(1);  // the journal is written, record.dta is not
  SetJournalPutBackFailure(true);
  bool written = true;
  const bool returned = h.Run([&] { written = WriteRecordOnScreen(h.con, h.prog.db); });
  // Both switches are set without reference to a harness, so they are put back before the ASSERT,
  // which would leave the test early and let them spoil later ones.
  SetJournalPutBackFailure(false);
  SetWriteFailureAfter(-1);
  ASSERT_TRUE(returned);
  EXPECT_FALSE(written);
  EXPECT_NE(h.Row(14).find(" The record will be completed at the next start. "), std::string::npos)
      << h.Row(14);
  ASSERT_TRUE(h.folder.Exists("quillon.jnl"));
  // Plays the part of the next start: recovery finds the journal left in the folder and finishes
  // the change.
  JournalRecovery rec = RecoverJournal();
  ASSERT_EQ(rec.notice.size(), 1u);
  EXPECT_EQ(rec.notice[0], "An interrupted change of record 1 was completed.");
  // The date fills the first 8 bytes of the record, so the account number starts at offset 8.
  EXPECT_EQ(h.folder.Read(kRecordFile).substr(8, 5), "32001");
}

// The record goes to disk, but toprec.dta cannot be written (a folder in its place): the
// failure is on the screen, and nothing else is lost (the record, top and the index stand;
// Exit saves the counters again).
TEST(CustomerStoreScreens, CountersThatCannotBeSavedAreReportedAndNothingElseIsLost) {
  Harness h;
  AddCustomers(h, {"ADAMS"});
  // Record 2 is an append to a base of one, so top changes and the counters have to be saved.
  h.prog.db.current = 2;
  h.prog.db.record = Customer("BAKER", "32002");
  h.term.Key('x');
  // Adding ADAMS already wrote toprec.dta, and a folder cannot be created while a file has that
  // name.
  std::filesystem::remove(h.folder.path() / "toprec.dta");
  std::filesystem::create_directory(h.folder.path() / "toprec.dta");
  bool written = false;
  ASSERT_TRUE(h.Run([&] { written = WriteRecordOnScreen(h.con, h.prog.db); }));
  // The result speaks for the record alone; the counters' failure shows only in the notice.
  EXPECT_TRUE(written);
  EXPECT_EQ(h.Text(14, 15, 49), kCountersError);
  EXPECT_NE(h.Row(16).find(" toprec.dta: Is a directory "), std::string::npos)
      << h.Row(16);
  // Records are 768 bytes long, so record 2 starts at offset 768.
  EXPECT_EQ(h.folder.Read("record.dta").substr(768), PackRecord(Customer("BAKER", "32002")));
  EXPECT_EQ(h.prog.db.top, 2);
  // The key is the first letter of the name and of the company; BAKER has no company, hence the
  // blank.
  EXPECT_EQ(KeyText(h.prog.db.index[2]), "B ");
  std::filesystem::remove(h.folder.path() / "toprec.dta");
  ASSERT_TRUE(h.Run([&] { SaveCustomerBase(h.con, h.prog.db); }));
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"2\"\"0\"\r\n");
}

TEST(CustomerStoreScreens, AFullBaseIsRefusedWithTheCapacity) {
  Harness h;
  SizeCustomerTables(h.prog.db, 3);
  AddCustomers(h, {"A", "B", "C"});
  SetColour(h.con, kWhite, kBlack);
  h.term.Key('x');
  // Neither 0, the answer for a full base, nor a record number.
  int found = -1;
  ASSERT_TRUE(h.Run([&] { found = ChooseFreeRecord(h.con, h.prog.db); }));
  EXPECT_EQ(found, 0);
  EXPECT_EQ(h.Text(20, 28, 24), "ALL  3  RECORDS ARE FULL");  // the count printed as an item
  EXPECT_EQ(h.Attr(20, 28), MakeAttribute(18, 0));
  EXPECT_EQ(h.term.effectsPlayed, std::vector<int>{1});
  EXPECT_EQ(ForegroundColour(h.con), 10);
  EXPECT_TRUE(h.term.script.empty());

  Harness room;
  AddCustomers(room, {"A"});
  ASSERT_TRUE(room.Run([&] { found = ChooseFreeRecord(room.con, room.prog.db); }));
  // With top at 1 and no vacant record below it, the free record is the next one, 2.
  EXPECT_EQ(found, 2);
  EXPECT_EQ(room.Row(20), std::string(80, ' '));  // the search notice is cleared again
}

TEST(CustomerStoreScreens, DeletingShowsTheIndexEntryAndTheRecordNumber) {
  Harness h;
  AddCustomers(h, {"A", "B", "C"});
  h.prog.db.current = 2;
  ReadRecord(h.prog.db);
  h.term.keepScreens = true;
  bool deleted = false;
  ASSERT_TRUE(h.Run([&] { deleted = DeleteRecordOnScreen(h.con, h.prog.db); }));
  EXPECT_TRUE(deleted);
  EXPECT_EQ(h.Text(20, 30, 18), "RECORD  2  DELETED");
  // Deleting writes the record back to disk, so the write notice appears as well.
  EXPECT_EQ(h.Text(12, 27, 24), " Writing record to disk ");

  h.prog.db.current = 3;
  std::filesystem::remove(h.folder.path() / "record.dta");
  std::filesystem::create_directory(h.folder.path() / "record.dta");
  h.term.Key('x');
  ASSERT_TRUE(h.Run([&] { deleted = DeleteRecordOnScreen(h.con, h.prog.db); }));
  EXPECT_FALSE(deleted);
  EXPECT_EQ(h.Text(14, 15, 50), kRecordError);
  // The failed deletion must leave record 3 in use.
  EXPECT_EQ(h.prog.db.top, 3);

  h.prog.db.current = 4;  // not a record in use: nothing shown
  // On a patterned screen, even a notice that was printed and then blanked would show as a
  // difference.
  FillPattern(h.con);
  std::string before = h.Screen();
  ASSERT_TRUE(h.Run([&] { deleted = DeleteRecordOnScreen(h.con, h.prog.db); }));
  EXPECT_FALSE(deleted);
  EXPECT_EQ(h.Screen(), before);
}

TEST(CustomerStoreScreens, IndexNoticesOfRebuildLoadAndSave) {
  Harness h;
  AddCustomers(h, {"ADAMS", "BAKER"});
  CustomerDb& db = h.prog.db;
  ASSERT_TRUE(h.Run([&] { RebuildIndex(h.con, db); }));
  EXPECT_EQ(h.Text(18, 21, 37), "  Number of records in database:   2 ");
  EXPECT_EQ(h.Attr(18, 21), MakeAttribute(0, 7));
  EXPECT_EQ(PrintAttribute(h.con), MakeAttribute(7, 0));

  // A counter other than 0 shows that the save carries the invoice number too, not just top.
  db.lastInvoice = 100004;
  ASSERT_TRUE(h.Run([&] { SaveCustomerBase(h.con, db); }));
  EXPECT_EQ(h.Text(16, 23, 56), " Now Storing Customer Index to Disk... Please Wait. Done");
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"2\"\"100004\"\r\n");
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(h.folder.path()))
    names.insert(e.path().filename().string());
  // The exact set of names also proves that no journal or temporary file stays behind.
  EXPECT_EQ(names, (std::set<std::string>{"nameindx.dat", "record.dta", "toprec.dta"}));

  // Empties the index in memory, so the key checked below must have come from the file.
  MarkIndexVacant(db);
  ASSERT_TRUE(h.Run([&] { LoadIndex(h.con, db); }));
  EXPECT_EQ(h.Text(20, 13, 54), " Now Reading Customer Index From Disk... Please Wait. ");
  EXPECT_EQ(KeyText(db.index[2]), "B ");

  // An index that cannot be saved says so; it is rebuilt at the next start.
  std::filesystem::remove(h.folder.path() / "nameindx.dat");
  // With a folder under the index's name, the save cannot put its file there.
  std::filesystem::create_directory(h.folder.path() / "nameindx.dat");
  bool saved = true;
  ASSERT_TRUE(h.Run([&] { saved = SaveIndex(h.con, db); }));
  EXPECT_FALSE(saved);
  // Printing starts at column 23, which leaves 58 cells in the row; the notice breaks after "Not
  // sa" and goes on at column 1 of row 17.
  EXPECT_EQ(From(h, 16, 23), " Now Storing Customer Index to Disk... Please Wait. Not sa");
  EXPECT_EQ(From(h, 17, 1), "ved - it will be rebuilt at the next start.");
}
