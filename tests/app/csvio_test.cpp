// Export and import of CSV: the golden data base out, the same file back in, and the rows an
// import must refuse without writing anything.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/cli.h"
#include "app/csvio.h"
#include "console/csv.h"
#include "console/format.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "invoicing/store/groupfile.h"
#include "receivables/store/monthfile.h"
#include "invoicing/store/invoice.h"
#include "stock/store/stockindex.h"
#include "stock/store/stockitem.h"
#include "support/harness.h"
#include "support/run_quillon.h"

namespace {
// Reads the whole file in binary mode, so the CR LF line ends that the tests compare come through
// unchanged. A golden file that can't be opened gives an empty string instead of an error, which
// then shows up as a failed comparison in the caller.
std::string Golden(const std::string& name) {
  std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/tests/app/golden/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Starts from a blank record and sets just the fields named, by their numbers, so each test record
// lists only what differs from blank.
CustomerRecord Customer(std::initializer_list<std::pair<int, std::string>> fields) {
  CustomerRecord rec = BlankRecord();
  for (const auto& [n, text] : fields) Field(rec, n) = text;
  return rec;
}

// Three customers and a deleted record between them; the second has an invoice in slot A and
// one in slot C, a comma, a double quote and an accented letter (code page 437 130, é).
std::string GoldenRecordFile() {
  // Each packed record takes 768 bytes, so this file is 3072 bytes long and the deleted record
  // fills bytes 768 to 1535; other tests cut it by those offsets. Fields 21 to 24 hold the slot A
  // invoice and 29 to 32 the slot C one. The literal is split after \x82 because the E that
  // follows is a hex digit and would otherwise be read as part of the escape.
  return PackRecord(Customer({{1, "05-12-95"}, {2, "32001"}, {3, "SMITH,JOHN"},
                              {4, "SMITH ELECTRIC"}, {5, "12 HIGH ST"},
                              {6, "SPRINGFIELD,IL 62701"}, {7, "555-0101"}, {20, ".06"}})) +
         PackRecord(VacantRecord()) +
         PackRecord(Customer({{1, "06-01-95"}, {2, "32002"}, {3, "REN\x82" "E,ANNE"},
                              {4, "THE \"BEST\" CAFE"}, {18, "PAYS LATE, CALL FIRST"}, {20, ".0725"},
                              {21, "100001"}, {22, "06-01-95"}, {23, "106.00"}, {24, "56.00"},
                              {37, "6.00"}, {29, "100004"}, {30, "06-20-95"}, {31, "12345.5"},
                              {32, "12345.5"}, {39, "0"}})) +
         PackRecord(Customer({{1, "07-04-95"}, {3, "SMALL,PAT"}, {20, "0"}}));
}

// The two values of toprec.dta are the top record number and the last invoice number. The 4 must
// agree with the four records written above it, the deleted one included, since an import appends
// after it.
void WriteGoldenBase(const TempFolder& folder) {
  folder.Write("record.dta", GoldenRecordFile());
  folder.Write("toprec.dta", "\"4\"\"100004\"\r\n");
}
}  // namespace

// Quotes go around a value holding a comma, a double quote or a line end, and a double quote
// inside is doubled. The plain value stays bare, and the empty last value leaves just its comma
// before the line end.
TEST(CsvFormat, QuotesOnlyWhatNeedsItAndReadsItBack) {
  CsvRow row = {"plain", "a,b", "say \"hi\"", "two\r\nlines", ""};
  std::string text = CsvRowText(row);
  EXPECT_EQ(text, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",\r\n");
  CsvParse p = ParseCsv("h1,h2\r\n" + text + "\nlast,row");
  ASSERT_TRUE(p.ok) << p.error;
  ASSERT_EQ(p.rows.size(), 3u);
  EXPECT_EQ(p.rows[1].values, row);
  EXPECT_EQ(p.rows[2].line, 5);  // the quoted line end counts as a line
  EXPECT_EQ(p.rows[2].values, (CsvRow{"last", "row"}));
}

TEST(CsvFormat, BadQuotingNamesItsLine) {
  struct Case { const char* text; const char* error; } cases[] = {
      {"a,b\r\n\"open,c\r\n", "line 2: a quoted value is not closed"},
      {"a,b\r\nx,\"y\"z\r\n", "line 2: text after a closing quote"},
  };
  for (const Case& c : cases) {
    CsvParse p = ParseCsv(c.text);
    EXPECT_FALSE(p.ok) << c.text;
    EXPECT_EQ(p.error, c.error);
  }
}

// The deleted record takes up a place in record.dta but has no row in the golden file.
TEST(CsvExport, CustomersMatchTheGoldenFile) {
  TempFolder folder;
  WriteGoldenBase(folder);
  std::string csv, error;
  ASSERT_TRUE(CustomersCsv(csv, error)) << error;
  EXPECT_EQ(csv, Golden("customers.csv"));
  EXPECT_EQ(folder.Read("record.dta"), GoldenRecordFile());  // export only reads
}

// Starts from an empty folder, so the import creates both files itself. The comparison is of raw
// bytes, which also proves that the accented letter returns to its code page 437 byte. The invoice
// number in toprec.dta starts at 0, although the second customer's slots name invoices 100001 and
// 100004.
TEST(CsvImport, TheExportComesBackByteForByte) {
  TempFolder folder;
  ImportReport r = ImportCustomersCsv(Golden("customers.csv"), false);
  ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
  EXPECT_EQ(r.imported, 3);
  // The deleted record is not a customer: the three come back as records 1 to 3.
  std::string golden = GoldenRecordFile();
  // Keeps bytes 0 to 767 and everything from 1536 on, which drops the deleted record in between.
  std::string expected = golden.substr(0, 768) + golden.substr(1536);
  EXPECT_EQ(folder.Read("record.dta"), expected);
  EXPECT_EQ(folder.Read("toprec.dta"), "\"3\"\"0\"\r\n");
}

TEST(CsvImport, AppendsAfterTheTopRecordWithTheRecordScreensRules) {
  TempFolder folder;
  WriteGoldenBase(folder);
  folder.Write("taxdef.dat", "\".08\"\r\n");
  // The index has to exist beforehand, or the check at the end that the import removed it would
  // prove nothing.
  folder.Write("nameindx.dat", std::string(32, '\0'));
  ImportReport r = ImportCustomersCsv("Name/Last,1st,City,St,Zip,TAX RATE\r\n"
                                      "\"brown,amy\",\"dublin, oh\",\r\n",
                                      false);
  // Read as CSV the header's "Name/Last" and "1st" are two columns that name nothing; City,
  // St and Zip are the parts of CITY,ST,ZIP.
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.errors[0], "line 1: unknown columns 'Name/Last', '1st'");
  EXPECT_EQ(r.errors.size(), 1u);

  // Quoted, each heading is one column again. Headings match whatever their case, and a colon at
  // the end does no harm: "city,st,zip:" finds CITY,ST,ZIP.
  r = ImportCustomersCsv("\"Name/Last,1st\",\"city,st,zip:\",TAX RATE\r\n"
                         "\"brown,amy\",\"dublin, oh\",\r\n",
                         false);
  ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
  // The new customer goes after top record 4; the deleted record 2 is not filled again.
  EXPECT_EQ(r.firstRecord, 5);
  std::string file = folder.Read("record.dta");
  ASSERT_EQ(file.size(), 5u * 768);
  // Record 5 starts at byte 4 * 768 = 3072. Fields are compared through TrimRight so that trailing
  // blanks don't count, and the lower-case input is expected in capitals.
  CustomerRecord added = UnpackRecord(file.substr(4 * 768));
  EXPECT_EQ(TrimRight(Field(added, 3)), "BROWN,AMY");
  EXPECT_EQ(TrimRight(Field(added, 6)), "DUBLIN, OH");
  EXPECT_EQ(TrimRight(Field(added, 20)), ".08");  // a blank TAX RATE takes the default
  // Only the top record number moves on; an import of customers leaves the invoice number as it
  // was.
  EXPECT_EQ(folder.Read("toprec.dta"), "\"5\"\"100004\"\r\n");
  EXPECT_FALSE(folder.Exists("nameindx.dat"));  // the next start rebuilds the index
}

TEST(CsvImport, ABadRowNamesItsLineAndNothingIsWritten) {
  struct Case { std::string row; std::string error; } cases[] = {
      {"\"JONES,AL\",Dublin\r\n\"KIM,LEE\"\r\n", "line 3: 1 values, the header names 2"},
      {"\"JONES,AL\",Dublin\r\n\"" + std::string(20, 'X') + "\",Cork\r\n",
       "line 3, column 1 (NAME/Last,1st): \"XXXXXXXXXXXXXXXXXXXX\" is 20 characters, the field holds 19"},
      {"\"~\",Cork\r\n", "line 2: \"~\" marks a deleted record; it cannot begin a NAME or ACCOUNT #"},
      {"\"ZHANG,\xE4\xBC\x9F\",Cork\r\n",
       "line 2, column 1 (NAME/Last,1st): \"ZHANG,\xE4\xBC\x9F\" holds U+4F1F CJK UNIFIED IDEOGRAPH-4F1F, "
       "which code page 437 has no form for"},
      {",\r\n", "line 2: the row holds no customer"},
  };
  // Each case gets a folder of its own, so a write by one case can't hide or cause a failure in
  // the next.
  for (const Case& c : cases) {
    TempFolder folder;
    WriteGoldenBase(folder);
    ImportReport r = ImportCustomersCsv("\"NAME/Last,1st\",\"CITY,ST,ZIP\"\r\n" + c.row, false);
    EXPECT_FALSE(r.ok) << c.row;
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors[0], c.error);
    EXPECT_EQ(folder.Read("record.dta"), GoldenRecordFile());
    EXPECT_EQ(folder.Read("toprec.dta"), "\"4\"\"100004\"\r\n");
  }
}

TEST(CsvImport, CheckOnlyReportsAndWritesNothing) {
  TempFolder folder;
  WriteGoldenBase(folder);
  // With the second argument true the report is filled in as for a real import: two rows after top
  // record 4 would become records 5 and 6.
  ImportReport r = ImportCustomersCsv("\"NAME/Last,1st\"\r\nA\r\nB\r\n", true);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.imported, 2);
  EXPECT_EQ(r.firstRecord, 5);
  EXPECT_EQ(r.lastRecord, 6);
  EXPECT_EQ(folder.Read("record.dta"), GoldenRecordFile());
}

TEST(CommandLine, OptionsSwitchesAndSubcommands) {
  // The words leave out the program's name. A failed parse keeps what it had read before the
  // error: "ageing --data" still gives the command, and the repeated --data keeps the first
  // folder, "a". Switches keep their case as typed.
  struct Case {
    std::vector<std::string> words;
    bool ok;
    std::string command, dataDir, switches, error;
  } cases[] = {
      {{}, true, "", "", "", ""},
      {{"/B"}, true, "", "", "/B", ""},
      {{"/b", "--data", "shop"}, true, "", "shop", "/b", ""},
      {{"--data=shop", "export", "stock", "-o", "x.csv"}, true, "export", "shop", "", ""},
      {{"--frob"}, false, "", "", "", "unrecognized option '--frob'"},
      {{"-x"}, false, "", "", "", "invalid option '-x'"},
      {{"--data"}, false, "", "", "", "option '--data' requires an argument"},
      {{"frob"}, false, "", "", "", "unknown command or argument 'frob'"},
      // The data folder may follow the subcommand, as it may with check.
      {{"export", "customers", "--data", "shop"}, true, "export", "shop", "", ""},
      {{"statement", "32001", "--data=shop"}, true, "statement", "shop", "", ""},
      {{"import", "customers", "-d", "shop", "x.csv"}, true, "import", "shop", "", ""},
      {{"ageing", "--data"}, false, "ageing", "", "", "option '--data' requires an argument"},
      {{"--data", "a", "ageing", "--data", "b"}, false, "ageing", "a", "", "ageing takes one data folder"},
  };
  for (const Case& c : cases) {
    CommandLine cl;
    EXPECT_EQ(ParseCommandLine(c.words, cl), c.ok);
    EXPECT_EQ(cl.command, c.command);
    EXPECT_EQ(cl.dataDir, c.dataDir);
    EXPECT_EQ(cl.switches, c.switches);
    EXPECT_EQ(cl.error, c.error);
  }
}

// Runs the built program and checks its exit status along with its text: 0 for success, 2 for a
// command line it can't accept, 1 for a request it understood but refused or could not carry out.
// RunQuillon replaces the text in out on each call, and error messages arrive there too.
TEST(CommandLine, TheProgramAnswersWithoutTakingTheTerminal) {
  TempFolder folder;
  WriteGoldenBase(folder);
  folder.Write("shop/record.dta", GoldenRecordFile());
  folder.Write("shop/toprec.dta", "\"4\"\"100004\"\r\n");
  std::string out;
  EXPECT_EQ(RunQuillon("--version", out), 0);
  EXPECT_EQ(out, "Quillon 5.7\n");
  EXPECT_EQ(RunQuillon("--help", out), 0);
  EXPECT_NE(out.find("QUILLON_PRINTER"), std::string::npos);
  EXPECT_EQ(RunQuillon("--bogus", out), 2);
  EXPECT_EQ(out, "quillon: unrecognized option '--bogus'\nTry 'quillon --help' for more information.\n");
  // --data reads another folder; -o is taken from the folder the program started in.
  EXPECT_EQ(RunQuillon("--data shop export customers -o out.csv", out), 0) << out;
  EXPECT_EQ(folder.Read("out.csv"), Golden("customers.csv"));
  EXPECT_EQ(RunQuillon("export customers -o out2.csv --data shop", out), 0) << out;
  EXPECT_EQ(folder.Read("out2.csv"), Golden("customers.csv"));
  // The name given to -o is one of the data files, so the export must refuse it and leave the file
  // as it was.
  EXPECT_EQ(RunQuillon("export customers -o toprec.dta", out), 1);
  EXPECT_EQ(folder.Read("toprec.dta"), "\"4\"\"100004\"\r\n");
  EXPECT_EQ(RunQuillon("export ledger --month 13x5", out), 2);
  // The customers with an ACCOUNT # are stored already: only --update takes them.
  EXPECT_EQ(RunQuillon("--data shop import customers out.csv --check", out), 1);
  EXPECT_NE(out.find("line 2, column 3 (ACCOUNT #): \"32001\" is the ACCOUNT # of record 1 already"),
            std::string::npos) << out;
  // Each problem is one line that begins with where it is; the closing line comes once.
  EXPECT_EQ(out.rfind("quillon: line 2, column 3 (ACCOUNT #): ", 0), 0u) << out;
  EXPECT_EQ(out.find("out.csv"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 30), "quillon: nothing was imported\n") << out;
  // The first and the last match are at the same place, so the line occurs once; the check above
  // already proved that it is there.
  EXPECT_EQ(out.find("nothing was imported"), out.rfind("nothing was imported")) << out;
  // Accounts 32001 and 32002 are matched to the stored records and count as updates. SMALL,PAT has
  // no ACCOUNT #, so nothing can be matched and that row counts as a new record 5.
  EXPECT_EQ(RunQuillon("--data shop import customers out.csv --check --update", out), 0);
  EXPECT_EQ(out, "Would import 1 customer as records 5 to 5 and update 2.\n");
  EXPECT_EQ(folder.Read("shop/record.dta"), GoldenRecordFile());
}

// An output named to a FIFO (a pipe to another program) or a device is written into, as a
// shell's redirection would; it is never replaced by a plain file of that name.
TEST(CommandLine, AnOutputThatIsAFifoIsWrittenIntoNotReplaced) {
  TempFolder folder;
  WriteGoldenBase(folder);
  struct Case {
    const char* command;
    const char* fifo;
  };
  for (const Case& c : {Case{"export customers", "out.fifo"}, Case{"ageing", "out.fifo"},
                        Case{"statement 32001", "out.fifo"}, Case{"ageing", "out.pdf"}}) {
    // A name ending in .pdf makes the program write a PDF. For the other names the same command
    // without -o gives the text to expect; for a PDF only the first bytes are checked.
    const std::string pdf = std::string(c.fifo).find(".pdf") != std::string::npos ? "pdf" : "";
    std::string expected;
    if (pdf.empty()) {
      ASSERT_EQ(RunQuillon(c.command, expected), 0) << c.command;
    }
    ASSERT_EQ(::mkfifo(c.fifo, 0600), 0);
    // Held open for reading and writing, so the program's open does not wait and no end of
    // file comes before the bytes are read.
    int fd = ::open(c.fifo, O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::string out;
    // The program has ended before the test reads anything, so its output must fit in the pipe's
    // buffer. A case with more output than that would leave the program waiting in its write and
    // the test waiting for the program.
    EXPECT_EQ(RunQuillon(std::string(c.command) + " -o " + c.fifo, out), 0) << c.command << ": " << out;
    std::string got;
    char buf[4096];
    // The test's own descriptor keeps a writer open, so read never reports end of file here.
    // Because of O_NONBLOCK it returns -1 once the pipe is empty, and that ends the loop.
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    ::close(fd);
    if (pdf.empty()) {
      EXPECT_EQ(got, expected) << c.command;
    } else {
      EXPECT_EQ(got.substr(0, 5), "%PDF-") << c.command;
    }
    // lstat looks at the name itself and doesn't follow a link. The FIFO is removed after this
    // check because the next case makes one of the same name, and mkfifo fails if the name exists.
    struct stat st{};
    ASSERT_EQ(::lstat(c.fifo, &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << c.command << " -o " << c.fifo;
    ::unlink(c.fifo);
  }
}

// groff runs with all its warnings on (-ww) and its formatted output off (-z). With standard error
// joined to the pipe, whatever arrives is a complaint, so the text must be empty as well as the
// exit status 0.
TEST(ManualPage, RendersWithoutWarnings) {
  ASSERT_EQ(std::system("command -v groff >/dev/null 2>&1"), 0) << "groff is not installed (tools/setup.sh installs it)";
  std::string out;
  std::string cmd = std::string("groff -ww -man -z ") + QUILLON_SOURCE_DIR + "/quillon.1 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0);
  EXPECT_EQ(out, "");
}

namespace {
// Location, usage date, usage quantity and reorder point are the same for each item. The golden
// stock file depends on them, so changing one here means changing that file too.
StockItem Item(const std::string& number, const std::string& description, const std::string& notes,
               int16_t onHand, float price, float cost) {
  StockItem item;
  item.itemNumber = number;
  item.description = description;
  item.location = "A-1";
  item.usageDate = "01-01-95";
  item.usageQty = 1.5f;
  item.notes = notes;
  item.reorderPoint = 2;
  item.unitPrice = price;
  item.unitCost = cost;
  item.onHand = onHand;
  return item;
}
}  // namespace

// The deleted item sits between two live ones, so the export has to step over it and go on, not
// stop there.
TEST(CsvExport, StockLeavesOutDeletedItems) {
  TempFolder folder;
  ASSERT_TRUE(WriteStockRecord("", 1, Item("B12", "WIDGET, LARGE", "", 10, 9.95f, 4.5f)));
  ASSERT_TRUE(WriteStockRecord("", 2, DeletedStockItem()));
  ASSERT_TRUE(WriteStockRecord("", 3, Item("SVC1", "LABOUR HOUR", "SVC", 0, 25.0f, 0.0f)));
  std::string before = folder.Read("STOCK.DAT");
  std::string csv, error;
  ASSERT_TRUE(StockCsv(csv, error)) << error;
  EXPECT_EQ(csv, Golden("stock.csv"));
  EXPECT_EQ(folder.Read("STOCK.DAT"), before);
}

TEST(CsvExport, InvoicesGiveARowPerLineAndCharge) {
  TempFolder folder;
  WriteGoldenBase(folder);
  CustomerRecord rec = UnpackRecord(GoldenRecordFile().substr(0, 768));
  InvoiceState st;
  int32_t counter = 100000;
  ASSERT_NE(NewInvoiceNumber(counter, st.invoice), 0);
  st.flags.newInvoice = true;
  st.invoice.slot = 1;
  // A reference into the state, so the header and lines filled in below are what StoreInvoice
  // receives.
  Invoice& inv = st.invoice;
  inv.header[0] = "06-01-95";
  inv.header[1] = "*";
  inv.header[5] = "2.50";
  inv.header[6] = "DELIVERY";
  inv.header[7] = "5.00*";
  inv.items[0] = {"3", "B12", "WIDGET, LARGE", "9.95"};
  inv.items[1] = {"1", "SVC1*", "LABOUR HOUR", "25"};
  // Kept in step by hand with the two lines filled in above.
  inv.itemCount = 2;
  InvoiceStoreResult r = StoreInvoice(st, rec, 1, counter);
  ASSERT_TRUE(r.stored()) << r.reason;
  std::string csv, error;
  ASSERT_TRUE(InvoicesCsv(csv, error)) << error;
  EXPECT_EQ(csv, Golden("invoices.csv"));
}

TEST(CsvExport, LedgerListsTheMonthsInOrder) {
  TempFolder folder;
  LedgerEntry pay{"05-20-95", "32001", "50.00", "CHECK 1041", "100001", "1", "0", "47.17", "2.83"};
  LedgerEntry debit{"06-02-95", "32001", "-25", "RETURNED \"NSF\"", "100001", "1", "0", "-23.58", "-1.42"};
  LedgerEntry old{"12-30-94", "32002", "10", "CASH", "100004", "3", "10", "0", "0"};
  // Appended out of order on purpose. The expected text puts 12/94 before 05/95, so months are
  // ordered by year first and not as text. Amounts come out with two decimals, "-25" as -25.00.
  for (const LedgerEntry& e : {debit, pay, old}) ASSERT_TRUE(AppendLedgerEntry(e).ok);
  std::string csv, error;
  ASSERT_TRUE(LedgerCsv("", csv, error)) << error;
  EXPECT_EQ(csv,
            "MONTH,DATE,ACCOUNT #,AMOUNT,METHOD OR REASON,INVOICE,RECORD,NON-TAXABLE,TAXABLE,SALES TAX\r\n"
            "12/94,12-30-94,32002,10.00,CASH,100004,3,10.00,0.00,0.00\r\n"
            "05/95,05-20-95,32001,50.00,CHECK 1041,100001,1,0.00,47.17,2.83\r\n"
            "06/95,06-02-95,32001,-25.00,\"RETURNED \"\"NSF\"\"\",100001,1,0.00,-23.58,-1.42\r\n");
  // The entry dated 05-20-95 was filed in 0595.dat, month then year. Naming that file gives only
  // its rows: the header and one entry, hence two line ends.
  ASSERT_TRUE(LedgerCsv("0595.dat", csv, error)) << error;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
}

TEST(CsvFormat, AValueBeginningWithAByteOrderMarkReadsBack) {
  CsvRow row = {"\xEF\xBB\xBFnote", "x"};
  CsvParse p = ParseCsv("a,b\r\n" + CsvRowText(row));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.rows[1].values, row);
}

TEST(CsvExport, IsoDatesGiveTheCenturyAndComeBackAsStored) {
  TempFolder folder;
  WriteGoldenBase(folder);
  std::string csv, error;
  ASSERT_TRUE(CustomersCsv(csv, error, /*isoDates=*/true)) << error;
  std::string expected = Golden("customers.csv");
  // The commas around each date make it match whole values only. The search restarts from the
  // beginning after each replacement, which handles 06-01-95 occurring twice, and it ends because
  // the new text never contains the old.
  for (auto [from, to] : {std::pair<std::string, std::string>{",05-12-95,", ",1995-05-12,"},
                          {",06-01-95,", ",1995-06-01,"}, {",06-20-95,", ",1995-06-20,"},
                          {",07-04-95,", ",1995-07-04,"}})
    for (size_t at; (at = expected.find(from)) != std::string::npos;) expected.replace(at, from.size(), to);
  EXPECT_EQ(csv, expected);
  {
    TempFolder other;
    // Import takes the ISO dates and stores them in the two-digit form again, so the records equal
    // the originals byte for byte.
    ImportReport r = ImportCustomersCsv(csv, false);
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    std::string golden = GoldenRecordFile();
    EXPECT_EQ(other.Read("record.dta"), golden.substr(0, 768) + golden.substr(1536));
  }

  // Years 00-65 are this century's, 66-99 the last one's; a text that is no date stays.
  struct Case {
    // 65 and 66 are the two sides of the century split. 02-29-00 is a real date because 2000 is a
    // leap year, while 1-1-95 lacks the leading zeros and is passed through as text.
    std::string stored, exported;
  } cases[] = {{"01-01-65", "2065-01-01"}, {"12-31-66", "1966-12-31"}, {"02-29-00", "2000-02-29"},
               {"", ""},                   {"JAN 95", "JAN 95"},      {"1-1-95", "1-1-95"}};
  int n = 0;
  for (const Case& c : cases) {
    StockItem item = Item("A" + std::to_string(++n), "PART", "", 1, 1.0f, 0.5f);
    item.usageDate = c.stored;
    ASSERT_TRUE(WriteStockRecord("", n, item));
  }
  ASSERT_TRUE(StockCsv(csv, error, true)) << error;
  CsvParse rows = ParseCsv(csv);
  ASSERT_EQ(rows.rows.size(), 7u);
  // Row 0 is the header, so case i is in row i + 1; value 4 is the usage date.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(rows.rows[i + 1].values[4], cases[i].exported) << cases[i].stored;
  std::string out;
  EXPECT_EQ(RunQuillon("export invoices --iso-dates", out), 0) << out;
}

// Under a file-size limit (ulimit -f, as prlimit --fsize sets it) the import is not killed
// half-way by SIGXFSZ: the write fails, the import says so and nothing of it is written.
TEST(CsvImport, AFileSizeLimitIsAReportedFailureAndNothingIsImported) {
  TempFolder folder;
  WriteGoldenBase(folder);
  std::string csv = "\"NAME/Last,1st\",\"ACCOUNT #\"\r\n";
  // The names fit the 19 characters of the field and the accounts 50000 to 50999 clash with none
  // stored, so no row is refused and the import gets as far as writing.
  for (int i = 0; i < 1000; ++i) csv += "\"IMPORTED " + std::to_string(i) + "\"," + std::to_string(50000 + i) + "\r\n";
  folder.Write("many.csv", csv);
  // The limit is set in the child shell, so the test's own writes are not affected. A shell counts
  // it in blocks of 512 or 1024 bytes, giving at most 204800 bytes, while 1000 records of 768
  // bytes need 768000 on top of the existing 3072.
  std::string cmd = "ulimit -f 200; " + std::string(QUILLON_BINARY) + " import customers many.csv 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << out;
  // A shell that outlives a program killed by a signal exits normally with a status above 128, so
  // the exact value 1 is needed to rule that out.
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("File too large"), std::string::npos) << out;
  EXPECT_NE(out.find("nothing was imported"), std::string::npos) << out;
  EXPECT_EQ(out.find("nothing was imported"), out.rfind("nothing was imported")) << out;
  EXPECT_EQ(folder.Read("record.dta"), GoldenRecordFile());
  EXPECT_EQ(folder.Read("toprec.dta"), "\"4\"\"100004\"\r\n");
  EXPECT_FALSE(folder.Exists("quillon.jnl"));
}

// Invoices come out in the order of their numbers wherever they are filed: a group file that
// holds another group's invoice, the stored block first, and a number's second block (a read
// finds the first).
TEST(CsvExport, InvoicesComeInTheOrderOfTheirNumbers) {
  TempFolder folder;
  WriteGoldenBase(folder);
  // Builds the text of a stored invoice with just a number, a date, record 1 and a total.
  auto block = [](const std::string& number, const std::string& date) {
    Invoice inv;
    inv.numberText = number;
    inv.header[0] = date;
    inv.recordText = "1";
    inv.totalText = "1";
    return InvoiceBlockText(inv);
  };
  std::filesystem::create_directory("invoice");
  // 100012 is filed here although its group's file is 100011, and it stands before the lower
  // number 100002. Neither the order of files nor the order of blocks is therefore the order
  // expected.
  folder.Write("invoice/100001", block("100012", "01-01-95") + block("100002", "01-02-95") +
                                     block("100002", "01-09-95"));
  folder.Write("invoice/100011", block("100011", "01-03-95"));
  std::string csv, error;
  ASSERT_TRUE(InvoicesCsv(csv, error)) << error;
  CsvParse p = ParseCsv(csv);
  ASSERT_TRUE(p.ok) << p.error;
  std::vector<std::string> order;
  for (size_t r = 1; r < p.rows.size(); ++r) order.push_back(p.rows[r].values[0] + " " + p.rows[r].values[1]);
  // Both blocks of 100002 give a row, but each is read by number and so shows the first block's
  // date; 01-09-95 doesn't appear.
  EXPECT_EQ(order, (std::vector<std::string>{"100002 01-02-95", "100002 01-02-95", "100011 01-03-95",
                                             "100012 01-01-95"}));
  EXPECT_EQ(p.rows[1].values[3], "32001");  // the account number of record 1
}
