#include "receivables/screens/statements.h"

#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/format.h"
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

  explicit StatementHarness(const std::vector<Customer>& customers = GoldenCustomers()) {
    term.keepScreens = true;
    con.clock.year = 1995, con.clock.month = 3, con.clock.day = 15;
    prog.settings.companyHeader = {"QUILLON TEST SHOP", "12 MAIN ST", "SPRINGFIELD IL 62701",
                                   "555-1234"};
    Add(customers);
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

namespace {
// ADAMS's two invoices net 0.008: a statement's foot prints it as 0.00, the report's as 0.01.
const std::vector<Customer>& RoundingCustomers() {
  static const std::vector<Customer> customers = {
      {"3001", "Adams, Jo", "", {{"200001", "03-01-95", "5.01", "5.008"},
                                 {"200002", "03-02-95", "5.00", "-5.00"}}},
      {"3002", "Baker, Al", "", {{"200003", "03-03-95", "25.00", "-25.00"}}},
      {"3003", "Carr, Lee", "", {{"200004", "03-04-95", "100.00", "100.00"}}},
  };
  return customers;
}

// The "$######.##" figures printed after each occurrence of `label`, as printed.
std::vector<std::string> FiguresAfter(const std::string& printed, const std::string& label) {
  std::vector<std::string> figures;
  for (size_t at = printed.find(label); at != std::string::npos;
       at = printed.find(label, at + 1))
    figures.push_back(printed.substr(at + label.size(), 10));
  return figures;
}

// The printed total must be the sum of the printed feet, to the cent.
void ExpectTotalIsSumOfFeet(const std::string& printed, const std::string& footLabel,
                            const std::string& totalLabel) {
  double sum = 0;
  for (const std::string& f : FiguresAfter(printed, footLabel)) sum += NumberValue(f.substr(1));
  std::vector<std::string> totals = FiguresAfter(printed, totalLabel);
  ASSERT_EQ(totals.size(), 1u) << printed;
  EXPECT_EQ(totals[0], FormatNumber("$######.##", sum)) << printed;
}

struct RoundingRun {
  const char* name;
  bool abortAfterFirst;
  std::vector<std::string> feet;
  std::string total;
};
}  // namespace

TEST(Statements, TheBatchTotalIsTheSumOfThePrintedFeet) {
  const RoundingRun runs[] = {
      {"whole run", false, {"$     0.00", "$   -25.00", "$   100.00"}, "$    75.00"},
      {"aborted after ADAMS", true, {"$     0.00"}, "$     0.00"},
  };
  for (const RoundingRun& run : runs) {
    StatementHarness h(RoundingCustomers());
    h.term.Type("05-01-95").Key(Key::Enter).Key(Key::Enter);
    if (run.abortAfterFirst) h.term.Key('a');
    else h.Idle(3);
    h.term.Key(Key::Esc);
    ASSERT_TRUE(h.Run([&] {
      PrintBatchStatements(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
    })) << run.name;
    const std::string printed = h.Printed();
    EXPECT_EQ(FiguresAfter(printed, "PLEASE PAY >>>   Net Balance Due: "), run.feet) << run.name;
    EXPECT_EQ(FiguresAfter(printed, "Batch Total Balance Due: "),
              std::vector<std::string>{run.total})
        << run.name;
    ExpectTotalIsSumOfFeet(printed, "PLEASE PAY >>>   Net Balance Due: ",
                           "Batch Total Balance Due: ");
    EXPECT_TRUE(h.term.Shown(std::string(22, ' ') + "Batch Total Balance Due: " + run.total))
        << run.name;
  }
}

TEST(Statements, TheReportTotalIsTheSumOfThePrintedFeet) {
  const RoundingRun runs[] = {
      {"whole run", false, {"$     0.01", "$   -25.00", "$   100.00"}, "$    75.01"},
      {"aborted after ADAMS", true, {"$     0.01"}, "$     0.01"},
  };
  for (const RoundingRun& run : runs) {
    StatementHarness h(RoundingCustomers());
    h.term.Key('h');
    if (run.abortAfterFirst) h.term.Key('a');
    else h.Idle(3);
    h.term.Key(Key::Esc);
    ASSERT_TRUE(h.Run([&] {
      ShowStatementsReport(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
    })) << run.name;
    const std::string printed = h.Printed();
    EXPECT_EQ(FiguresAfter(printed, "   Net Balance Due: "), run.feet) << run.name;
    EXPECT_EQ(FiguresAfter(printed, "Batch Total Balance Due: "),
              std::vector<std::string>{run.total})
        << run.name;
    ExpectTotalIsSumOfFeet(printed, "   Net Balance Due: ", "Batch Total Balance Due: ");
  }
}

TEST(Statements, TheIndividualTotalIsTheSumOfItsPrintedFeet) {
  // One account on two records with different keys: two statements, each of 1.005, which
  // prints as 1.01; their nets add up to 2.01, their feet to 2.02.
  StatementHarness h({{"4001", "Dunn, Pat", "", {{"300001", "03-01-95", "1.01", "1.005"}}},
                      {"4001", "Dunn, Pat", "Pat's Garage",
                       {{"300002", "03-02-95", "1.01", "1.005"}}}});
  h.term.Type("05-01-95").Key(Key::Enter).Key(Key::Enter).Type("4001").Key(Key::Enter);
  h.Idle(2).term.Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] {
    PrintIndividualStatement(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
  }));
  const std::string printed = h.Printed();
  EXPECT_EQ(FiguresAfter(printed, "PLEASE PAY >>>   Net Balance Due: "),
            (std::vector<std::string>{"$     1.01", "$     1.01"}))
      << printed;
  EXPECT_TRUE(h.term.Shown(std::string(22, ' ') + " Total Balance Due: $     2.02"));
}

TEST(Statements, TheRunScreenComesBackAfterTheNotAllPrintedNotice) {
  // The same run printed to a file and to a device that takes nothing: after the notice and
  // its key, the screen is the same as the run's that printed whole, cell for cell.
  auto run = [](const std::string& printer, bool notice) {
    StatementHarness h(RoundingCustomers());
    ScopedEnv dest("QUILLON_PRINTER", printer);
    h.term.Type("05-01-95").Key(Key::Enter).Key(Key::Enter);
    h.Idle(3);
    if (notice) h.term.Key('x');
    h.term.Key(Key::Esc);
    EXPECT_TRUE(h.Run([&] {
      PrintBatchStatements(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
    }));
    EXPECT_EQ(h.term.Shown(" Not all of it was printed on /dev/full. "), notice);
    return std::make_pair(TextMemoryOf(h.con), h.Screen());
  };
  const auto whole = run("printed.prn", false);
  const auto failed = run("/dev/full", true);
  EXPECT_TRUE(failed.first == whole.first) << failed.second << "\n---\n" << whole.second;
  EXPECT_NE(failed.second.find(std::string(22, ' ') + "Batch Total Balance Due: $    75.00"),
            std::string::npos)
      << failed.second;
}

namespace {
// More customers than the report's window has rows: their lines scroll through it, and a pause
// or the end shows the last of them.
std::vector<Customer> ManyCustomers() {
  static const char* const names[] = {"Nash, Ed",  "Moss, Di",  "Lane, Cy", "King, Bo",
                                      "Judd, Al",  "Ives, Flo", "Hart, Gus", "Gray, Hal",
                                      "Ford, Ida", "Esty, Jay", "Dunn, Kay", "Cole, Lou",
                                      "Bell, Max", "Ames, Ned"};
  std::vector<Customer> out;
  int invoice = 300001;
  for (int i = 0; i < 14; ++i) {
    Customer cu{"", names[i], i % 3 == 0 ? "Works Ltd" : "", {}};
    // The fixture's texts live as long as the tests (a deque never moves what it holds).
    static std::deque<std::string> texts;
    auto text = [&](const std::string& s) { return texts.emplace_back(s).c_str(); };
    cu.account = text(i == 5 ? "" : std::to_string(4000 + i));
    const int slots = 1 + i % 3;
    for (int s = 0; s < slots; ++s) {
      const int day = 1 + (i * 7 + s * 11) % 28;
      const std::string date = (s % 2 ? "01-" : "03-") + std::string(day < 10 ? "0" : "") +
                               std::to_string(day) + (i % 4 == 0 ? "-94" : "-95");
      const double total = 10.0 * (i + 1) + s;
      const double balance = i == 7 && s == 1 ? -12.5 : (i == 10 ? 0 : total - 2.25 * s);
      cu.slots.push_back({text(std::to_string(invoice++)), text(date),
                          text(FormatNumber("#####.##", total)),
                          text(FormatNumber("#####.##", balance))});
    }
    out.push_back(cu);
  }
  return out;
}

// What the report's window shows when it stops for a pause and at its end.
struct WindowScreens {
  std::string atPause, atEnd;
  Point cursorAtEnd;
  std::string printed;
};

WindowScreens RunLongReport(bool hardCopy, double frameSeconds) {
  WindowScreens out;
  StatementHarness h(ManyCustomers());
  h.term.frameSeconds = frameSeconds;
  h.term.Key(hardCopy ? 'h' : Key::Enter);
  h.Idle(8).term.Key('p').Key(Key::Enter);
  h.Idle(6).term.Key(Key::Esc);
  EXPECT_TRUE(h.Run([&] {
    ShowStatementsReport(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
  }));
  for (const std::string& s : h.term.screens)
    if (out.atPause.empty() && s.find(" PAUSE... Press <Enter> to continue...") != std::string::npos)
      out.atPause = s;
  out.atEnd = h.Screen();
  out.cursorAtEnd = CursorAt(h.con);
  if (hardCopy) out.printed = h.Printed();
  return out;
}
}  // namespace

// The window shows the same lines whether the terminal is sent every change or only some of
// them (a frame at most every so often): lines scrolled out unseen leave no trace.
TEST(Statements, ManagementReportWindowAtPauseAndEnd) {
  const struct {
    const char* name;
    bool hardCopy;
    double frameSeconds;
    const char* golden;
  } runs[] = {
      {"screen, every change sent", false, 0, "statements_report_window.txt"},
      {"screen, a frame an hour", false, 3600, "statements_report_window.txt"},
      {"hard copy, every change sent", true, 0, "statements_report_window_hardcopy.txt"},
      {"hard copy, a frame an hour", true, 3600, "statements_report_window_hardcopy.txt"},
  };
  for (const auto& run : runs) {
    WindowScreens w = RunLongReport(run.hardCopy, run.frameSeconds);
    ASSERT_FALSE(w.atPause.empty()) << run.name;
    ExpectGolden(w.atPause + "\n--- end ---\n" + w.atEnd + "\n", run.golden);
    EXPECT_EQ(w.cursorAtEnd.row, 23) << run.name;  // the foot of the window
    if (run.hardCopy) ExpectGolden(w.printed, "statements_report_long.txt");
  }
}

// On the real clock the keys are asked for only now and then, and the window is shown when
// they are: the run ends on the same window as on the test clock pinned to the same day.
TEST(Statements, ManagementReportWindowOnTheRealClock) {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  auto endWindow = [&](bool realClock, double frameSeconds) {
    StatementHarness h(ManyCustomers());
    h.con.clock.virtualTime = !realClock;
    h.con.clock.year = today.tm_year + 1900, h.con.clock.month = today.tm_mon + 1;
    h.con.clock.day = today.tm_mday;
    h.term.frameSeconds = frameSeconds;
    h.term.Key(Key::Enter);
    h.Idle(realClock ? 3 : 14).term.Key(Key::Esc);
    EXPECT_TRUE(h.Run([&] {
      ShowStatementsReport(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
    }));
    return h.Screen();
  };
  const std::string onTestClock = endWindow(false, 0);
  EXPECT_NE(onTestClock.find("Batch Total Balance Due: $  1718.75"), std::string::npos);
  for (double frameSeconds : {0.0, 3600.0})
    EXPECT_EQ(endWindow(true, frameSeconds), onTestClock) << "a frame every " << frameSeconds << " s";
}

// Every slot's invoice amount and balance is printed as the template prints its value, whatever
// form its field is in: as the program writes amounts, with leading noughts, too wide for the
// template, or in a form of its own.
TEST(Statements, SlotAmountsPrintAsTheTemplatePrintsTheirValues) {
  const struct {
    const char *total, *balance;
  } cases[] = {
      {"25.00", "25.00"},       {".50", ".50"},          {"0.50", "-.50"},
      {"00025.00", "-20.00"},   {"99999.99", "99999.99"}, {"-9999.99", "-9999.99"},
      {"-99999.9", "-99999.9"}, {"1.5", "1.5"},          {"  7.25", " 7.25"},
      {"12.345", "12.345"},     {"0.00", "3.00"},        {"-0.00", "-3.10"},
      {"100000.0", "12345.67"}, {"1e2", "-.02"},         {"5.00 x", "- 5.00"},
  };
  std::vector<Customer> customers;
  static std::vector<std::string> texts;  // the fixture's texts live as long as the test
  texts.reserve(64);
  int n = 0;
  for (const auto& c : cases) {
    ++n;
    const char* name =
        texts.emplace_back(std::string(1, static_cast<char>('A' + n)) + "ole, Ann").c_str();
    const char* account = texts.emplace_back(std::to_string(5000 + n)).c_str();
    const char* number = texts.emplace_back(std::to_string(400000 + n)).c_str();
    customers.push_back({account, name, "", {{number, "03-01-95", c.total, c.balance}}});
  }
  StatementHarness h(customers);
  h.term.Type("05-01-95").Key(Key::Enter).Key(Key::Enter);
  h.Idle(n).term.Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] {
    PrintBatchStatements(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
  }));
  const std::string printed = h.Printed();
  n = 0;
  for (const auto& c : cases) {
    ++n;
    const std::string invoice = "INVOICE #  " + std::to_string(400000 + n) + "     Invoice amt.: ";
    EXPECT_NE(printed.find(invoice + FormatNumber("$#####.##", NumberValue(c.total)) + "   \r\n"),
              std::string::npos)
        << "[" << c.total << "]\n" << printed;
    const size_t at = printed.find(invoice);
    ASSERT_NE(at, std::string::npos) << c.total;
    const std::string balance =
        "   Bal. due.: " + FormatNumber("$#####.##", NumberValue(c.balance));
    EXPECT_EQ(printed.compare(printed.find("\r\n", at) + 2, balance.size(), balance), 0)
        << "[" << c.balance << "]\n" << printed;
  }
}
