// A symbolic link in the place of a data file, pointing at a file outside the data folder
// (as a hostile folder would hold, with the system's password file behind it). No link is
// followed: the file behind it is never read out nor changed, and the link counts as a file
// that cannot be used, like a FIFO or a device in its place.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/settingsfiles.h"
#include "app/startup.h"
#include "console/datafolder.h"
#include "console/files.h"
#include "console/keys.h"
#include "console/quoted.h"
#include "console/securitycode.h"
#include "customers/store/custdb.h"
#include "customers/store/dbstartup.h"
#include "customers/store/record.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/invoice.h"
#include "popups/store/helpfile.h"
#include "popups/store/memofile.h"
#include "receivables/store/credit.h"
#include "receivables/store/monthfile.h"
#include "stock/store/stockindex.h"
#include "stock/store/stockitem.h"
#include "support/harness.h"
#include "support/run_quillon.h"

namespace {
// A folder outside the data folder holding the files the links point at.
class Outside {
 public:
  Outside() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quillon-outside-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir_ = tmpl;
  }
  ~Outside() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Writes the bytes outside and puts a link to them under the name in the current folder.
  void Link(const std::string& name, const std::string& bytes) {
    std::string target = (dir_ / std::filesystem::path(name).filename()).string();
    std::ofstream(target, std::ios::binary) << bytes;
    std::filesystem::path p(name);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0) << name;
    targets_.push_back({target, bytes});
  }
  // Every file behind a link still holds exactly what it was given.
  void ExpectUntouched() const {
    for (const auto& [target, bytes] : targets_) {
      std::ifstream in(target, std::ios::binary);
      std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(now, bytes) << target << " was changed through a link";
    }
  }

 private:
  std::filesystem::path dir_;
  std::vector<std::pair<std::string, std::string>> targets_;
};

// No file of the data folder took in the bytes behind a link (the journal among them).
void ExpectNoFileHolds(const std::string& text) {
  for (const auto& e : std::filesystem::recursive_directory_iterator(".")) {
    if (e.is_symlink() || !e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(text), std::string::npos) << e.path() << " holds " << text;
  }
}

CustomerRecord Customer(const std::string& name) {
  CustomerRecord rec = BlankRecord();
  Field(rec, 1) = "05-12-95";
  Field(rec, 3) = name;
  return rec;
}

}  // namespace

TEST(LinkedFiles, TheFileHelpersNeitherReadNorWriteThroughALink) {
  Harness h;
  Outside outside;
  const std::string secret = "root:x:0:0:root:/root:/bin/bash\n" + std::string(2000, 's');
  outside.Link("data.dta", secret);
  std::string bytes, why;
  EXPECT_FALSE(ReadWholeFile("data.dta", bytes, kWholeFileLimit, &why));
  EXPECT_EQ(why, "it is not a regular file");
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(ReadAt("data.dta", 0, 768, bytes, &why));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(WriteAt("data.dta", 768, std::string(768, 'X'), &why));
  EXPECT_EQ(why, "it is not a regular file");
  EXPECT_FALSE(AppendToFile("data.dta", "more", &why));
  EXPECT_EQ(why, "it is not a regular file");
  std::vector<std::string> values;
  EXPECT_FALSE(ReadQuotedFile("data.dta", values));
  // The link is there (so it is not mistaken for a missing file), holding nothing.
  EXPECT_TRUE(FileExists("data.dta"));
  EXPECT_TRUE(FileExists("data.*"));
  EXPECT_EQ(FileSize("data.dta"), 0);
  // A broken link is there too: nothing is made where it points.
  ASSERT_EQ(symlink("/nonexistent-quillon-target", "broken.dta"), 0);
  EXPECT_TRUE(FileExists("broken.dta"));
  EXPECT_FALSE(WriteAt("broken.dta", 0, "X"));
  EXPECT_FALSE(AppendToFile("broken.dta", "X"));
  EXPECT_FALSE(std::filesystem::exists("/nonexistent-quillon-target"));
  // A file the user names himself (an import's CSV) may be reached through a link, but it
  // must still be a regular file.
  EXPECT_TRUE(ReadNamedFile("data.dta", bytes));
  EXPECT_EQ(bytes, secret);
  ASSERT_EQ(symlink("/dev/zero", "zero.csv"), 0);
  EXPECT_FALSE(ReadNamedFile("zero.csv", bytes, kWholeFileLimit, &why));
  EXPECT_EQ(why, "it is not a regular file");
  // A whole-file rewrite replaces the link with a file of its own.
  EXPECT_TRUE(WriteFileAtomic("data.dta", "new"));
  EXPECT_FALSE(IsSymbolicLink("data.dta"));
  EXPECT_EQ(h.folder.Read("data.dta"), "new");
  outside.ExpectUntouched();
}

TEST(LinkedFiles, TheRecordStockLedgerCreditAndInvoiceFilesAreNotUsedThroughALink) {
  Harness h;
  Outside outside;
  outside.Link("record.dta", PackRecord(Customer("OUTSIDE,ONE")) + PackRecord(Customer("OUTSIDE,TWO")));
  StockItem item{};
  item.itemNumber = "OUT-1";
  item.description = "OUTSIDE ITEM";
  outside.Link("STOCK.DAT", PackStockItem(item));
  outside.Link("0595.dat", "\"\"\r\n");
  outside.Link("Credit.act", "outside credits\r\n");
  outside.Link(GroupFilePath(100001), "\"\xFF" "100001\"\r\n");

  // record.dta: no read takes the outside record, no write reaches it.
  CustomerRecord rec;
  std::string why;
  EXPECT_FALSE(ReadRecordInto(1, rec, &why));
  EXPECT_EQ(why, "it is not a regular file");
  EXPECT_EQ(Field(rec, 3).find("OUTSIDE"), std::string::npos);
  EXPECT_FALSE(RecordFileReadable(why));
  h.prog.db.current = 2;
  h.prog.db.record = Customer("WRITTEN,HERE");
  EXPECT_FALSE(WriteRecord(h.prog.db).RecordOnDisk());
  EXPECT_EQ(WholeRecordsInFile(), 0);

  // STOCK.DAT: the index is not built from it, no item is read from or written to it.
  StockState stock;
  stock.capacity = 10;
  StockBuildResult built = BuildStockIndex(stock, ".");
  EXPECT_FALSE(built.file.ok);
  EXPECT_EQ(built.file.reason, "is not a file");
  EXPECT_EQ(built.count, 0);
  EXPECT_FALSE(built.created);
  StockItem read{};
  EXPECT_FALSE(ReadStockRecord(".", 1, read).ok);
  EXPECT_FALSE(WriteStockRecord(".", 1, item).ok);
  EXPECT_EQ(StockRecordsInFile(".", 10), 0);

  // A month file and Credit.act are appended to in place only.
  LedgerEntry entry;
  entry.date = "05-12-95";
  entry.amount = "10.00";
  LedgerWrite w = AppendLedgerEntry(entry);
  EXPECT_EQ(w.path, "0595.dat");
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.reason, "it is not a regular file");
  Overpayment o;
  o.date = "05-12-95";
  EXPECT_FALSE(AppendOverpayment(o, &why));
  EXPECT_EQ(why, "it is not a regular file");

  // An invoice's group file: not read, and not replaced by the one invoice either.
  Invoice inv;
  EXPECT_FALSE(ReadInvoice(100001, inv).found());
  EXPECT_TRUE(IsSymbolicLink(GroupFilePath(100001)));
  outside.ExpectUntouched();
  ExpectNoFileHolds("OUTSIDE");
}

TEST(LinkedFiles, MemoHelpAndScreenImageFilesAreNotReadThroughALink) {
  Harness h;
  Outside outside;
  outside.Link("notes.pad", "OUTSIDE MEMO\r\n");
  MemoReadResult memo = ReadMemoFile("notes.pad", 200);
  EXPECT_EQ(memo.status, MemoRead::kUnreadable);
  EXPECT_TRUE(memo.lines.empty());
  std::string error;
  EXPECT_TRUE(WriteMemoFile("notes.pad", {"", "MINE"}, 1, error)) << error;
  EXPECT_FALSE(IsSymbolicLink("notes.pad"));
  EXPECT_EQ(h.folder.Read("notes.pad"), "MINE\r\n");

  std::vector<uint8_t> image = ScreenImageBytes(h.con);
  outside.Link(HelpFileName(3), std::string(image.begin(), image.end()));
  HelpPage page = FindHelpPage(3);
  EXPECT_NE(page.source, HelpSource::kDataFolder);
  EXPECT_EQ(page.folderProblem, "it cannot be read");

  outside.Link("quillon.bsv", std::string(image.begin(), image.end()));
  EXPECT_FALSE(LoadScreenImageFile(h.con, "quillon.bsv"));
  outside.ExpectUntouched();
}

TEST(LinkedFiles, SettingsFilesBehindALinkAreNotLoadedAndTheirSavesReplaceTheLink) {
  Harness h;
  Outside outside;
  outside.Link("cohead.dta", "\"OUTSIDE CO\"\r\n\"1 OUT ST\"\r\n");
  outside.Link("custom.dta", "\"OUTSIDE LABEL\"\r\n");
  outside.Link("dontread.dta", "\"4242\"\r\n");
  outside.Link("pagesize.dat", "\"40\"\"-1\"\r\n");
  outside.Link("closing.dat", "\"OUTSIDE REMARK\"\r\n");
  outside.Link("colordef.dat", "\"30\"\r\n");
  outside.Link("taxdef.dat", "\"0.25\"\r\n");
  h.term.keepScreens = true;
  h.term.Key(Key::Esc);  // the company-header dialog that a missing header opens
  h.Run([&] {
    LoadSecurityCodeFile(h.prog);
    LoadPageSizeFile(h.prog);
    LoadClosingRemarkFile(h.prog);
    LoadColourFile(h.prog);
    LoadTaxRateFile(h.prog);
    LoadFieldLabelsFile(h.prog);
    LoadCompanyHeaderFile(h.prog);
  });
  const Settings& s = h.prog.settings;
  // The code file is there but unusable: editing stays closed, the notice names the file.
  EXPECT_FALSE(SecurityCodeMatches(h.prog.settings, "4242"));
  EXPECT_FALSE(SecurityCodeMatches(h.prog.settings, "736"));
  EXPECT_TRUE(h.term.Shown("SECURITY CODE FILE dontread.dta CANNOT BE READ (it is not a regular file)"));
  EXPECT_EQ(s.formsLength, 66);
  EXPECT_EQ(s.laserFlag, 0);
  EXPECT_EQ(s.closingRemark, "");
  EXPECT_EQ(s.backgroundAttr, 9);
  EXPECT_EQ(s.defaultTaxRate, "0.00");
  EXPECT_NE(s.labels[0], "OUTSIDE LABEL");
  for (const std::string& line : s.companyHeader) EXPECT_EQ(line.find("OUTSIDE"), std::string::npos);
  EXPECT_FALSE(h.term.Shown("OUTSIDE"));

  Settings mine = s;
  mine.closingRemark = "MINE";
  mine.companyHeader = {"MY CO"};
  EXPECT_TRUE(SaveClosingRemarkFile(mine));
  EXPECT_TRUE(SaveCompanyHeaderFile(mine));
  EXPECT_TRUE(SavePageSizeFile(mine));
  EXPECT_TRUE(SaveColourFile(mine));
  for (const char* name : {"closing.dat", "cohead.dta", "pagesize.dat", "colordef.dat"})
    EXPECT_FALSE(IsSymbolicLink(name)) << name;
  EXPECT_EQ(h.folder.Read("closing.dat"), "\"MINE\"\r\n");
  outside.ExpectUntouched();
}

// Start-up treats a link in record.dta's place as it treats a FIFO there: it stops before
// anything is written, and the program ends with status 1 naming the file.
TEST(LinkedFiles, StartUpRefusesALinkedRecordFileAndLeavesEveryLinkedTargetAlone) {
  {
    Harness h;
    Outside outside;
    outside.Link("record.dta", PackRecord(Customer("OUTSIDE,ONE")));
    outside.Link("toprec.dta", "\"1\"\"100001\"\r\n");
    h.term.Key('x').Key(Key::Esc);
    bool started = true;
    h.Run([&] { started = RunStartup(h.prog); });
    EXPECT_FALSE(started);
    EXPECT_EQ(h.prog.startupFailure, "record.dta cannot be read: it is not a regular file");
    outside.ExpectUntouched();
  }
  {
    // Every other file start-up reads, behind a link: start-up goes on with the defaults and
    // the files behind the links are left as they were.
    Harness h;
    Outside outside;
    for (const char* name : {"dontread.dta", "pagesize.dat", "closing.dat", "colordef.dat",
                             "STOCK.DAT", "quillon.bsv", "cohead.dta", "toprec.dta",
                             "taxdef.dat", "custom.dta", "nameindx.dat", "quillon.jnl"})
      outside.Link(name, std::string("\"OUTSIDE ") + name + "\"\r\n");
    h.folder.Write("record.dta", PackRecord(Customer("INSIDE,ONE")));
    h.term.Key('x').Key(Key::Esc).Key(Key::Esc);
    h.term.keepScreens = true;
    h.Run([&] { RunStartup(h.prog); });
    EXPECT_TRUE(h.prog.startupFailure.empty()) << h.prog.startupFailure;
    EXPECT_FALSE(h.term.Shown("OUTSIDE"));
    outside.ExpectUntouched();
    ExpectNoFileHolds("OUTSIDE");
  }
  TempFolder folder;
  Outside outside;
  outside.Link("record.dta", PackRecord(Customer("OUTSIDE,ONE")));
  std::string cmd = "script -qec '" + std::string(QUILLON_BINARY) +
                    "' /dev/null </dev/null >out.txt 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::string out = folder.Read("out.txt");
  EXPECT_NE(out.find("quillon: record.dta cannot be read: it is not a regular file"),
            std::string::npos)
      << out;
  outside.ExpectUntouched();
}

TEST(LinkedFiles, ExportCheckAndImportNameALinkedFileAndEndWithStatusOne) {
  struct Case {
    const char* words;
    const char* file;
    std::string bytes;
  };
  StockItem item{};
  item.itemNumber = "OUT-1";
  item.description = "OUTSIDE ITEM";
  const Case cases[] = {
      {"export customers", "record.dta", PackRecord(Customer("OUTSIDE,ONE"))},
      {"export stock", "STOCK.DAT", PackStockItem(item)},
      {"export ledger", "0595.dat",
       "\"05-12-95\"\r\n\"OUTSIDE\"\r\n\"10\"\r\n\"CASH\"\r\n\"1\"\r\n\"1\"\r\n\"0\"\r\n\"10\"\r\n\"0\"\r\n"},
      {"export invoices", "invoice/100001", "\"\xFF" "100001\"\r\n\"OUTSIDE\"\r\n"},
  };
  for (const Case& c : cases) {
    // Export, and the check, which reads every data file.
    for (const std::string& words : {std::string(c.words), std::string("check")}) {
      TempFolder folder;
      Outside outside;
      folder.Write("record.dta", PackRecord(Customer("INSIDE,ONE")));
      folder.Write("toprec.dta", "\"1\"\"100001\"\r\n");
      if (std::string(c.file) == "record.dta") std::filesystem::remove("record.dta");
      outside.Link(c.file, c.bytes);
      std::string out;
      EXPECT_EQ(RunQuillon(words, out), 1) << words << "\n" << out;
      EXPECT_NE(out.find(c.file), std::string::npos) << words << "\n" << out;
      EXPECT_EQ(out.find("OUTSIDE"), std::string::npos) << words << "\n" << out;
      outside.ExpectUntouched();
    }
  }
  // An import appends to record.dta: never through a link.
  TempFolder folder;
  Outside outside;
  folder.Write("in.csv", "COMPANY NAME\r\nDOE HARDWARE\r\n");
  outside.Link("record.dta", PackRecord(Customer("OUTSIDE,ONE")));
  std::string out;
  EXPECT_EQ(RunQuillon("import customers in.csv", out), 1) << out;
  EXPECT_NE(out.find("record.dta"), std::string::npos) << out;
  outside.ExpectUntouched();
}

// The invoice folder as a link to a folder outside: no invoice is read from it or filed in
// it, no temporary there is removed, and export names it.
TEST(LinkedFiles, AnInvoiceFolderThatIsALinkIsNotUsed) {
  Harness h;
  std::string tmpl = (std::filesystem::temp_directory_path() / "quillon-invoices-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::filesystem::path there = tmpl;
  const std::string group = "\"\xFF" "100001\"\r\n\"05-12-95\"\r\n";
  std::ofstream(there / "100001", std::ios::binary) << group;
  std::ofstream(there / "notes.tmpAB12Cd", std::ios::binary) << "theirs";
  ASSERT_EQ(symlink(tmpl.c_str(), "invoice"), 0);

  Invoice inv;
  InvoiceReadResult read = ReadInvoice(100001, inv);
  EXPECT_EQ(read.outcome, InvoiceReadOutcome::kDamaged);
  EXPECT_EQ(HighestStoredInvoice(), 0);
  EXPECT_TRUE(RemoveStaleTemporaries("invoice").empty());

  h.prog.db.record = Customer("SMITH,JOHN");
  h.prog.db.current = 1;
  h.prog.db.lastInvoice = 100010;
  InvoiceState& st = h.prog.invoicing;
  st.flags.newInvoice = true;
  ClearInvoice(st.invoice);
  st.invoice.slot = static_cast<int16_t>(FindFreeInvoiceSlot(h.prog.db.record));
  ASSERT_NE(NewInvoiceNumber(h.prog.db.lastInvoice, st.invoice), 0);
  InvoiceStoreResult stored =
      StoreInvoice(st, h.prog.db.record, h.prog.db.current, h.prog.db.lastInvoice);
  EXPECT_EQ(stored.outcome, InvoiceStoreOutcome::kWriteFailed);
  EXPECT_EQ(stored.reason, "invoice is a link, not a folder");

  std::string out;
  EXPECT_EQ(RunQuillon("export invoices", out), 1);
  EXPECT_NE(out.find("invoice: it is a link, not a folder"), std::string::npos) << out;

  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(there)) {
    ++files;
    (void)e;
  }
  EXPECT_EQ(files, 2u);  // nothing filed there, nothing removed
  std::ifstream in(there / "100001", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), group);
  std::error_code ec;
  std::filesystem::remove_all(there, ec);
}

// A group file that is there but cannot be used is a damaged invoice, not a missing one.
TEST(LinkedFiles, AnUnusableGroupFileIsDamagedNotMissing) {
  Harness h;
  Outside outside;
  outside.Link(GroupFilePath(100001), "\"\xFF" "100001\"\r\n");
  ASSERT_EQ(mkfifo(GroupFilePath(100011).c_str(), 0644), 0);
  Invoice inv;
  EXPECT_EQ(ReadInvoice(100001, inv).outcome, InvoiceReadOutcome::kDamaged);
  EXPECT_EQ(ReadInvoice(100011, inv).outcome, InvoiceReadOutcome::kDamaged);
  EXPECT_EQ(ReadInvoice(100021, inv).outcome, InvoiceReadOutcome::kNoGroupFile);
  outside.ExpectUntouched();
}
