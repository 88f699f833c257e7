// Faults at every file write of the main pieces of work: a new record, a deletion, a settings
// dialog, Exit, a new invoice and a payment posted on it, each run from start-up. Every write is made to fail in turn (as a full disk
// would), and, separately, the program is killed at every point between the system calls that
// change a file. After each, a fresh start reaches the main menu with every confirmed record
// intact, the counters right and no temporaries left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/mainmenu.h"
#include "app/startup.h"
#include "console/files.h"
#include "console/keys.h"
#include "console/scripted_terminal.h"
#include "customers/store/custdb.h"
#include "customers/store/dbstartup.h"
#include "invoicing/store/groupfile.h"
#include "receivables/store/monthfile.h"
#include "support/scoped_env.h"
#include "support/time_limit.h"

namespace fs = std::filesystem;

namespace {
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The program on the scripted terminal and the test clock, in the current folder.
struct ProgramRun {
  ScriptedTerminal term;
  Program prog;
  ProgramRun() {
    prog.con.term = &term;
    prog.con.clock.virtualTime = true;
    prog.con.clock.virtualSeconds = 10 * 3600;
    prog.con.mousePresent = true;
    term.keepScreens = true;
  }
  // Start-up (a key for the journal's notice when there is one, one for the start screen,
  // one for the information screen), then the keys, then the main menu until the script runs
  // dry. False when start-up refused to go on.
  bool Go(const std::function<void(ScriptedTerminal&)>& keys, bool journalNotice = false) {
    if (journalNotice) term.Key(' ');
    term.Key('x').Key(' ');
    keys(term);
    bool started = true;
    try {
      started = RunStartup(prog);
      if (started) RunMainMenu(prog);
    } catch (const ScriptEnded&) {
    }
    return started;
  }
};

// Whether the run told the user that something was not saved: a store failure, a settings
// file not written, or the name index not saved at Exit.
bool FailureShown(const ScriptedTerminal& t) {
  return t.Shown(" Error - ") || t.Shown("could not be written") ||
         t.Shown(" The invoice was NOT stored. ") || t.Shown(" Nothing was posted") ||
         t.Shown("Disk... Please Wait. Not sa");  // the index notice, cut by the row end
}

struct Scenario {
  const char* name;
  std::function<void(ScriptedTerminal&)> keys;
};

const Scenario kScenarios[] = {
    {"new record",
     [](ScriptedTerminal& t) {
       t.Alt('c').Key(Key::Enter).Type("12-20-26\r32010\rDIAZ").Key(Key::Esc).Type("Y");
       t.Key(Key::Esc);  // the option screen
     }},
    {"delete",
     [](ScriptedTerminal& t) {
       t.Alt('l').Key(Key::Enter).Type("BAKER\r").Key(Key::F4).Type("736\r").Type("Y");
     }},
    {"company header",
     [](ScriptedTerminal& t) {
       t.Alt('u').Key(Key::Enter).Type("N").Type("NEW CO\r2 HIGH ST\rTOWN\r555-0199\r");
     }},
    {"exit", [](ScriptedTerminal& t) { t.Alt('e').Key(Key::Enter).Type("y"); }},
    {"invoice",
     [](ScriptedTerminal& t) {
       // ADAMS looked up, then Create Invoice: the date, confirmed, no code items, no printing
       // and no posting.
       t.Alt('l').Key(Key::Enter).Type("ADAMS\r").Key(Key::Esc);
       t.Alt('i').Key(Key::Down).Key(Key::Enter);
       t.Type("03-04-95").Key(Key::Esc).Type("y").Key(Key::Enter).Key(Key::Enter);
       t.Type("n").Type("n");
     }},
    {"payment",
     [](ScriptedTerminal& t) {
       // The same new invoice, then yes to posting: a payment of 10.00 in cash.
       t.Alt('l').Key(Key::Enter).Type("ADAMS\r").Key(Key::Esc);
       t.Alt('i').Key(Key::Down).Key(Key::Enter);
       t.Type("03-04-95").Key(Key::Esc).Type("y").Key(Key::Enter).Key(Key::Enter);
       t.Type("n").Type("y");
       t.Key('p').Type("10").Key(Key::Enter).Type("03-05-95").Key(Key::Enter);
       t.Type("CASH").Key(Key::Enter).Key('y').Key(Key::Enter);
     }},
};

class FaultInjection : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quillon-faults-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fixture = root / "fixture";
    work = root / "work";
    fs::create_directories(fixture);
    previous = fs::current_path();
    fs::current_path(fixture);
    CustomerDb db;
    for (const char* name : {"ADAMS", "BAKER", "CHEN"}) {
      db.current = static_cast<int16_t>(db.top + 1);
      db.record = BlankRecord();
      Field(db.record, 1) = "01-15-93";
      Field(db.record, 2) = std::to_string(32001 + db.top);
      Field(db.record, 3) = name;
      ASSERT_TRUE(WriteRecord(db));
    }
    WriteFile("cohead.dta", "\"ACME\"\r\n\"1 MAIN ST\"\r\n\"SPRINGFIELD\"\r\n\"555-0100\"\r\n");
    WriteFile("closing.dat", "\"THANK YOU\"\r\n");
    WriteFile("colordef.dat", "\"9\"\r\n");
    WriteFile("taxdef.dat", "\"0.06\"\r\n");
    WriteFile("dontread.dta", "\"\"\r\n");
    WriteFile("STOCK.DAT", "");
    records = ReadFile("record.dta");
    fs::current_path(previous);
  }
  void TearDown() override {
    fs::current_path(previous);
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // A fresh copy of the fixture as the working folder, made current.
  void FreshWork() {
    fs::current_path(root);
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::copy(fixture, work, fs::copy_options::recursive);
    fs::current_path(work);
  }

  // The scenario in a child process on the working folder, with a fault set up by arm; the
  // child writes what it saw into a file beside the working folder.
  ChildEnd RunScenario(const Scenario& s, const std::function<void()>& arm) {
    FreshWork();
    fs::remove(root / "seen");
    return RunInChild(30, [&] {
      ProgramRun run;
      long writes0 = FileWritesTaken(), steps0 = FileStepsTaken();
      arm();
      bool started = run.Go(s.keys);
      SetWriteFailureAfter(-1);
      SetKillAtFileStep(-1);
      std::ofstream seen(root / "seen");
      seen << (FileWritesTaken() - writes0) << " " << (FileStepsTaken() - steps0) << " "
           << (FailureShown(run.term) ? 1 : 0) << " " << (started ? 1 : 0) << "\n";
      return 0;
    });
  }

  // After a run: a fresh start on the folder reaches the main menu; the fixture's records are
  // as they were (the deleted one vacant or as it was); a new record is whole or absent, and
  // there when the run showed no failure; the counters name the highest record in use; no
  // temporary is left.
  void CheckFreshStart(const Scenario& s, bool failureShown, const std::string& where) {
    // The fresh start first: it completes or undoes what the run left in the journal (its
    // notice's pause ends on a key of its own).
    fs::current_path(work);
    const bool journal = fs::exists(work / "quillon.jnl");
    ProgramRun next;
    next.term.keepScreens = true;
    ASSERT_TRUE(next.Go([](ScriptedTerminal&) {}, journal)) << where;
    EXPECT_TRUE(next.term.Shown("Top of database: Record #")) << where;
    EXPECT_FALSE(fs::exists(work / "quillon.jnl")) << where << ": the journal is left";
    std::string bytes = ReadFile(work / "record.dta");
    ASSERT_GE(bytes.size(), records.size()) << where;
    ASSERT_EQ(bytes.size() % kRecordBytes, 0u) << where;
    for (int n = 1; n <= 3; ++n) {
      std::string was = records.substr((n - 1) * kRecordBytes, kRecordBytes);
      std::string now = bytes.substr((n - 1) * kRecordBytes, kRecordBytes);
      bool deleted = std::string(s.name) == "delete" && n == 2 && IsVacantRecordBytes(now);
      // The invoice's customer: the same fields (a blank TAX RATE takes the default), and slot
      // A naming an invoice that reads back.
      bool invoiced = (std::string(s.name) == "invoice" || std::string(s.name) == "payment") && n == 1 &&
                      now.compare(0, 610, was, 0, 610) == 0 && now.substr(616, 6) == "100001";
      if (invoiced) {
        Invoice inv;
        fs::current_path(work);
        EXPECT_TRUE(ReadInvoice(100001, inv).found()) << where << ": the slot's invoice is gone";
      }
      EXPECT_TRUE(now == was || deleted || invoiced) << where << ": record " << n;
    }
    if (std::string(s.name) == "new record") {
      if (bytes.size() > records.size()) {
        EXPECT_EQ(bytes.size(), records.size() + kRecordBytes) << where;
        EXPECT_EQ(bytes.substr(3 * kRecordBytes + 19, 4), "DIAZ") << where;
      } else {
        EXPECT_TRUE(failureShown) << where << ": a confirmed record is missing";
      }
    }
    if (std::string(s.name) == "delete" && !failureShown) {
      EXPECT_TRUE(IsVacantRecordBytes(bytes.substr(kRecordBytes, kRecordBytes))) << where;
    }

    int inUse = static_cast<int>(bytes.size() / kRecordBytes);
    EXPECT_EQ(next.prog.db.top, inUse) << where;
    // The month file holds whole entries only, and the payment when the run showed no failure.
    if (std::string(s.name) == "payment") {
      std::string month = ReadFile(work / "0395.dat");
      std::string whole;
      for (const LedgerEntry& e : ParseLedgerEntries(month)) whole += LedgerEntryText(e);
      EXPECT_EQ(month, whole) << where << ": a torn month-file entry";
      if (!failureShown) {
        EXPECT_NE(month.find("CASH"), std::string::npos) << where;
      }
    }
    // No invoice number already stored can be given out again.
    EXPECT_GE(next.prog.db.lastInvoice, HighestStoredInvoice()) << where;
    if (std::string(s.name) == "invoice" && !failureShown) {
      EXPECT_EQ(bytes.substr(616, 6), "100001") << where << ": the invoice was not filed";
    }
    for (const auto& e : fs::directory_iterator(work))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
          << where << ": " << e.path().filename();
    fs::current_path(root);
  }

  fs::path root, fixture, work, previous;
  std::string records;
};

struct Seen {
  long writes = 0, steps = 0;
  int failure = 0, started = 0;
};

Seen ReadSeen(const fs::path& file) {
  Seen s;
  std::ifstream in(file);
  in >> s.writes >> s.steps >> s.failure >> s.started;
  return s;
}
}  // namespace

TEST_F(FaultInjection, EveryWriteFailingInTurnLosesNoConfirmedRecord) {
  for (const Scenario& s : kScenarios) {
    ChildEnd clean = RunScenario(s, [] {});
    ASSERT_EQ(clean.status, 0) << s.name;
    Seen baseline = ReadSeen(root / "seen");
    ASSERT_GT(baseline.writes, 0) << s.name;
    EXPECT_EQ(baseline.failure, 0) << s.name;
    CheckFreshStart(s, false, std::string(s.name) + ", no fault");
    for (long i = 0; i < baseline.writes; ++i) {
      ChildEnd end = RunScenario(s, [i] { SetWriteFailureAfter(static_cast<int>(i)); });
      std::string where = std::string(s.name) + ", write " + std::to_string(i + 1) + " fails";
      EXPECT_EQ(end.signal, 0) << where;
      Seen seen = ReadSeen(root / "seen");
      EXPECT_EQ(seen.failure, 1) << where << ": the failure was not shown";
      CheckFreshStart(s, seen.failure != 0, where);
    }
  }
}

TEST_F(FaultInjection, AKillAtEveryFileCallLeavesAWholeBase) {
  for (const Scenario& s : kScenarios) {
    ChildEnd clean = RunScenario(s, [] {});
    ASSERT_EQ(clean.status, 0) << s.name;
    Seen baseline = ReadSeen(root / "seen");
    ASSERT_GT(baseline.steps, 0) << s.name;
    for (long k = 0; k < baseline.steps; ++k) {
      ChildEnd end = RunScenario(s, [k] { SetKillAtFileStep(static_cast<int>(k)); });
      std::string where = std::string(s.name) + ", killed at point " + std::to_string(k + 1);
      EXPECT_EQ(end.signal, SIGKILL) << where;
      CheckFreshStart(s, true, where);
    }
  }
}
