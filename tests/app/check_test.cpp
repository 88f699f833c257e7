// quillon check: a small business made through the stores' own writers, then one thing in its
// files altered at a time; the check must name exactly what disagrees, and nothing in a folder
// whose files agree (a deleted customer's invoice and a tax rate changed after an invoice was
// stored included).
#include "app/check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/mainmenu.h"
#include "app/startup.h"
#include "console/keys.h"
#include "console/datafolder.h"
#include "console/format.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/invoice.h"
#include "receivables/screens/posting.h"
#include "receivables/store/monthfile.h"
#include "receivables/store/posting.h"
#include "stock/store/stockindex.h"
#include "stock/store/stockitem.h"
#include "support/harness.h"
#include "support/run_quillon.h"
#include "support/scoped_env.h"
#include "support/time_limit.h"

namespace {
using Lines = std::vector<std::string>;

CustomerRecord Customer(const std::string& account, const std::string& name) {
  CustomerRecord rec = BlankRecord();
  Field(rec, 1) = "01-02-27";
  Field(rec, 2) = account;
  Field(rec, 3) = name;
  Field(rec, 20) = ".06";
  return rec;
}

// A new invoice of the current customer, stored and summarised in its first free slot.
void NewInvoice(CustomerDb& db, const std::string& date, const std::vector<CodeItem>& lines,
                const std::string& otherCharges, const std::string& charge) {
  InvoiceState st;
  ASSERT_NE(NewInvoiceNumber(db.lastInvoice, st.invoice), 0);
  st.flags.newInvoice = true;
  Invoice& inv = st.invoice;
  inv.slot = static_cast<int16_t>(FindFreeInvoiceSlot(db.record));
  inv.header[0] = date;
  for (int f = 2; f <= 5; ++f) inv.header[f - 1] = "*";
  inv.header[5] = otherCharges;
  inv.header[6] = charge.empty() ? "" : "DISPOSAL OF OLD FIXTURES";
  inv.header[7] = charge;
  for (size_t i = 0; i < lines.size(); ++i) inv.items[i] = lines[i];
  inv.itemCount = static_cast<int16_t>(lines.size());
  ASSERT_TRUE(StoreInvoice(st, db.record, db.current, db.lastInvoice).stored());
  ASSERT_TRUE(WriteRecord(db));
}

// A payment or debit on invoice n of the current customer, posted as the posting screen does:
// the invoice stored again, the record written, the month-file entry appended.
void Post(CustomerDb& db, int32_t n, const std::string& type, const std::string& amount,
          const std::string& date) {
  InvoiceState st;
  ASSERT_TRUE(ReadInvoice(n, st.invoice).found());
  for (int s = 1; s <= kInvoiceSlots; ++s)
    if (NumberValue(GetInvoiceSlot(db.record, s).number) == n) st.invoice.slot = static_cast<int16_t>(s);
  ASSERT_TRUE(AddTransaction(st.invoice, {type, amount, date, "CHECK 101"}));
  st.flags.existingInvoice = true;
  ASSERT_TRUE(StoreInvoice(st, db.record, db.current, db.lastInvoice).stored());
  ASSERT_TRUE(WriteRecord(db));
  ASSERT_TRUE(AppendLedgerEntry(
                  LedgerEntryFor(st.invoice, st.invoice.transactionCount, db.record, db.current))
                  .ok);
}

void Select(CustomerDb& db, int n) {
  db.current = static_cast<int16_t>(n);
  ASSERT_TRUE(ReadRecord(db));
}

// Three customers in the current folder:
//   record 1: invoice 100001 (3 x B12 at 9.95, a 15.00 charge, 12.50* other charges, tax .06),
//             paid 20.00 in January;
//   record 2: invoice 100002 (2 hours at 65, tax .06), paid 100.00 in January, a 25.00 debit
//             in February, and the customer's rate raised to .07 afterwards;
//   record 3: invoice 100003, then the customer deleted (the invoice stays on file).
// Two stock items.
void MakeBusiness() {
  CustomerDb db;
  db.current = 1;
  db.record = Customer("32001", "SMITH,JOHN");
  ASSERT_TRUE(WriteRecord(db));
  NewInvoice(db, "01-15-27", {{"3", "B12", "BREAKER 20A SINGLE POLE", "9.95"}}, "12.50*", "15.00");
  Post(db, 100001, "P", "20.00", "01-20-27");

  db.current = 2;
  db.record = Customer("32002", "OKAFOR,MARIA");
  ASSERT_TRUE(WriteRecord(db));
  NewInvoice(db, "01-16-27", {{"2", "SVC-HR", "LABOUR PER HOUR", "65"}}, "", "");
  Post(db, 100002, "P", "100.00", "01-22-27");
  Post(db, 100002, "D", "-25.00", "02-03-27");
  Select(db, 2);
  Field(db.record, 20) = ".07";
  ASSERT_TRUE(WriteRecord(db));

  db.current = 3;
  db.record = Customer("32003", "NGUYEN,DAVID");
  ASSERT_TRUE(WriteRecord(db));
  NewInvoice(db, "01-17-27", {{"1", "C7", "CONDUIT 3/4 IN. 10 FT", "6.75"}}, "", "");
  Select(db, 3);
  ASSERT_TRUE(DeleteRecord(db));

  StockItem b12, c7;
  b12.itemNumber = "B12";
  b12.onHand = 37;
  c7.itemNumber = "C7";
  c7.onHand = 59;
  ASSERT_TRUE(WriteStockRecord("", 1, b12));
  ASSERT_TRUE(WriteStockRecord("", 2, c7));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The one place where `from` stands in the file becomes `to`.
void Replace(const std::string& path, const std::string& from, const std::string& to) {
  std::string bytes = ReadFile(path);
  size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from << " is not in " << path;
  ASSERT_EQ(bytes.find(from, at + 1), std::string::npos) << from << " is in " << path << " twice";
  WriteFile(path, bytes.replace(at, from.size(), to));
}

// Field n of record r in record.dta becomes the text, blank-padded to the field's width.
void SetRecordField(int r, int n, const std::string& text) {
  std::string bytes = ReadFile(kRecordFile);
  size_t at = static_cast<size_t>(r - 1) * kRecordBytes + static_cast<size_t>(FieldOffset(n));
  ASSERT_LE(at + static_cast<size_t>(FieldWidth(n)), bytes.size());
  bytes.replace(at, static_cast<size_t>(FieldWidth(n)),
                PadRight(text, static_cast<size_t>(FieldWidth(n))));
  WriteFile(kRecordFile, bytes);
}

void Append(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// What every file of the folder holds, by name.
std::map<std::string, std::string> FolderBytes() {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator("."))
    if (e.is_regular_file()) files[e.path().string()] = ReadFile(e.path().string());
  return files;
}


struct Alteration {
  const char* what;
  std::function<void()> alter;
  Lines expected;
};
}  // namespace

TEST(Check, AFolderWhoseFilesAgreeGivesNoLine) {
  TempFolder folder;
  MakeBusiness();
  if (HasFatalFailure()) return;
  // The deleted customer's invoice is on file and in no slot; the second customer's rate is no
  // longer the one its invoice was stored at; neither is a disagreement.
  EXPECT_TRUE(folder.Exists("invoice/100001"));
  EXPECT_NE(folder.Read("invoice/100001").find("\xFF" "100003"), std::string::npos);
  EXPECT_EQ(CheckDataFolder(), Lines{});
}

TEST(Check, EachAlterationGivesItsLine) {
  const Alteration cases[] = {
      {"slot total", [] { SetRecordField(1, 23, "60.40"); },
       {"record 1 slot A: total 60.40, but invoice 100001 has 60.04"}},
      {"slot balance", [] { SetRecordField(1, 24, "41.04"); },
       {"record 1 slot A: balance due 41.04, but invoice 100001 has 40.04"}},
      {"slot sales tax", [] { SetRecordField(1, 37, "2.96"); },
       {"record 1 slot A: sales tax 2.96, but invoice 100001 has 2.69"}},
      {"slot sales tax at a rate changed since", [] { SetRecordField(2, 37, "9.10"); },
       {"record 2 slot A: sales tax 9.10, but invoice 100002 has 7.80"}},
      {"slot date", [] { SetRecordField(2, 22, "01-19-27"); },
       {"record 2 slot A: date 01-19-27, but invoice 100002 has 01-16-27"}},
      {"slot naming an invoice never stored",
       [] { SetRecordField(1, 21, "100009"); },
       {"record 1 slot A: invoice 100009 is in no group file",
        "invoice 100001 of record 1 is in no slot"}},
      {"invoice in no slot", [] { SetRecordField(2, 21, ""); },
       {"invoice 100002 of record 2 is in no slot"}},
      {"invoice in two slots",
       [] {
         SetRecordField(2, 25, "100001");
         SetRecordField(2, 26, "01-15-27");
         SetRecordField(2, 27, "60.04");
         SetRecordField(2, 28, "40.04");
         SetRecordField(2, 38, "2.69");
       },
       {"record 2 slot B: invoice 100001 is filed under record 1",
        "invoice 100001 is in 2 slots: record 1 slot A and record 2 slot B"}},
      {"invoice filed under another record",
       [] { Replace("invoice/100001", "\"2\"\"130\"", "\"1\"\"130\""); },
       {"record 2 slot A: invoice 100002 is filed under record 1"}},
      {"a code line's price",
       [] { Replace("invoice/100001", "\"9.95\"", "\"9.96\""); },
       {"invoice 100001: its lines and charges add up to 57.38, but its sub-total is 57.35"}},
      {"the sub-total", [] { Replace("invoice/100001", "\"57.35", "\"58.35"); },
       {"invoice 100001: its lines and charges add up to 57.35, but its sub-total is 58.35"}},
      {"the total", [] { Replace("invoice/100001", "\"137.80\"", "\"137.81\""); },
       {"record 2 slot A: total 137.80, but invoice 100002 has 137.81",
        "record 2 slot A: balance due 62.80, but invoice 100002 has 62.81",
        "invoice 100002: sub-total 130.00 + sales tax 7.80 is 137.80, but its total is 137.81"}},
      {"the amount paid", [] { Replace("invoice/100001", "\"137.80\"\"75\"", "\"137.80\"\"70\""); },
       {"invoice 100002: amount paid 70.00, but its payments and debits add up to 75.00"}},
      {"a month-file entry's amount", [] { Replace("0127.dat", "\"20.00\"", "\"25.00\""); },
       {"invoice 100001: payments and debits of 20.00, but the month files hold 25.00 for it"}},
      {"a month file lost", [] { std::filesystem::remove("0227.dat"); },
       {"invoice 100002: payments and debits of 75.00, but the month files hold 100.00 for it"}},
      {"a payment left out of its invoice",
       [] {
         Append("0127.dat", LedgerEntryText({"01-28-27", "32001", "5.00", "CASH", "100001", "1",
                                             "0", "4.72", ".28"}));
       },
       {"invoice 100001: payments and debits of 20.00, but the month files hold 25.00 for it"}},
      {"a month-file entry for an invoice never stored",
       [] {
         Append("0127.dat", LedgerEntryText({"01-28-27", "32001", "5.00", "CASH", "100099", "1",
                                             "0", "4.72", ".28"}));
       },
       {"0127.dat: an entry for invoice 100099, which is in no group file"}},
      {"a month file ending inside an entry",
       [] { Append("0227.dat", "\"02-04-27\"\"32002\"\"5.00\"\r\n"); },
       {"0227.dat: ends inside an entry"}},
      {"a torn customer record", [] { Append(kRecordFile, "0123456789"); },
       {"record.dta: 2314 bytes, not a whole number of 768-byte records: the last record is "
        "torn"}},
      {"a torn stock record", [] { Append(kStockFile, "B15  "); },
       {"STOCK.DAT: 227 bytes, not a whole number of 111-byte records: the last record is torn"}},
      {"a journal left over", [] { WriteFile("quillon.jnl", "half a unit"); },
       {"quillon.jnl: a journal is left over: a change may be unfinished"}},
      {"temporaries left over",
       [] {
         WriteFile("record.dta.tmpAb12Cd", "x");
         WriteFile("invoice/100001.tmpZz9Yy8", "x");
       },
       {"record.dta.tmpAb12Cd: a temporary left over from an interrupted write",
        "invoice/100001.tmpZz9Yy8: a temporary left over from an interrupted write"}},
      {"a group file cut short",
       [] {
         std::string bytes = ReadFile("invoice/100001");
         WriteFile("invoice/100001", bytes.substr(0, bytes.find("SMITH")));
       },
       {"invoice/100001: the block of invoice 100001 is cut short",
        "record 1 slot A: invoice 100001 is in no group file",
        "0127.dat: an entry for invoice 100001, which is in no group file"}},
      {"an invoice in another group's file",
       [] {
         std::string bytes = ReadFile("invoice/100001");
         std::filesystem::remove("invoice/100001");
         WriteFile("invoice/100011", bytes);
       },
       {"invoice/100011: invoice 100003 belongs in invoice/100001",
        "invoice/100011: invoice 100002 belongs in invoice/100001",
        "invoice/100011: invoice 100001 belongs in invoice/100001",
        "record 1 slot A: invoice 100001 is in no group file",
        "record 2 slot A: invoice 100002 is in no group file",
        "0127.dat: an entry for invoice 100001, which is in no group file",
        "0127.dat: an entry for invoice 100002, which is in no group file",
        "0227.dat: an entry for invoice 100002, which is in no group file"}},
  };
  for (const Alteration& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    MakeBusiness();
    if (HasFatalFailure()) return;
    c.alter();
    if (HasFatalFailure()) return;
    EXPECT_EQ(CheckDataFolder(), c.expected);
  }
}

// Invoices of every kind of figure the system's arithmetic meets (single-precision
// extensions, half cents of tax, marked amounts, rates of four places, rates changed after the
// invoice was stored, payments and debits of any cents) agree as the stores write them.
TEST(Check, ManyInvoicesOfAwkwardFiguresAgree) {
  TempFolder folder;
  std::mt19937 gen(27);  // the engine's output is the same everywhere
  auto pick = [&](uint32_t n) { return gen() % n; };
  const char* const rates[] = {".06", ".0725", ".085", "0", ".05", "6", ".0625"};
  const char* const prices[] = {"9.95", "6.75", "1.2", "0.335", "65", "139", "24.5", "0.05"};
  CustomerDb db;
  for (int r = 1; r <= 12; ++r) {
    db.current = static_cast<int16_t>(r);
    db.record = Customer(std::to_string(32000 + r), "CUSTOMER " + std::to_string(r));
    Field(db.record, 20) = rates[pick(7)];
    ASSERT_TRUE(WriteRecord(db));
    for (int k = 0; k < 4; ++k) {
      std::vector<CodeItem> lines;
      for (uint32_t i = 0, n = 1 + pick(5); i < n; ++i)
        lines.push_back({pick(4) == 0 ? "1.5" : std::to_string(1 + pick(9)),
                         pick(3) == 0 ? "P" + std::to_string(i) + "*" : "P" + std::to_string(i),
                         "PART", prices[pick(8)]});
      std::string other = pick(2) ? "" : std::to_string(pick(20)) + ".25" + (pick(2) ? "*" : "");
      std::string charge = pick(2) ? "" : std::to_string(pick(300)) + "." + std::to_string(pick(10)) + "5";
      NewInvoice(db, "01-1" + std::to_string(k) + "-27", lines, other, charge);
      if (HasFatalFailure()) return;
      int32_t n = db.lastInvoice;
      for (uint32_t t = 0, m = pick(4); t < m; ++t) {
        std::string cents = std::to_string(pick(100));
        if (cents.size() < 2) cents = "0" + cents;
        std::string amount = std::to_string(pick(90)) + "." + cents;
        bool debit = pick(4) == 0;
        Post(db, n, debit ? "D" : "P", (debit ? "-" : "") + amount,
             "0" + std::to_string(1 + pick(9)) + "-2" + std::to_string(pick(8)) + "-27");
        if (HasFatalFailure()) return;
      }
    }
    if (pick(3) == 0) {
      Select(db, r);
      Field(db.record, 20) = rates[pick(7)];
      ASSERT_TRUE(WriteRecord(db));
    }
  }
  EXPECT_EQ(CheckDataFolder(), Lines{});
}

TEST(Check, TheDemonstrationBusinessAgrees) {
  TempFolder folder;
  ASSERT_EQ(RunDemoCommand("shop"), 0);
  std::filesystem::current_path("shop");
  EXPECT_EQ(CheckDataFolder(), Lines{});
}

// The demonstration business after a payment, a debit and a batch payment with an
// overpayment, each made through its screen: still no line.
TEST(Check, PostingsMadeThroughTheScreensKeepTheBooksAgreeing) {
  Harness h;
  ASSERT_EQ(RunDemoCommand("shop"), 0);
  std::filesystem::current_path("shop");
  ScopedEnv printer("QUILLON_PRINTER", "printed.prn");
  h.term.Key('x').Key('x');
  EXPECT_FALSE(h.Run([&] {
    RunStartup(h.prog);
    RunMainMenu(h.prog);
  }));
  // Customer 1's invoice in slot A, read as the invoice screens leave it, then a payment and
  // (read again) a debit; each store shows the invoice's summary, its items and then its
  // transactions, waiting for a key after each.
  auto readSlotA = [&] {
    h.prog.db.current = 1;
    ASSERT_TRUE(ReadRecord(h.prog.db));
    InvoiceSlot slot = GetInvoiceSlot(h.prog.db.record, 1);
    ASSERT_TRUE(ReadInvoice(static_cast<int32_t>(NumberValue(slot.number)),
                            h.prog.invoicing.invoice).found());
    h.prog.invoicing.invoice.slot = 1;
    h.prog.invoicing.flags.ready = true;
  };
  readSlotA();
  if (HasFatalFailure()) return;
  h.term.Key('p').Type("12.34").Key(Key::Enter).Type("010327").Key(Key::Enter);
  h.term.Type("CASH").Key(Key::Enter).Key('y').Key(Key::Enter).Key(Key::Enter);
  ASSERT_TRUE(h.Run([&] { PostPayment(InvoiceDeskOf(h.prog)); })) << h.Screen();
  readSlotA();
  if (HasFatalFailure()) return;
  h.term.Key('d').Type("5.55").Key(Key::Enter).Type("010427").Key(Key::Enter);
  h.term.Type("BANK FEE").Key(Key::Enter).Key('y').Key(Key::Enter).Key(Key::Enter);
  ASSERT_TRUE(h.Run([&] { PostPayment(InvoiceDeskOf(h.prog)); }));
  EXPECT_NE(h.folder.Read("shop/0127.dat").find("BANK FEE"), std::string::npos);
  EXPECT_EQ(CheckDataFolder(), Lines{});

  // A cheque of 2000.00 from customer 3 (account 32003) pays every open invoice and leaves an
  // overpayment.
  h.term.Key(Key::Enter).Type("01-05-27").Key(Key::Enter).Type("32003").Key(Key::Enter);
  h.term.Type("2000.00").Key(Key::Enter).Type("CHECK 9").Key(Key::Enter).Key(Key::Enter);
  h.term.Key('n');
  h.Run([&] { CreditByAccount(InvoiceDeskOf(h.prog)); });
  EXPECT_TRUE(h.folder.Exists("shop/Credit.act"));
  EXPECT_NE(h.folder.Read("shop/0127.dat").find("CHECK 9/batch pymt."), std::string::npos);
  EXPECT_EQ(CheckDataFolder(), Lines{});
}

// A FIFO in the place of any file the check reads is named, never waited on.
TEST(Check, AFifoInPlaceOfAFileIsNamedAndNotWaitedOn) {
  const char* const names[] = {"record.dta", "STOCK.DAT", "invoice/100001", "0127.dat",
                               "quillon.jnl"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    TempFolder folder;
    MakeBusiness();
    if (HasFatalFailure()) return;
    std::filesystem::remove(name);
    ASSERT_EQ(mkfifo(name, 0644), 0);
    EXPECT_TRUE(FinishesWithin(20, [] {
      Lines lines = CheckDataFolder();
      std::string all;
      for (const std::string& l : lines) all += l + "\n";
      WriteFile("lines.txt", all);
      return 0;
    }));
    std::string named = std::string(name) + ": ";
    EXPECT_EQ(folder.Read("lines.txt"),
              named + (named == "quillon.jnl: "
                           ? "a journal is left over: a change may be unfinished\n"
                           : "cannot be read: it is not a regular file\n"));
  }
}

// The command: the lines, the count, the exit status; it writes nothing, takes no lock and
// runs while another Quillon holds the folder.
TEST(Check, TheCommandPrintsTheLinesAndACountAndWritesNothing) {
  TempFolder folder;
  std::filesystem::create_directory("shop");
  std::filesystem::current_path("shop");
  MakeBusiness();
  if (HasFatalFailure()) return;
  std::filesystem::current_path(folder.path());
  std::string out;
  std::map<std::string, std::string> before;
  {
    std::filesystem::current_path("shop");
    before = FolderBytes();
    std::filesystem::current_path(folder.path());
  }
  EXPECT_EQ(RunQuillon("check --data shop", out), 0);
  EXPECT_EQ(out, "0 disagreements found\n");
  EXPECT_EQ(RunQuillon("--data shop check", out), 0);
  EXPECT_EQ(out, "0 disagreements found\n");
  EXPECT_EQ(RunQuillon("check --data=shop", out), 0);

  std::filesystem::current_path("shop");
  EXPECT_EQ(FolderBytes(), before);
  EXPECT_FALSE(folder.Exists(std::string("shop/") + kLockFile));
  SetRecordField(1, 23, "60.40");
  WriteFile("quillon.jnl", "half a unit");
  // This process holds the folder as a running Quillon would.
  long holder = 0;
  std::string why;
  ASSERT_TRUE(TakeFolderLock(holder, why)) << why;
  before = FolderBytes();
  EXPECT_EQ(RunQuillon("check", out), 1);
  EXPECT_EQ(out,
            "record 1 slot A: total 60.40, but invoice 100001 has 60.04\n"
            "quillon.jnl: a journal is left over: a change may be unfinished\n"
            "2 disagreements found\n");
  EXPECT_EQ(FolderBytes(), before);
  std::filesystem::remove("quillon.jnl");
  EXPECT_EQ(RunQuillon("check", out), 1);
  EXPECT_EQ(out,
            "record 1 slot A: total 60.40, but invoice 100001 has 60.04\n"
            "1 disagreement found\n");
}

TEST(Check, ABadCommandLineEndsWithStatusTwo) {
  TempFolder folder;
  std::filesystem::create_directory("shop");
  const char* const bad[] = {"check --bogus", "check --data", "check -d", "check --data=",
                             "check shop", "check --data shop --data shop",
                             "--data shop check --data shop", "check --data shop extra"};
  for (const char* words : bad) {
    SCOPED_TRACE(words);
    std::string out;
    EXPECT_EQ(RunQuillon(words, out), 2);
    EXPECT_NE(out.find("Try 'quillon --help'"), std::string::npos) << out;
    EXPECT_EQ(out.find("disagreement"), std::string::npos) << out;
  }
  // A folder that is not there is no usage error, but the check cannot be made.
  std::string out;
  EXPECT_EQ(RunQuillon("check --data nowhere", out), 1);
  EXPECT_NE(out.find("cannot use the data folder nowhere"), std::string::npos) << out;
}

TEST(Check, TheHelpAndTheManualPageDescribeIt) {
  TempFolder folder;
  std::string out;
  EXPECT_EQ(RunQuillon("--help", out), 0);
  EXPECT_NE(out.find("  or:  quillon check [--data DIR]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  check [--data DIR]\n"), std::string::npos) << out;
  std::string manual = ReadFile(std::string(QUILLON_SOURCE_DIR) + "/quillon.1");
  EXPECT_NE(manual.find(".B quillon check\n"), std::string::npos);
  EXPECT_NE(manual.find(".B check \\fR[\\fB\\-\\-data \\fIDIR\\fR]\n"), std::string::npos);
  EXPECT_NE(manual.find("quillon.jnl"), std::string::npos);
}
