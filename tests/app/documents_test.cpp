// The documents a customer pays from (quillon invoice, statement, ageing): a small business
// of five records against golden text files, the PDF form read back against the text form,
// the figures against each other and against the management report, and the command line.
#include "app/documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "console/csv.h"
#include "console/format.h"
#include "console/keys.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "invoicing/store/customer_invoice.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/invoice.h"
#include "receivables/golden.h"
#include "receivables/screens/statements.h"
#include "support/harness.h"
#include "support/pdf_text.h"
#include "support/run_quillon.h"
#include "support/scoped_env.h"

namespace {
// The documents against their golden files in golden/ beside this test.
void ExpectGoldenText(const std::string& text, const std::string& name) {
  ExpectGoldenAt(text, std::string(QUILLON_SOURCE_DIR) + "/tests/app/golden/" + name, name);
}

struct Txn {
  const char *type, *amount, *date, *method;
};
struct FixtureInvoice {
  const char* date;
  std::vector<CodeItem> items;
  std::vector<std::pair<std::string, std::string>> charges;  // description, amount
  std::string otherCharges;
  std::vector<Txn> transactions;
};
struct FixtureCustomer {
  std::map<int, std::string> fields;
  std::vector<FixtureInvoice> invoices;
  bool vacant = false;
};

// The business, on a clock pinned to 01-15-2027. Invoice numbers follow in order from 100001.
const std::vector<FixtureCustomer>& Customers() {
  static const std::vector<FixtureCustomer> customers = {
      // Record 1: the job-card fields filled in, which the customer's invoice leaves out; a
      // taxed invoice with a payment, a returned cheque and a second payment (100001, current)
      // and an older one partly paid (100002, over 90 days).
      {{{2, "1001"}, {3, "CHEN,ANNE"}, {4, "CHEN CONSULTING"}, {5, "12 OAK ST"},
        {6, "SPRINGFIELD,IL 62701"}, {8, "REPAIR"}, {9, "WIRING DEPT"}, {10, "ACME PANEL"},
        {11, "PO-4471"}, {12, "NO POWER IN KITCHEN"}, {13, "269.00"}, {20, ".06"}},
       {{"12-20-26",
         {{"2", "B12", "WIDGET", "9.95"}, {"1.5", "SVC*", "LABOUR", "45.00"}},
         {{"TRIP CHARGE", "15.00"}, {"", "2.50*"}},
         "5.00",
         {{"P", "20.00", "010227", "CHECK 101"},
          {"D", "-20.00", "010927", "RETURNED CHECK"},
          {"P", "30.00", "011027", "CASH"}}},
        {"10-01-26", {{"4", "G5", "GFCI OUTLET", "21.50"}}, {}, "", {{"P", "50.00", "110126", "VISA"}}}}},
      // Record 2: deleted.
      {{}, {}, true},
      // Records 3 and 4: one account on two records with different companies (two statements
      // in the statement runs, one account here); an old unpaid invoice and an overpaid one.
      {{{2, "1002"}, {3, "ADAMS,JOHN"}, {4, "ACME SUPPLY"}, {5, "1 ELM ST"},
        {6, "SPRINGFIELD,IL 62702"}, {20, "0"}},
       {{"08-01-26", {{"1", "PUMP", "SUMP PUMP", "180.00"}}, {}, "", {}}}},
      {{{2, "1002"}, {3, "ADAMS,JOHN"}, {4, "BIG ACRE FARM"}, {5, "RR 2"},
        {6, "CHATHAM,IL 62629"}, {20, "0"}},
       {{"01-05-27", {{"2", "FUSE", "FUSE 30A", "25.00"}}, {}, "", {{"P", "75.00", "010627", "CHECK 77"}}}}},
      // Record 5: no account number; an invoice over 30 days old.
      {{{3, "BAKER,SUE"}, {5, "9 MILL RD"}, {6, "SPRINGFIELD,IL 62701"}, {20, ".06"}},
       {{"11-20-26", {{"3", "LAMP", "LED LAMP", "12.00"}}, {}, "", {}}}},
      // Record 6: everything paid.
      {{{2, "1005"}, {3, "EVANS,KIM"}, {20, "0"}},
       {{"12-01-26", {{"1", "B12", "WIDGET", "9.95"}}, {}, "", {{"P", "9.95", "120226", "CASH"}}}}},
  };
  return customers;
}

Clock FixtureClock() {
  Clock c;
  c.virtualTime = true;
  c.year = 2027, c.month = 1, c.day = 15;
  return c;
}

// Writes the business into the current folder: each invoice stored as the invoice screens
// store it, then its record; the counters; the company header and the closing remark.
void WriteBusiness(CustomerDb& db) {
  std::string file;
  int32_t counter = 0;
  db.top = 0;
  for (const FixtureCustomer& fc : Customers()) {
    const int n = ++db.top;
    CustomerRecord rec = fc.vacant ? VacantRecord() : BlankRecord();
    for (const auto& [f, text] : fc.fields)
      Field(rec, f) = PadRight(text, static_cast<size_t>(FieldWidth(f)));
    for (const FixtureInvoice& fi : fc.invoices) {
      InvoiceState st;
      st.flags.newInvoice = true;
      Invoice& inv = st.invoice;
      ClearInvoice(inv);
      for (int k = 1; k <= kHeaderFields; ++k)
        inv.header[static_cast<size_t>(k - 1)] =
            PadRight("", static_cast<size_t>(HeaderFieldWidth(k)));
      inv.header[0] = fi.date;
      for (int k = 2; k <= 5; ++k) inv.header[static_cast<size_t>(k - 1)] = "*";
      inv.header[5] = fi.otherCharges;
      for (size_t c = 0; c < fi.charges.size(); ++c) {
        inv.header[6 + 2 * c] = fi.charges[c].first;
        inv.header[7 + 2 * c] = fi.charges[c].second;
      }
      for (size_t i = 0; i < fi.items.size(); ++i) inv.items[i] = fi.items[i];
      inv.itemCount = static_cast<int16_t>(fi.items.size());
      for (size_t t = 0; t < fi.transactions.size(); ++t) {
        const Txn& x = fi.transactions[t];
        inv.transactions[t] = {x.type, x.amount, x.date, x.method};
      }
      inv.transactionCount = static_cast<int16_t>(fi.transactions.size());
      inv.transactionCountText = fi.transactions.empty() ? "" : std::to_string(fi.transactions.size());
      inv.slot = static_cast<int16_t>(FindFreeInvoiceSlot(rec));
      ASSERT_NE(NewInvoiceNumber(counter, inv), 0);
      ASSERT_TRUE(StoreInvoice(st, rec, n, counter).stored());
    }
    file += PackRecord(rec);
    db.index[static_cast<size_t>(n)] = EntryForRecord(static_cast<int16_t>(n), UnpackRecord(PackRecord(rec)));
  }
  db.lastInvoice = counter;
  std::ofstream("record.dta", std::ios::binary) << file;
  std::ofstream("toprec.dta", std::ios::binary) << "\"" << db.top << "\"\"" << counter << "\"\r\n";
  std::ofstream("cohead.dta", std::ios::binary)
      << "\"HARBOUR LIGHT ELECTRICAL\"\r\n\"412 MILL LANE\"\r\n\"SPRINGFIELD, IL 62701\"\r\n"
         "\"TEL 217-555-0188\"\r\n";
  std::ofstream("closing.dat", std::ios::binary) << "\"Thank you - we guarantee our work for a year.\"\r\n";
}

struct DocumentsHarness : Harness {
  ScopedEnv terms{"QUILLON_TERMS"};
  DocumentsHarness() {
    con.clock = FixtureClock();
    WriteBusiness(prog.db);
  }
  // The document of the command as its text output would hold it.
  std::string Text(const std::string& command, std::vector<std::string> args) {
    const std::string out = (folder.path() / "out.txt").string();
    args.push_back("-o");
    args.push_back(out);
    std::string usage;
    EXPECT_EQ(RunDocumentCommand(command, args, usage, FixtureClock()), 0) << usage;
    return folder.Read("out.txt");
  }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The figure after a label on a line of the text ("Total:  $   123.45").
double FigureAfter(const std::string& line, const std::string& label) {
  size_t at = line.find(label);
  if (at == std::string::npos) return -1e9;
  std::string rest = line.substr(at + label.size());
  size_t dollar = rest.find('$');
  return NumberValue(dollar == std::string::npos ? rest : rest.substr(dollar + 1));
}
}  // namespace

TEST(Documents, TheThreeOutputsMatchTheirGoldenFiles) {
  DocumentsHarness h;
  ExpectGoldenText(h.Text("invoice", {"100001", "--terms", "Net 30"}), "invoice_100001.txt");
  ExpectGoldenText(h.Text("statement", {"1002"}), "statement_1002.txt");
  ExpectGoldenText(h.Text("ageing", {}), "ageing.txt");
  ExpectGoldenText(h.Text("ageing", {"--csv"}), "ageing.csv");
}

TEST(Documents, TheCustomersInvoiceShowsNoJobCardField) {
  DocumentsHarness h;
  const std::string text = h.Text("invoice", {"100001"});
  EXPECT_NE(text.find("    ANNE CHEN\n"), std::string::npos) << text;
  for (const char* card : {"CHEN,ANNE", "REPAIR", "ACME PANEL", "PO-4471",
                           "NO POWER", "WIRING", "269.00", "TRANS.TYPE", "DEPT.CODES", "MANUF", "PROBLEM",
                           "EST.AMT", "Record"})
    EXPECT_EQ(text.find(card), std::string::npos) << card << "\n" << text;
}

TEST(Documents, TheBalanceDueIsTheTotalLessPaymentsPlusDebits) {
  DocumentsHarness h;
  for (const char* number : {"100001", "100002", "100003", "100004", "100005", "100006"}) {
    const std::string text = h.Text("invoice", {number});
    double total = 0, balance = 0, payments = 0, debits = 0;
    bool inPayments = false;
    for (const std::string& line : Lines(text)) {
      if (line.find("Total:") != std::string::npos) total = FigureAfter(line, "Total:");
      if (line.find("Balance due:") != std::string::npos) {
        balance = FigureAfter(line, "Balance due:");
        inPayments = false;
      }
      if (inPayments && line.find("Payment ") == 10) payments -= FigureAfter(line, "Payment ");
      if (inPayments && line.find("Debit ") == 10) debits += FigureAfter(line, "Debit ");
      if (line == "Payments and debits:") inPayments = true;
    }
    EXPECT_EQ(FormatNumber("$######.##", balance), FormatNumber("$######.##", total - payments + debits))
        << text;
    // The balance the invoice's record slot holds, as the statements take it.
    Invoice inv;
    ASSERT_TRUE(ReadInvoice(std::atoi(number), inv).found());
    CustomerRecord rec;
    ASSERT_TRUE(ReadRecordInto(std::atoi(inv.recordText.c_str()), rec));
    EXPECT_EQ(NumberValue(GetInvoiceSlot(rec, 1).number) == std::atoi(number)
                  ? NumberValue(GetInvoiceSlot(rec, 1).balance)
                  : NumberValue(GetInvoiceSlot(rec, 2).balance),
              balance)
        << number;
  }
}

TEST(Documents, TermsAndTheirDueDate) {
  struct Case {
    const char* env;        // QUILLON_TERMS, nullptr: unset
    const char* option;     // --terms, nullptr: not given
    std::string termsLine;  // "" when none is printed
  } cases[] = {
      {nullptr, nullptr, ""},
      {"Net 30", nullptr, "Terms: Net 30" + std::string(49, ' ') + "Due date: 01-19-27"},
      {"Net 30", "Due on receipt", "Terms: Due on receipt"},
      {"Net 30", "", ""},
      {nullptr, "net 15", "Terms: net 15" + std::string(49, ' ') + "Due date: 01-04-27"},
  };
  for (const Case& c : cases) {
    DocumentsHarness h;
    std::optional<ScopedEnv> env;
    if (c.env) env.emplace("QUILLON_TERMS", c.env);
    std::vector<std::string> args = {"100001"};
    if (c.option) args.insert(args.end(), {"--terms", c.option});
    std::vector<std::string> lines = Lines(h.Text("invoice", args));
    std::string termsLine;
    for (const std::string& l : lines)
      if (l.rfind("Terms:", 0) == 0) termsLine = l;
    EXPECT_EQ(termsLine, c.termsLine) << (c.env ? c.env : "-") << " / " << (c.option ? c.option : "-");
  }
}

TEST(Documents, APdfReadsBackAsTheTextForm) {
  DocumentsHarness h;
  struct Case {
    std::string command;
    std::vector<std::string> args;
  } cases[] = {{"invoice", {"100001", "--terms", "Net 30"}}, {"statement", {"1001"}}, {"ageing", {}}};
  for (const Case& c : cases) {
    std::vector<std::string> text = Lines(h.Text(c.command, c.args));
    while (!text.empty() && text.back().empty()) text.pop_back();
    const std::string pdf = (h.folder.path() / "out.pdf").string();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", pdf});
    std::string usage;
    ASSERT_EQ(RunDocumentCommand(c.command, args, usage, FixtureClock()), 0) << usage;
    PagesText pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u) << c.command;
    EXPECT_EQ(pages[0], text) << c.command;
    EXPECT_NE(PdfInfo(pdf).find("612 x 792 pts (letter)"), std::string::npos) << PdfInfo(pdf);
  }
}

TEST(Documents, LongDocumentsGoOnNewPagesOfSixtyLines) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 125; ++i) lines.push_back("LINE " + std::to_string(i));
  const std::string bytes = DocumentPrinterBytes(lines);
  EXPECT_EQ(bytes.substr(0, 14), "\r\n\r\n\r\nLINE 1\r\n");
  EXPECT_NE(bytes.find("LINE 60\r\n\f\r\n\r\n\r\nLINE 61\r\n"), std::string::npos);
  PagesText pages = FilePages(bytes);
  ASSERT_EQ(pages.size(), 3u);
  // (The empty lines of the top margin are not compared.)
  EXPECT_EQ(pages[0].front(), "LINE 1");
  EXPECT_EQ(pages[0].back(), "LINE 60");
  EXPECT_EQ(pages[1].front(), "LINE 61");
  EXPECT_EQ(pages[2].back(), "LINE 125");
}

namespace {
// Record 6 (account 1005) given three open slots of half a cent each, as typed payments can
// leave them: 1.005, 2.005 and 3.005, all of one age.
void GiveHalfCentBalances(DocumentsHarness& h) {
  std::string file = h.folder.Read("record.dta");
  const size_t at = 5 * static_cast<size_t>(kRecordBytes);
  auto put = [&](int field, const std::string& text) {
    file.replace(at + static_cast<size_t>(FieldOffset(field)), static_cast<size_t>(FieldWidth(field)),
                 PadRight(text, static_cast<size_t>(FieldWidth(field))));
  };
  put(24, "1.005");
  const char* slots[][3] = {{"100009", "12-01-26", "2.005"}, {"100010", "12-01-26", "3.005"}};
  for (int k = 0; k < 2; ++k) {
    put(25 + 4 * k, slots[k][0]);
    put(26 + 4 * k, slots[k][1]);
    put(27 + 4 * k, slots[k][2]);
    put(28 + 4 * k, slots[k][2]);
  }
  h.folder.Write("record.dta", file);
}

// The ageing's figures add up among themselves and agree to the cent with the management
// report of the same folder: each account's balance with the nets of its records, the total
// receivable with the batch total.
void ExpectTheAgeingAgreesWithTheManagementReport(DocumentsHarness& h) {
  // The ageing as CSV: its column totals are the sums of their columns, their sum the total
  // receivable, and every account's balance the sum of its columns.
  CsvParse csv = ParseCsv(h.Text("ageing", {"--csv"}));
  ASSERT_TRUE(csv.ok) << csv.error;
  ASSERT_GE(csv.rows.size(), 3u);
  const CsvRow& totals = csv.rows.back().values;
  ASSERT_EQ(totals[0], "TOTAL");
  std::vector<double> sums(6, 0);
  std::map<std::string, double> balances;  // "NAME ACCOUNT" -> balance
  for (size_t r = 1; r + 1 < csv.rows.size(); ++r) {
    const CsvRow& row = csv.rows[r].values;
    double across = 0;
    for (int c = 0; c < 5; ++c) {
      sums[c] += NumberValue(row[2 + c]);
      across += NumberValue(row[2 + c]);
    }
    EXPECT_EQ(PlainDecimalText(across), row[7]) << row[0];
    sums[5] += NumberValue(row[7]);
    balances[row[0] + (row[1].empty() ? "" : " " + row[1])] += NumberValue(row[7]);
  }
  double columnTotals = 0;
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(PlainDecimalText(sums[c]), totals[2 + c]) << c;
    columnTotals += NumberValue(totals[2 + c]);
  }
  EXPECT_EQ(PlainDecimalText(columnTotals), totals[7]);
  EXPECT_EQ(PlainDecimalText(sums[5]), totals[7]);

  // The management report on paper for the same folder and clock.
  ScopedEnv printer("QUILLON_PRINTER", "report.prn");
  h.term.Key('h');
  for (int i = 0; i < h.prog.db.top; ++i) h.term.Move(1, 1);
  h.term.Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] {
    ShowStatementsReport(h.con, h.prog.settings, h.prog.db.index, h.prog.db.top);
  }));
  const std::string report = h.folder.Read("report.prn");
  std::map<std::string, double> nets;
  std::string customer;
  for (const std::string& raw : Lines(report)) {
    std::string line = raw;
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    if (line.rfind("Name: ", 0) == 0) customer = Trim(line.substr(6, line.find(" Record#") - 6));
    if (line.rfind("   Net Balance Due: ", 0) == 0) nets[customer] += FigureAfter(line, "Due:");
    if (line.rfind("Batch Total Balance Due: ", 0) == 0) {
      EXPECT_EQ(line.substr(25), FormatNumber("$######.##", NumberValue(totals[7]))) << report;
    }
  }
  ASSERT_EQ(nets.size(), balances.size()) << report;
  for (const auto& [name, net] : nets)
    EXPECT_EQ(PlainDecimalText(net), PlainDecimalText(balances[name])) << name;
  // The statement of each account is due what the report's nets for it say.
  for (const auto& [name, net] : nets) {
    const size_t space = name.rfind(' ');
    if (space == std::string::npos) continue;
    double due = -1e9;
    for (const std::string& line : Lines(h.Text("statement", {name.substr(space + 1)})))
      if (line.find("Amount due:") != std::string::npos) due = FigureAfter(line, "Amount due:");
    EXPECT_EQ(PlainDecimalText(due), PlainDecimalText(net)) << name;
  }
}
}  // namespace

TEST(Documents, TheAgeingTotalsAddUpAndAgreeWithTheManagementReport) {
  DocumentsHarness h;
  ExpectTheAgeingAgreesWithTheManagementReport(h);
}

// Half cents round once, in a record's net, as the statements' feet print it; rounding each
// slot first would make the account 6.03 and the ageing a cent above the statement runs.
TEST(Documents, HalfCentBalancesAgreeWithTheStatementsToTheCent) {
  DocumentsHarness h;
  GiveHalfCentBalances(h);
  ExpectTheAgeingAgreesWithTheManagementReport(h);
  double due = -1e9;
  for (const std::string& line : Lines(h.Text("statement", {"1005"})))
    if (line.find("Amount due:") != std::string::npos) due = FigureAfter(line, "Amount due:");
  EXPECT_EQ(PlainDecimalText(due), "6.02");
}

TEST(Documents, AStatementOfAnAccountWithNothingOpenSaysSo) {
  DocumentsHarness h;
  std::vector<std::string> lines = Lines(h.Text("statement", {"1005"}));
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  EXPECT_NE(all.find("    KIM EVANS\n"), std::string::npos) << all;
  EXPECT_NE(all.find("No open invoices."), std::string::npos) << all;
  EXPECT_EQ(lines.back(), std::string(56, ' ') + "Amount due:  $     0.00");
}

TEST(Documents, UnknownInvoicesAndAccountsAndBadCommandLines) {
  DocumentsHarness h;
  struct Case {
    std::string command;
    std::vector<std::string> args;
    int status;
    std::string usage;  // the usage error (status 2)
  } cases[] = {
      {"invoice", {"100099"}, 1, ""},
      {"invoice", {"99"}, 1, ""},
      {"statement", {"4711"}, 1, ""},
      {"invoice", {}, 2, "invoice takes an invoice number: quillon invoice NUMBER [-o FILE]"},
      {"invoice", {"10000a"}, 2, "invoice takes an invoice number: quillon invoice NUMBER [-o FILE]"},
      {"invoice", {"100001", "100002"}, 2, "invoice takes one invoice number"},
      {"invoice", {"100001", "--terms"}, 2, "option '--terms' requires an argument"},
      {"statement", {"ADAMS"}, 2, "statement takes an account number: quillon statement ACCOUNT [-o FILE]"},
      {"statement", {"1001", "--csv"}, 2, "unrecognized option '--csv'"},
      {"ageing", {"1001"}, 2, "ageing takes no argument but its options"},
      {"ageing", {"--csv", "-o", "x.pdf"}, 2, "--csv does not go with a PDF file"},
      {"ageing", {"-o"}, 2, "option '-o' requires an argument"},
      {"ageing", {"-o", "record.dta"}, 1, ""},
  };
  const std::string before = h.folder.Read("record.dta");
  for (const Case& c : cases) {
    std::string usage;
    EXPECT_EQ(RunDocumentCommand(c.command, c.args, usage, FixtureClock()), c.status) << c.command;
    EXPECT_EQ(usage, c.usage) << c.command;
  }
  EXPECT_EQ(h.folder.Read("record.dta"), before);
}

TEST(Documents, TheProgramMakesThemWithoutTouchingTheDataFolder) {
  DocumentsHarness h;
  const std::string folder = h.folder.path().string();
  // Every file of the folder with its bytes.
  auto files = [&] {
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(h.folder.path()))
      if (e.is_regular_file()) {
        const std::string name = std::filesystem::relative(e.path(), h.folder.path()).string();
        all[name] = h.folder.Read(name);
      }
    return all;
  };
  const std::map<std::string, std::string> before = files();
  struct Case {
    std::string words;
    int status;
    std::string says;  // what the output begins with
  } cases[] = {
      {"--data " + folder + " invoice 100002", 0, "                                    INVOICE\n"},
      {"--data " + folder + " statement 1001", 0, "                                    STATEMENT\n"},
      {"--data " + folder + " ageing --csv", 0, "NAME,ACCOUNT #,CURRENT,"},
      {"--data " + folder + " invoice 100099", 1, "quillon: no invoice 100099 in the data folder\n"},
      {"--data " + folder + " statement 4711", 1, "quillon: no customer has the account number 4711\n"},
      {"--data " + folder + " ageing --frob", 2, "quillon: unrecognized option '--frob'\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(RunQuillon(c.words, out), c.status) << c.words;
    EXPECT_EQ(out.substr(0, c.says.size()), c.says) << c.words << "\n" << out;
  }
  EXPECT_EQ(files(), before) << "the documents only read (no lock file, nothing written)";
  std::string help;
  ASSERT_EQ(RunQuillon("--help", help), 0);
  for (const char* line : {"invoice NUMBER [--terms TEXT] [-o FILE]", "statement ACCOUNT [-o FILE]",
                           "ageing [--csv] [-o FILE]", "QUILLON_TERMS"})
    EXPECT_NE(help.find(line), std::string::npos) << line;
}

// A journal left by a run that was cut off: the files may hold half a piece of work, so the
// commands that only read refuse them, naming the journal, until a start has finished it.
TEST(Documents, ALeftOverJournalIsNamedAndNothingIsRead) {
  DocumentsHarness h;
  const std::string folder = h.folder.path().string();
  h.folder.Write("quillon.jnl", "left by a run that was cut off");
  for (const std::string words : {"invoice 100002", "statement 1001", "ageing",
                                  "export customers"}) {
    std::string out;
    EXPECT_EQ(RunQuillon("--data " + folder + " " + words, out), 1) << words;
    EXPECT_NE(out.find("quillon.jnl holds a piece of work that is not finished"),
              std::string::npos)
        << words << "\n" << out;
    EXPECT_EQ(out.find("INVOICE"), std::string::npos) << words;
  }
  EXPECT_EQ(h.folder.Read("quillon.jnl"), "left by a run that was cut off");
}

// A standard output that cannot take what a command printed (a full disk behind it) is a
// failure: the command ends with status 1 and says why on the standard error.
TEST(Documents, AnOutputThatCannotBeWrittenEndsWithStatusOne) {
  DocumentsHarness h;
  const std::string folder = h.folder.path().string();
  for (const std::string words : {"check", "export customers", "invoice 100002",
                                  "statement 1001", "ageing", "--version"}) {
    std::string out;
    // (The check finds the business's own disagreements: its status is 1 either way.)
    ASSERT_EQ(RunQuillon("--data " + folder + " " + words, out), words == "check" ? 1 : 0)
        << words << "\n" << out;
    ASSERT_FALSE(out.empty()) << words;
    // The standard error to the pipe, the standard output to a device that is always full.
    const std::string cmd =
        std::string(QUILLON_BINARY) + " --data " + folder + " " + words + " 2>&1 >/dev/full";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string err;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) err.append(buf, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << words;
    EXPECT_EQ(WEXITSTATUS(status), 1) << words << "\n" << err;
    EXPECT_NE(err.find("quillon: cannot write"), std::string::npos) << words << "\n" << err;
  }
}
