// Faults at every file write of the main pieces of work: a new record, a deletion, a settings
// dialog, Exit, a new invoice and a payment posted on it, each run from start-up; then the
// units of the books (below) on a small business. Every write is made to fail in turn (as a full disk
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
#include <map>

#include "app/check.h"
#include "app/csvio.h"
#include "app/mainmenu.h"
#include "app/startup.h"
#include "console/files.h"
#include "console/format.h"
#include "console/journal.h"
#include "console/keys.h"
#include "console/scripted_terminal.h"
#include "customers/store/custdb.h"
#include "customers/store/dbstartup.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/linestock.h"
#include "receivables/store/monthfile.h"
#include "stock/store/stockindex.h"
#include "stock/store/stockitem.h"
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
    SetTerminal(prog.con, &term);
    prog.con.clock.virtualTime = true;
    prog.con.clock.virtualSeconds = 10 * 3600;
    SetMousePresent(prog.con, true);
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
         t.Shown("will be completed at the next start") ||
         t.Shown("The quantity was not changed:") ||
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

// The folder a suite's runs work under, in memory where the system has it (every unit flushes
// its files, which on a disk is a wait for each of the many runs), holding the fixture the
// runs copy; the folder the test began in is gone back to at the end.
class FaultFolders : public ::testing::Test {
 protected:
  // The folder (named from prefix) and its `fixture` folder, made current, with a fresh journal
  // whatever a test before left.
  void MakeFolders(const std::string& prefix) {
    std::string pattern = (fs::is_directory("/dev/shm") ? std::string("/dev/shm/") : std::string("/tmp/")) + prefix + "-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fixture = root / "fixture";
    fs::create_directories(fixture);
    previous = fs::current_path();
    fs::current_path(fixture);
    (void)RecoverJournal();
  }
  void TearDown() override {
    fs::current_path(previous);
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // ADAMS, BAKER and CHEN (accounts 32001-32003) written into the current folder through db.
  static void WriteCustomers(CustomerDb& db) {
    for (const char* name : {"ADAMS", "BAKER", "CHEN"}) {
      db.current = static_cast<int16_t>(db.top + 1);
      db.record = BlankRecord();
      Field(db.record, 1) = "01-15-93";
      Field(db.record, 2) = std::to_string(32001 + db.top);
      Field(db.record, 3) = name;
      ASSERT_TRUE(WriteRecord(db));
    }
  }
  // The settings files of the small business, in the current folder.
  static void WriteSettingsFiles() {
    WriteFile("cohead.dta", "\"ACME\"\r\n\"1 MAIN ST\"\r\n\"SPRINGFIELD\"\r\n\"555-0100\"\r\n");
    WriteFile("closing.dat", "\"THANK YOU\"\r\n");
    WriteFile("colordef.dat", "\"9\"\r\n");
    WriteFile("taxdef.dat", "\"0.06\"\r\n");
    WriteFile("dontread.dta", "\"\"\r\n");
  }
  // A fresh copy of the fixture as the folder work, made current.
  void FreshCopy(const fs::path& work) {
    fs::current_path(root);
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::copy(fixture, work, fs::copy_options::recursive);
    fs::current_path(work);
  }

  fs::path root, fixture, previous;
};

class FaultInjection : public FaultFolders {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MakeFolders("quillon-faults"));
    work = root / "work";
    CustomerDb db;
    ASSERT_NO_FATAL_FAILURE(WriteCustomers(db));
    WriteSettingsFiles();
    WriteFile("STOCK.DAT", "");
    records = ReadFile("record.dta");
    fs::current_path(previous);
  }

  // A fresh copy of the fixture as the working folder, made current.
  void FreshWork() { FreshCopy(work); }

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

  fs::path work;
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

// ---- The units of the books ----------------------------------------------------------------------
// A small business: ADAMS (account 32001) owes on invoices 100001 (600.00, slot A) and 100002
// (375.41, slot B); STOCK.DAT holds B12 (25 on hand) and C7 (10). Each piece of work below is
// run from start-up with a fault: a kill at every point between the system calls that change a
// file, and, separately, every write failing in turn. After each, a fresh start reaches the
// main menu, the check finds the books agreeing, no journal or temporary is left, stock is
// conserved (on hand plus the quantities on stored invoices is what it was, or what the unit
// committed) and the money of a batch is in the invoices paid or in Credit.act.
namespace {
struct BooksScenario {
  const char* name;
  std::function<void(ScriptedTerminal&)> keys;
  // Work done without the screens (the import): true when it reported a failure.
  std::function<bool()> direct;
  int stockAdded = 0;      // what the unit adds to stock when it is committed
  double moneyIn = 0;      // what the unit adds to payments and credit when it is committed
  int customersAdded = 0;  // records the unit adds
  // What a run without a fault must have left, beyond the figures above.
  std::function<bool()> done = nullptr;
  // The next start undoes the unit it finds in the journal instead of completing it.
  bool undoneAtStart = false;
};

int OnHand(const std::string& number) {
  std::string file = ReadFile("STOCK.DAT");
  for (size_t at = 0; at + kStockRecordBytes <= file.size(); at += kStockRecordBytes) {
    StockItem item = UnpackStockItem(file.substr(at, kStockRecordBytes));
    if (TrimRight(item.itemNumber) == number) return item.onHand;
  }
  return -1;
}

// The CSV of n customers as the import takes it.
std::string CsvOfCustomers(int n) {
  const std::vector<std::string> names = CustomerCsvHeader();
  std::string csv = "\"" + names[2] + "\",\"" + names[3] + "\"\r\n";
  for (int i = 0; i < n; ++i) csv += std::to_string(50000 + i) + ",IMPORTED " + std::to_string(i) + "\r\n";
  return csv;
}

void LookUpAdams(ScriptedTerminal& t) { t.Alt('l').Key(Key::Enter).Type("ADAMS\r").Key(Key::Esc); }

// Invoice A of ADAMS read (no access code: it is only shown), then the posting of 100.00.
void PostOnInvoiceA(ScriptedTerminal& t, char type) {
  LookUpAdams(t);
  t.Alt('i').Key(Key::Enter).Type("A").Key(Key::Enter);  // slot A, no access code
  t.Type(" ").Key(Key::Enter).Key(Key::Esc);             // its summary, then the slot choice left
  t.Alt('a').Key(Key::Enter);                            // Credit or debit current invoice
  t.Key(type).Type("100").Key(Key::Enter).Type("03-05-95").Key(Key::Enter);
  t.Type(type == 'p' ? "CASH" : "RETURNED CHECK").Key(Key::Enter).Key('y').Key(Key::Enter);
}

const BooksScenario kBooksScenarios[] = {
    {"invoice with stock moves",
     [](ScriptedTerminal& t) {
       LookUpAdams(t);
       t.Alt('i').Key(Key::Down).Key(Key::Enter);
       t.Type("03-04-95").Key(Key::Esc).Type("y");
       t.Type("n").Type("b12").Key(Key::Enter).Type("y").Type("3").Key(Key::Enter);
       t.Type("n").Type("c7").Key(Key::Enter).Type("y").Type("2").Key(Key::Enter);
       t.Type("n").Key(Key::Enter);  // no list, an empty item number ends the adding
       t.Type(" ").Key(Key::Enter);  // the summary's page and its transactions
       t.Type("n").Type("n");        // no printing, no posting
     },
     nullptr, 0, 0, 0,
     [] {
       Invoice inv;
       return ReadInvoice(100003, inv).found() && inv.itemCount == 2 && OnHand("B12") == 22 &&
              OnHand("C7") == 8;
     }},
    {"payment", [](ScriptedTerminal& t) { PostOnInvoiceA(t, 'p'); }, nullptr, 0, 100, 0},
    {"debit", [](ScriptedTerminal& t) { PostOnInvoiceA(t, 'd'); }, nullptr, 0, -100, 0},
    {"batch payment with an overpayment",
     [](ScriptedTerminal& t) {
       t.Alt('a').Key(Key::Down).Key(Key::Down).Key(Key::Enter);
       t.Key(Key::Enter).Type("03-06-95").Key(Key::Enter).Type("32001").Key(Key::Enter);
       t.Type("1200.00").Key(Key::Enter).Type("CK 77").Key(Key::Enter).Key(Key::Enter);
       t.Type("n");  // no other account
     },
     nullptr, 0, 1200, 0},
    {"stock edit",
     [](ScriptedTerminal& t) {
       t.Alt('n').Key(Key::End).Key(Key::Enter);  // Edit stock item
       t.Type("736\r").Type("nB12\rx").Type("n").Key(Key::Esc).Type("a5\rn");
     },
     nullptr, 5, 0, 0},
    {"import of 1000 customers", nullptr,
     [] {
       ImportReport r = ImportCustomersCsv(CsvOfCustomers(1000), false);
       return !r.ok;
     },
     0, 0, 1000, nullptr, true},
    {"import of stock counts", nullptr,
     [] {
       ImportReport r = ImportStockCsv("ITEM NUMBER,ON HAND\r\nB12,30\r\n", false, true);
       return !r.ok;
     },
     5, 0, 0, [] { return OnHand("B12") == 30; }, true},
    {"memo save",
     [](ScriptedTerminal& t) {
       t.Key(Key::F8).Key(Key::Enter).Type("call back").Key(Key::Esc).Key(Key::Enter).Key('x');
     },
     nullptr, 0, 0, 0, [] { return ReadFile("Memopad.pad").find("call back") != std::string::npos; }},
};

// Stock on hand plus the quantities on the stored invoices, item by item.
std::map<std::string, double> StockHeld() {
  std::map<std::string, double> held;
  std::string file = ReadFile("STOCK.DAT");
  for (size_t at = 0; at + kStockRecordBytes <= file.size(); at += kStockRecordBytes) {
    StockItem item = UnpackStockItem(file.substr(at, kStockRecordBytes));
    held[TrimRight(item.itemNumber)] += item.onHand;
  }
  for (int32_t n = 100001; n <= 100010; ++n) {
    Invoice inv;
    if (!ReadInvoice(n, inv).found()) continue;
    for (int i = 0; i < inv.itemCount; ++i)
      held[StockLookupText(inv.items[i].itemNumber)] += NumberValue(inv.items[i].quantity);
  }
  return held;
}

// The payments and debits on ADAMS's invoices plus the credit kept in Credit.act.
double MoneyIn() {
  double money = 0;
  for (int32_t n : {100001, 100002}) {
    Invoice inv;
    if (!ReadInvoice(n, inv).found()) continue;
    for (int t = 0; t < inv.transactionCount; ++t) money += NumberValue(inv.transactions[t].amount);
  }
  std::string credit = ReadFile("Credit.act");
  std::vector<std::string> lines;
  for (size_t at = 0; at < credit.size();) {
    size_t end = credit.find("\r\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(credit.substr(at, end - at));
    at = end + 3;
  }
  for (size_t i = 5; i < lines.size(); i += 6) money += NumberValue(lines[i]);
  return RoundToPlaces(money, 2);
}

class BooksUnderFaults : public FaultFolders {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MakeFolders("quillon-books"));
    CustomerDb db;
    ASSERT_NO_FATAL_FAILURE(WriteCustomers(db));
    db.current = 1;
    ASSERT_TRUE(ReadRecord(db));
    for (const char* amount : {"600.00", "375.41"}) {
      InvoiceState st;
      ASSERT_NE(NewInvoiceNumber(db.lastInvoice, st.invoice), 0);
      st.flags.newInvoice = true;
      st.invoice.slot = static_cast<int16_t>(FindFreeInvoiceSlot(db.record));
      st.invoice.header[0] = "02-01-95";
      st.invoice.header[6] = "REPAIR";
      st.invoice.header[7] = amount;
      ASSERT_TRUE(StoreInvoice(st, db.record, 1, db.lastInvoice).stored());
      ASSERT_TRUE(WriteRecord(db));
    }
    std::string stock;
    for (auto [number, onHand] : {std::pair<const char*, int>{"B12", 25}, {"C7", 10}}) {
      StockItem item;
      item.itemNumber = number;
      item.description = std::string("PART ") + number;
      item.unitPrice = 9.95f;
      item.onHand = static_cast<int16_t>(onHand);
      stock += PackStockItem(item);
    }
    WriteFile("STOCK.DAT", stock);
    WriteSettingsFiles();
    ASSERT_TRUE(CheckDataFolder().empty());
    stockBefore = StockHeld();
    moneyBefore = MoneyIn();
    fs::current_path(previous);
  }

  // The scenario in a child process on a fresh copy of the fixture (folder `work`), with a
  // fault set up by arm; the child writes what it saw into `seen` beside it.
  ChildEnd Run(const BooksScenario& s, const fs::path& work, const std::function<void()>& arm) {
    FreshCopy(work);
    fs::remove(work.string() + ".seen");
    return RunInChild(60, [&] {
      ProgramRun run;
      long writes0 = FileWritesTaken(), steps0 = FileStepsTaken();
      bool failure = false, started = true;
      arm();
      if (s.direct) {
        failure = s.direct();
      } else {
        started = run.Go(s.keys);
        failure = FailureShown(run.term);
      }
      SetWriteFailureAfter(-1);
      SetKillAtFileStep(-1);
      std::ofstream seen(work.string() + ".seen");
      seen << (FileWritesTaken() - writes0) << " " << (FileStepsTaken() - steps0) << " "
           << (failure ? 1 : 0) << " " << (started ? 1 : 0) << "\n";
      return 0;
    });
  }

  // After a run: the fresh start, then the books.
  void CheckBooks(const BooksScenario& s, bool mayBeUndone, const fs::path& work,
                  const std::string& where) {
    fs::current_path(work);
    const bool journal = fs::exists("quillon.jnl");
    ProgramRun next;
    ASSERT_TRUE(next.Go([](ScriptedTerminal&) {}, journal)) << where;
    EXPECT_TRUE(next.term.Shown("Top of database: Record #")) << where;
    for (const std::string& line : CheckDataFolder()) ADD_FAILURE() << where << ": " << line;
    for (const char* folder : {".", "invoice"})
      for (const auto& e : fs::directory_iterator(work / folder))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
            << where << ": " << e.path();
    // Stock: as before the unit, or as the unit committed it.
    std::map<std::string, double> held = StockHeld();
    std::map<std::string, double> committed = stockBefore;
    committed["B12"] += s.stockAdded;
    EXPECT_TRUE(held == committed || (mayBeUndone && held == stockBefore))
        << where << ": B12 " << held["B12"] << ", C7 " << held["C7"];
    // Money: in the invoices or in Credit.act, all of it or none.
    double money = MoneyIn();
    EXPECT_TRUE(money == RoundToPlaces(moneyBefore + s.moneyIn, 2) || (mayBeUndone && money == moneyBefore))
        << where << ": " << money;
    // Customers: all of an import or none.
    int records = static_cast<int>(ReadFile("record.dta").size() / kRecordBytes);
    EXPECT_TRUE(records == 3 + s.customersAdded || (mayBeUndone && records == 3)) << where << ": " << records;
    // Found in the journal, an import was cut off before it said it was done: all of it is
    // undone, never completed.
    if (journal && s.undoneAtStart) {
      EXPECT_EQ(records, 3) << where << ": not undone";
      EXPECT_TRUE(held == stockBefore) << where << ": not undone";
      EXPECT_FALSE(next.term.Shown("was completed")) << where;
    }
    EXPECT_EQ(next.prog.db.top, records) << where;
    if (!mayBeUndone && s.done) {
      EXPECT_TRUE(s.done()) << where << ": the work was not done";
    }
    fs::current_path(root);
  }

  std::map<std::string, double> stockBefore;
  double moneyBefore = 0;
};
}  // namespace

TEST_F(BooksUnderFaults, EachUnitIsWholeAfterAKillAtEveryFileCall) {
  for (const BooksScenario& s : kBooksScenarios) {
    const fs::path work = root / "work";
    ChildEnd clean = Run(s, work, [] {});
    ASSERT_EQ(clean.status, 0) << s.name;
    Seen baseline = ReadSeen(work.string() + ".seen");
    EXPECT_EQ(baseline.failure, 0) << s.name;
    CheckBooks(s, false, work, std::string(s.name) + ", no fault");
    ASSERT_GT(baseline.steps, 0) << s.name;
    for (long k = 0; k < baseline.steps; ++k) {
      ChildEnd end = Run(s, work, [k] { SetKillAtFileStep(static_cast<int>(k)); });
      std::string where = std::string(s.name) + ", killed at point " + std::to_string(k + 1);
      EXPECT_EQ(end.signal, SIGKILL) << where;
      CheckBooks(s, true, work, where);
    }
  }
}

TEST_F(BooksUnderFaults, EachUnitIsWholeWhenAnyOfItsWritesFails) {
  for (const BooksScenario& s : kBooksScenarios) {
    const fs::path work = root / "work";
    ChildEnd clean = Run(s, work, [] {});
    ASSERT_EQ(clean.status, 0) << s.name;
    Seen baseline = ReadSeen(work.string() + ".seen");
    ASSERT_GT(baseline.writes, 0) << s.name;
    for (long i = 0; i < baseline.writes; ++i) {
      ChildEnd end = Run(s, work, [i] { SetWriteFailureAfter(static_cast<int>(i)); });
      std::string where = std::string(s.name) + ", write " + std::to_string(i + 1) + " fails";
      EXPECT_EQ(end.signal, 0) << where;
      Seen seen = ReadSeen(work.string() + ".seen");
      EXPECT_EQ(seen.failure, 1) << where << ": the failure was not shown";
      CheckBooks(s, true, work, where);
    }
  }
}
