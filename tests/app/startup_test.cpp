#include "app/startup.h"

#include <gtest/gtest.h>

#include "app/mainmenu.h"
#include "console/journal.h"
#include "console/keys.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
// Rows count from 1, and the text may stand anywhere in the row.
bool RowHas(const Harness& h, int row, const std::string& text) {
  return h.Row(row).find(text) != std::string::npos;
}
}  // namespace

TEST(Startup, EmptyFolderShowsEachNoticeInTurn) {
  Harness h;
  // The notices add up to 2 + 5 + 3 + 4 = 14 virtual seconds when no key cuts them short.
  double t0 = h.con.clock.virtualSeconds;
  // The script runs dry at the start screen's key wait.
  EXPECT_FALSE(h.Run([&] { RunStartup(h.prog); }));
  // Capacity (2 s), security code (5 s), closing remark (3 s), colour (3 s + 1 s).
  EXPECT_GE(h.con.clock.virtualSeconds - t0, 14.0);
  EXPECT_TRUE(RowHas(h, 25, " Press Any Key To Continue... "));
  EXPECT_TRUE(RowHas(h, 10, "Version 5.7"));  // the built-in start screen

  Harness k;
  k.term.Key('x');
  EXPECT_FALSE(k.Run([&] { RunStartup(k.prog); }));
  EXPECT_TRUE(RowHas(k, 12, " (E)dit or (N)ew Co. header?  (Press 'E' or 'N') "));

  Harness m;
  m.term.Key('x').Key(Key::Esc);
  EXPECT_FALSE(m.Run([&] { RunStartup(m.prog); }));
  EXPECT_TRUE(RowHas(m, 3, "For Pop-up Memo-Pad, Press <F8> at any time."));
  // Esc at the header question still writes the file, with four empty lines.
  EXPECT_EQ(m.folder.Read("cohead.dta"), "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
  EXPECT_FALSE(m.folder.Exists("taxdef.dat"));
  EXPECT_EQ(m.prog.settings.defaultTaxRate, "");  // not read for an empty data base
}

TEST(Startup, AStartScreenFileInTheFolderIsShownWhenWhole) {
  Harness h;
  Console other;
  ClearArea(other, {1, 1, 25, 80}, 0x1F);
  PutTextAt(other, "OUR OWN START SCREEN", 5, 5, 0x1F);
  std::vector<uint8_t> image = ScreenImageBytes(other);
  h.folder.Write("quillon.bsv", std::string(image.begin(), image.end()));
  LoadStartScreen(h.con);
  EXPECT_EQ(h.Text(5, 5, 20), "OUR OWN START SCREEN");

  Harness damaged;
  damaged.folder.Write("quillon.bsv", std::string(image.begin(), image.begin() + 500));
  LoadStartScreen(damaged.con);
  EXPECT_TRUE(damaged.Row(10).find("Version 5.7") != std::string::npos);
}

TEST(Startup, ABaseWithRecordsReadsTheTaxRateAndRebuildsAMissingIndex) {
  Harness h;
  {
    // Writes a record but saves no index, which leaves the base that start-up must rebuild from.
    CustomerDb db;
    SizeCustomerTables(db, 100);
    db.current = 1;
    db.record = CustomerRecord{};
    Field(db.record, 3) = "SMITH";
    ASSERT_TRUE(WriteRecord(db));
  }
  h.folder.Write("taxdef.dat", "\"0.07\"\r\n");
  h.folder.Write("cohead.dta", "\"Shop\"\r\n");
  h.term.Key('x');
  EXPECT_FALSE(h.Run([&] { RunStartup(h.prog); }));
  EXPECT_EQ(h.prog.settings.defaultTaxRate, "0.07");
  EXPECT_EQ(h.prog.db.top, 1);
  EXPECT_EQ(h.prog.settings.companyHeader.at(0), "Shop");
  // Index entries count from 1, and the key begins with the first letter of SMITH.
  EXPECT_EQ(h.prog.db.index[1].key[0], 'S');
}

// After a run that ended in order (its index file is there to load), an invoice counter saved
// behind the invoice files is still put right, and the index is loaded, not rebuilt.
TEST(Startup, AfterAnOrderlyEndACounterBehindTheInvoicesIsPutRight) {
  Harness h;
  {
    CustomerDb db;
    SizeCustomerTables(db, 100);
    db.current = 1;
    db.record = CustomerRecord{};
    Field(db.record, 3) = "SMITH";
    ASSERT_TRUE(WriteRecord(db));
    ASSERT_TRUE(SaveIndexFile(db));
  }
  h.folder.Write("toprec.dta", "\"1\"\"100010\"\r\n");
  h.folder.Write("invoice/100001", "\"\xFF" "100010\"\r\n");
  h.folder.Write("invoice/100011", "\"\xFF" "100011\"\r\n");
  h.folder.Write("cohead.dta", "\"Shop\"\r\n");
  h.term.keepScreens = true;
  h.term.Key('x');
  EXPECT_FALSE(h.Run([&] { RunStartup(h.prog); }));
  EXPECT_EQ(h.prog.db.lastInvoice, 100011);
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"1\"\"100011\"\r\n");
  EXPECT_FALSE(h.term.Shown(" Customer Index Does Not Exist. "));
  EXPECT_FALSE(h.folder.Exists("nameindx.dat"));
  EXPECT_EQ(h.prog.db.index[1].key[0], 'S');
}

TEST(Startup, MonochromeSwitchSelectsTheMonochromeMenuColours) {
  for (const char* sw : {"/B", "/b"}) {
    Harness h;
    h.prog.commandLine = sw;
    h.Run([&] { RunStartup(h.prog); });
    EXPECT_EQ(MenuColour(h.con, MenuPart::kBar), 112) << sw;
    EXPECT_EQ(MenuColour(h.con, MenuPart::kHighlight), 15) << sw;
  }
}

TEST(Startup, SoundCanBeSwitchedOffForTheRun) {
  {
    Harness h;
    ScopedEnv off("QUILLON_SOUND", "off");
    h.Run([&] { RunStartup(h.prog); });
    EXPECT_FALSE(SoundOn(h.con));
  }
  Harness k;
  k.Run([&] { RunStartup(k.prog); });
  EXPECT_TRUE(SoundOn(k.con));
}

// A journal left by a run stopped after its commit: start-up completes it before anything else
// reads the files, says so in one notice (whose pause a key ends), and goes on.
TEST(Startup, AnInterruptedUnitIsCompletedFirstAndTheNoticeSaysSo) {
  Harness h;
  {
    CustomerDb db;
    db.current = 1;
    db.record = BlankRecord();
    Field(db.record, 3) = "ADAMS";
    ASSERT_TRUE(WriteRecord(db));
  }
  CustomerRecord paid = BlankRecord();
  Field(paid, 3) = "ADAMS PAID";
  JournalUnitRecord unit;
  unit.label = "payment on invoice 100040";
  unit.entries = {{JournalEntryKind::kWriteAt, "record.dta", 0, PackRecord(paid)},
                  {JournalEntryKind::kReplaceTail, "0395.dat", 0, "\"ENTRY\"\r\n"}};
  JournalUnitRecord torn;
  torn.label = "invoice 100041";
  torn.entries = {{JournalEntryKind::kWholeFile, "invoice/100041", 0, "X"}};
  std::string cut = JournalUnitBytes(torn);
  h.folder.Write("quillon.jnl", JournalHeaderBytes() + JournalUnitBytes(unit) + cut.substr(0, 30));
  h.term.keepScreens = true;
  h.term.Key(' ');  // ends the notice's pause; the start screen then waits
  EXPECT_FALSE(h.Run([&] { RunStartup(h.prog); }));
  EXPECT_TRUE(h.term.Shown(" An interrupted payment on invoice 100040 was completed. "));
  EXPECT_TRUE(h.term.Shown(" An interrupted invoice 100041 was undone. "));
  EXPECT_TRUE(h.term.script.empty());  // the notice took its key, and start-up went on
  EXPECT_EQ(h.folder.Read("record.dta"), PackRecord(paid));
  EXPECT_EQ(h.folder.Read("0395.dat"), "\"ENTRY\"\r\n");
  EXPECT_FALSE(h.folder.Exists("invoice/100041"));
  EXPECT_FALSE(h.folder.Exists("quillon.jnl"));
}

// A quillon.jnl that is not the program's own is named in the notice and left alone; nothing
// is applied from it, and no change can be made to the books while it is there.
TEST(Startup, AJournalThatIsNotOursIsNamedAndLeftAndNothingIsWritten) {
  Harness h;
  h.folder.Write("quillon.jnl", "some notes of mine\n");
  h.term.keepScreens = true;
  h.term.Key(' ');
  EXPECT_FALSE(h.Run([&] { RunStartup(h.prog); }));
  EXPECT_TRUE(h.term.Shown(" quillon.jnl was refused: it is not a Quillon journal. "));
  EXPECT_TRUE(h.term.Shown(" It was left in place and nothing was applied from it. "));
  EXPECT_EQ(h.folder.Read("quillon.jnl"), "some notes of mine\n");
  CustomerDb db;
  db.current = 1;
  db.record = BlankRecord();
  Field(db.record, 3) = "ADAMS";
  RecordWrite w = WriteRecord(db);
  EXPECT_FALSE(w.RecordOnDisk());
  EXPECT_EQ(w.record.path, "quillon.jnl");
  EXPECT_FALSE(h.folder.Exists("record.dta"));
}
