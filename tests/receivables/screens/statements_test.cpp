#include "receivables/screens/statements.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/keys.h"
#include "customers/store/custdb.h"
#include "receivables/golden.h"
#include "support/harness.h"
#include "support/pdf_text.h"
#include "support/scoped_env.h"

namespace {
struct Slot {
  const char *number, *date, *total, *balance;
};
struct Customer {
  const char *account, *name, *company;
  std::vector<Slot> slots;
};

// The golden customers, dated for a clock pinned to 03-15-1995.
const std::vector<Customer>& GoldenCustomers() {
  static const std::vector<Customer> customers = {
      // Two records of one customer (same key, same account): one statement.
      {"1001", "Adams, John", "Acme Supply",
       {{"100001", "12-15-94", "106.00", "56.00"}, {"100002", "12-14-94", "40.00", "40.00"}}},
      {"1001", "Adams, John", "Acme Supply", {{"100003", "02-13-95", "25.00", "25.00"}}},
      // Two customers without an account number, with the same key: two statements.
      {"", "Baker, Sue", "", {{"100004", "02-12-95", "10.00", "10.00"}}},
      {"", "Brown, Tom", "", {{"100005", "03-01-95", "5.00", "5.00"}}},
      // A credit and a balance that cancel out: the statement still closes on its own page.
      {"1005", "Carter, Ann", "Carter & Sons",
       {{"100006", "01-10-95", "20.00", "-20.00"}, {"100007", "03-10-95", "20.00", "20.00"}}},
      // A balance of a cent is not listed; a credit of two cents is.
      {"1006", "Davis, Ray", "", {{"100008", "03-01-95", "9.00", ".01"},
                                  {"100009", "03-02-95", "9.00", "-.02"}}},
      // Nothing open.
      {"1007", "Evans, Kim", "", {{"100010", "03-01-95", "9.00", "0.00"}}},
  };
  return customers;
}

struct StatementHarness : Harness {
  ScopedEnv printer{"QUILLON_PRINTER", "printed.prn"};

  StatementHarness() {
    term.keepScreens = true;
    con.clock.year = 1995, con.clock.month = 3, con.clock.day = 15;
    prog.settings.companyHeader = {"QUILLON TEST SHOP", "12 MAIN ST", "SPRINGFIELD IL 62701",
                                   "555-1234"};
    Add(GoldenCustomers());
  }
  void Add(const std::vector<Customer>& customers) {
    std::string file = folder.Read(kRecordFile);
    for (const Customer& cu : customers) {
      CustomerRecord r = BlankRecord();
      Field(r, 1) = "01-02-95";
      Field(r, 2) = cu.account;
      Field(r, 3) = cu.name;
      Field(r, 4) = cu.company;
      Field(r, 5) = "1 Elm St";
      Field(r, 6) = "Springfield IL";
      Field(r, 20) = ".06";
      for (size_t s = 0; s < cu.slots.size(); ++s) {
        int f = 21 + 4 * static_cast<int>(s);
        Field(r, f) = cu.slots[s].number;
        Field(r, f + 1) = cu.slots[s].date;
        Field(r, f + 2) = cu.slots[s].total;
        Field(r, f + 3) = cu.slots[s].balance;
      }
      file += PackRecord(r);
      ++prog.db.top;
      prog.db.index[prog.db.top] = EntryForRecord(prog.db.top, UnpackRecord(PackRecord(r)));
    }
    folder.Write(kRecordFile, file);
  }
  // The walk looks for a pause or abort key after each index entry it takes: n such looks
  // that find no key.
  StatementHarness& Idle(int n) {
    for (int i = 0; i < n; ++i) term.Move(1, 1);
    return *this;
  }
  // The printed bytes after the page-length command, which must open them.
  std::string Printed() {
    std::string bytes = folder.Read("printed.prn");
    EXPECT_EQ(bytes.substr(0, 3), std::string("\x1b" "C\x42"));
    return bytes.size() >= 3 ? bytes.substr(3) : "";
  }
};
}  // namespace

TEST(Statements, BatchRunOverTheGoldenCustomers) {
  StatementHarness h;
  h.term.Type("05-01-95").Key(Key::Enter).Key(Key::Enter);
  h.Idle(7).term.Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] {
    PrintBatchStatements(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
  }));
  ExpectGolden(h.Printed(), "statements_batch.txt");
  EXPECT_TRUE(h.term.Shown(std::string(22, ' ') + "Batch Total Balance Due: $   135.98"));
  // The sort stays in effect: keys ascending.
  for (int i = 1; i < h.prog.db.top; ++i)
    EXPECT_LE(KeyText(h.prog.db.index[i]), KeyText(h.prog.db.index[i + 1]));
}

TEST(Statements, AbortStillClosesTheStatementOnItsPage) {
  StatementHarness h;
  // "A" waits in the keyboard when the walk has taken its first entry, whose customer goes on
  // into the next entry.
  h.term.Type("05-01-95").Key(Key::Enter).Key(Key::Enter).Key('a').Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] {
    PrintBatchStatements(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
  }));
  std::string printed = h.Printed();
  EXPECT_TRUE(h.term.Shown("ABORT..."));
  EXPECT_NE(printed.find("PLEASE PAY >>>   Net Balance Due: $    25.00\r\n\f"), std::string::npos)
      << printed;
  EXPECT_EQ(printed.find("BAKER"), std::string::npos);
  EXPECT_NE(printed.find("Batch Total Balance Due: $    25.00"), std::string::npos);
}

TEST(Statements, IndividualStatementOfOneAccount) {
  StatementHarness h;
  h.term.Type("05-01-95").Key(Key::Enter).Key(Key::Enter);
  h.term.Type("1006").Key(Key::Enter);  // a credit only: nothing listed
  h.Idle(1).term.Key('x').Key('A');
  h.term.Key(Key::Enter).Type("1001").Key(Key::Enter);
  h.Idle(2).term.Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] {
    PrintIndividualStatement(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
  }));
  // Two jobs: the first only its form feed, the second the statement of account 1001.
  std::string bytes = h.folder.Read("printed.prn");
  ASSERT_EQ(bytes.substr(0, 4), std::string("\x1b" "C\x42\f"));
  ExpectGolden(bytes.substr(4 + 3), "statement_individual_1001.txt");
  EXPECT_TRUE(h.term.Shown(std::string(22, ' ') + " Total Balance Due: $   121.00"));
}

TEST(Statements, ManagementReportOnScreenAndPaper) {
  StatementHarness h;
  h.term.Key('h');
  h.Idle(7).term.Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] {
    ShowStatementsReport(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
  }));
  ExpectGolden(h.Printed(), "statements_report.txt");
}

TEST(Statements, ManagementReportScreenShowsAgeingAndCredits) {
  StatementHarness h;
  h.term.Key(Key::Enter);
  h.Idle(7);
  ASSERT_FALSE(h.Run([&] {
    ShowStatementsReport(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
  }));
  EXPECT_FALSE(h.folder.Exists("printed.prn"));
  std::string screen = h.Screen();
  EXPECT_NE(screen.find("   Bal. due.: $   -0.02 (CREDIT)"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Batch Total Balance Due: $   135.98"), std::string::npos) << screen;
  EXPECT_TRUE(h.term.Shown(" OVER 30 DAYS: "));
  EXPECT_EQ(h.Text(24, 23, 33), " Press <Esc> key for main menu...");
}

TEST(Statements, EscapeBeforePrintingPrintsNothing) {
  StatementHarness h;
  h.term.Type("05-01-95").Key(Key::Enter).Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] {
    PrintBatchStatements(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
  }));
  EXPECT_FALSE(h.folder.Exists("printed.prn"));
}

TEST(Statements, SlotDatesTypedAsSixDigitsAreAged) {
  // The slot's date field is 8 wide: a date typed as mmddyy comes back with two blanks after it.
  StatementHarness h;
  h.Add({{"2001", "Zorn, Al", "", {{"100011", "121594", "30.00", "30.00"}}}});
  h.term.Type("05-01-95").Key(Key::Enter).Key(Key::Enter).Type("2001").Key(Key::Enter);
  h.Idle(1).term.Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] {
    PrintIndividualStatement(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
  }));
  std::string printed = h.Printed();
  EXPECT_NE(printed.find(" OVER 60 DAYS: \r\n   Date: 121594     INVOICE #  100011 "),
            std::string::npos)
      << printed;
}

TEST(Statements, APdfRunSaysWhichFileItMade) {
  StatementHarness h;
  ScopedEnv pdf("QUILLON_PRINTER", "pdf:" + h.folder.path().string());
  h.term.keepScreens = true;
  h.term.Type("05-01-95").Key(Key::Enter).Key(Key::Enter);
  h.Idle(7).term.Key('x').Key(Key::Esc);
  h.Run([&] { PrintBatchStatements(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top); });
  EXPECT_TRUE(h.term.Shown(" Printed to the PDF file: "));
  bool made = false;
  for (const auto& e : std::filesystem::directory_iterator(h.folder.path()))
    made = made || e.path().filename().string().rfind("statements-", 0) == 0;
  EXPECT_TRUE(made);
}

// An individual statement ends with its foot's form feed and the run's own: the PDF ends on
// the statement's page, with no empty page after it.
TEST(Statements, AnIndividualStatementPdfIsOnePage) {
  StatementHarness h;
  h.Add({{"2001", "Zorn, Al", "", {{"100011", "12-15-94", "30.00", "30.00"}}}});
  ScopedEnv pdf("QUILLON_PRINTER", "pdf:" + h.folder.path().string() + "/pdfs");
  h.term.Type("05-01-95").Key(Key::Enter).Key(Key::Enter).Type("2001").Key(Key::Enter);
  h.Idle(1).term.Key('x').Key(Key::Esc);
  h.Run([&] { PrintIndividualStatement(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top); });
  std::string made;
  for (const auto& e : std::filesystem::directory_iterator(h.folder.path() / "pdfs"))
    if (e.path().filename().string().rfind("statement-", 0) == 0) made = e.path().string();
  ASSERT_FALSE(made.empty());
  EXPECT_NE(PdfInfo(made).find("Pages:           1\n"), std::string::npos) << PdfInfo(made);
  EXPECT_EQ(PdfPages(made).size(), 1u);
}
