// A hang-up or a terminate request: taken at the next key read or poll, it saves the counters
// and the customer index as Exit does, and the program ends with 128 + the signal. The next
// start loads the saved index instead of rebuilding it; a record still being typed is lost,
// as it would be after Esc.
#include <gtest/gtest.h>

#include <csignal>

#include "app/mainmenu.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "console/keys.h"
#include "customers/store/custdb.h"
#include "stock/stock_fixture.h"
#include "support/harness.h"
#include "support/time_limit.h"

namespace {
// Three customers on disk and the settings that keep start-up quiet.
void ThreeCustomers(Harness& h) {
  for (const char* name : {"ADAMS", "BAKER", "CHEN"}) {
    CustomerDb& db = h.prog.db;
    db.current = static_cast<int16_t>(db.top + 1);
    db.record = BlankRecord();
    Field(db.record, 2) = std::to_string(32001 + db.top);
    Field(db.record, 3) = name;
    ASSERT_TRUE(WriteRecord(db));
  }
  h.folder.Write("cohead.dta", "\"ACME\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
  h.prog.db = CustomerDb{};
}

// The program from start-up on, with the keys of the script; the stop ends the child.
int RunProgram(Harness& h) {
  InstallOrderlyStop(h.prog);
  h.Run([&] {
    RunStartup(h.prog);
    RunMainMenu(h.prog);
  });
  return 99;  // the script ran dry: the stop never came
}
}  // namespace

TEST(OrderlyStop, ATerminateRequestAtTheMainMenuSavesTheIndexAndTheCounters) {
  for (int sig : {SIGTERM, SIGHUP}) {
    Harness h;
    ThreeCustomers(h);
    const std::string records = h.folder.Read("record.dta");
    h.term.Key('x').Key(' ').Signal(sig);  // start screen, information screen, then the menu
    ChildEnd end = RunInChild(30, [&] { return RunProgram(h); });
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.status, 128 + sig);
    EXPECT_EQ(h.folder.Read("nameindx.dat").size(), 3u * kIndexEntryBytes) << sig;
    EXPECT_EQ(h.folder.Read("toprec.dta"), "\"3\"\"0\"\r\n");
    EXPECT_EQ(h.folder.Read("record.dta"), records);

    // The next start on the folder loads that index: no rebuild notice.
    h.prog = Program{};
    SetTerminal(h.con, &h.term);
    h.con.clock.virtualTime = true;
    h.term.keepScreens = true;
    h.term.Key('x');
    h.Run([&] { RunStartup(h.prog); });
    EXPECT_FALSE(h.term.Shown(" Customer Index Does Not Exist. "));
    EXPECT_TRUE(h.term.Shown(" Now Reading Customer Index From Disk... Please Wait. "));
    EXPECT_FALSE(h.folder.Exists("nameindx.dat"));  // deleted once loaded, as always
  }
}

TEST(OrderlyStop, ARecordBeingTypedIsNotWritten) {
  Harness h;
  ThreeCustomers(h);
  const std::string records = h.folder.Read("record.dta");
  h.term.Key('x').Key(' ').Alt('c').Key(Key::Enter);  // Create: the record screen
  h.term.Type("12-20-26\r32009\rDIAZ").Signal(SIGTERM);
  ChildEnd end = RunInChild(30, [&] { return RunProgram(h); });
  EXPECT_EQ(end.status, 128 + SIGTERM);
  EXPECT_EQ(h.folder.Read("record.dta"), records);
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"3\"\"0\"\r\n");
  EXPECT_EQ(h.folder.Read("nameindx.dat").size(), 3u * kIndexEntryBytes);
}

// An invoice being written when the stop comes is not done, as after Esc: its code items
// take no stock, nothing of it is filed, and the counters and the index are saved to disk.
TEST(OrderlyStop, AnInvoiceBeingWrittenTakesNoStockAndTheCountersAreStillSaved) {
  Harness h;
  ThreeCustomers(h);
  h.folder.Write("STOCK.DAT", GoldenStockBytes());
  h.term.Key('x').Key(' ').Alt('l').Key(Key::Enter).Type("ADAMS\r").Key(Key::Esc);
  h.term.Alt('i').Key(Key::Down).Key(Key::Enter).Type("03-04-95").Key(Key::Esc).Type("y");
  h.term.Type("n").Type("b12").Key(Key::Enter).Type("y").Type("3").Key(Key::Enter);
  h.term.Type("n").Signal(SIGTERM);  // at the next line's item number
  ChildEnd end = RunInChild(30, [&] { return RunProgram(h); });
  EXPECT_EQ(end.status, 128 + SIGTERM);
  EXPECT_EQ(h.folder.Read("STOCK.DAT"), GoldenStockBytes());
  EXPECT_FALSE(h.folder.Exists("invoice/100001"));
  // The counters as held: the number the invoice took first is 100000 + 1.
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"3\"\"100000\"\r\n");
  EXPECT_EQ(h.folder.Read("nameindx.dat").size(), 3u * kIndexEntryBytes);
  EXPECT_FALSE(h.folder.Exists("quillon.jnl"));
}

TEST(OrderlyStop, AStopDuringStartUpSavesNothingItHasNotLoaded) {
  Harness h;
  ThreeCustomers(h);
  h.term.Signal(SIGTERM);  // at the start screen, before the index is loaded
  ChildEnd end = RunInChild(30, [&] { return RunProgram(h); });
  EXPECT_EQ(end.status, 128 + SIGTERM);
  EXPECT_FALSE(h.folder.Exists("nameindx.dat"));
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"3\"\"0\"\r\n");
}
