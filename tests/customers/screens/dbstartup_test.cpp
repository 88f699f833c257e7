#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "console/scripted_terminal.h"
#include "customers/screens/dbscreens.h"
#include "customers/store/custdb.h"
#include "customers/store/dbstartup.h"
#include "support/harness.h"

namespace {
// One packed record of 768 bytes, so joining several gives a record.dta in which the first is
// record 1. The name "~" makes a vacant record.
std::string Rec(const std::string& name, const std::string& company = "") {
  CustomerRecord r;
  Field(r, 3) = name;
  Field(r, 4) = company;
  return PackRecord(r);
}

// An invoice group file with the start markers of the invoice numbers given.
std::string GroupFile(const std::vector<int>& numbers) {
  // Each invoice opens with a quoted \xFF and its number, and closes with a quoted \xFE.
  std::string out;
  for (int n : numbers) {
    out += "\"\xFF" + std::to_string(n) + "\"\r\n\"01-02-93\"\"A\"\r\n";
    out += "\"3\"\"10\"\"0.6\"\"10.60\"\"0\"\r\n\"0\"\r\n\"\"\r\n\"\xFE\"\r\n";
  }
  return out;
}

// rec and db refer into h, so h must stay declared before them: members are initialised in the
// order of declaration. Screens are kept from the start because Shown has to find notices that
// later output has overwritten.
struct Startup {
  Harness h;
  ScriptedTerminal& rec = h.term;
  CustomerDb& db = h.prog.db;
  Startup() { rec.keepScreens = true; }
  std::string Row(int r) const { return h.Row(r); }
};
}  // namespace

TEST(CustomerStartup, ANewDataBaseHasNoRecordsAndWritesNothing) {
  Startup s;
  LoadTopRecord(s.h.con, s.db);
  EXPECT_EQ(s.db.top, 0);
  EXPECT_EQ(s.db.lastInvoice, 0);
  bool ran = false;
  StartNameIndex(s.h.con, s.db, [&] { ran = true; });
  EXPECT_FALSE(ran);  // the tax rate is not read for an empty base
  EXPECT_EQ(s.h.Text(12, 23, 33), " NO RECORDS CURRENTLY INDEXED... ");
  EXPECT_FALSE(s.rec.Shown("recovered"));
  EXPECT_FALSE(s.h.folder.Exists("toprec.dta"));
  EXPECT_FALSE(s.h.folder.Exists("nameindx.dat"));

  // The first new customer is record 1.
  EXPECT_EQ(FindFreeRecord(s.db), 1);
  Field(s.db.record, 3) = "FIRST";
  ASSERT_TRUE(WriteRecord(s.db));
  EXPECT_EQ(s.h.folder.Read("record.dta").size(), 768u);
  EXPECT_EQ(s.h.folder.Read("toprec.dta"), "\"1\"\"0\"\r\n");
}

// The invoice number is kept although no invoice file backs it: the files can raise that counter
// but do not lower it.
TEST(CustomerStartup, AnEmptyBaseDropsAStaleIndexFile) {
  Startup s;
  s.h.folder.Write("toprec.dta", "\"0\"\"100002\"\r\n");
  s.h.folder.Write("nameindx.dat", "");
  LoadTopRecord(s.h.con, s.db);
  StartNameIndex(s.h.con, s.db, nullptr);
  EXPECT_EQ(s.db.lastInvoice, 100002);
  EXPECT_FALSE(s.h.folder.Exists("nameindx.dat"));
}

TEST(CustomerStartup, ASavedIndexIsLoadedInItsOrderAndDeleted) {
  Startup s;
  s.h.folder.Write("record.dta", Rec("ADAMS") + Rec("BAKER") + Rec("CLARK"));
  s.h.folder.Write("toprec.dta", "\"3\"\"100005\"\r\n");
  // Positions count from 1 and entry 0 is not used, hence 4 entries for 3 records.
  NameIndex saved(4);
  int order[] = {0, 3, 1, 2};
  for (int p = 1; p <= 3; ++p) {
    saved[static_cast<size_t>(p)].record = static_cast<int16_t>(order[p]);
    // Position 1 gets record 3 and the key "Bx", position 2 record 1 and "Cx", position 3 record 2
    // and "Ax". These records have no company, so a rebuild would give a blank second letter; an
    // "x" proves the key came from the file.
    saved[static_cast<size_t>(p)].key = {"?CAB"[order[p]], 'x'};  // keys as saved, not reread
  }
  s.h.folder.Write("nameindx.dat", PackIndexEntries(saved, 3));
  LoadTopRecord(s.h.con, s.db);
  bool vacantBeforeLoad = false, fileBeforeLoad = false;
  // The callback runs after the index has been made vacant and before the file is read and
  // deleted, so both flags have to be true.
  StartNameIndex(s.h.con, s.db, [&] {
    vacantBeforeLoad = s.db.index[1].record == 0 && KeyText(s.db.index[1]) == "~ ";
    fileBeforeLoad = s.h.folder.Exists("nameindx.dat");
  });
  EXPECT_TRUE(vacantBeforeLoad);
  EXPECT_TRUE(fileBeforeLoad);
  EXPECT_FALSE(s.h.folder.Exists("nameindx.dat"));
  EXPECT_TRUE(s.rec.Shown(" Now Reading Customer Index From Disk... Please Wait. "));
  EXPECT_FALSE(s.rec.Shown("Customer Index Does Not Exist"));
  EXPECT_EQ(s.db.top, 3);
  EXPECT_EQ(s.db.lastInvoice, 100005);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(s.db.index[static_cast<size_t>(p)].record, order[p]);
    EXPECT_EQ(KeyText(s.db.index[static_cast<size_t>(p)])[1], 'x');
  }
}

TEST(CustomerStartup, AMissingIndexIsRebuiltWithItsNotices) {
  Startup s;
  s.h.folder.Write("record.dta", Rec("ADAMS") + Rec("BAKER", "BAKERY") + Rec("~"));
  s.h.folder.Write("toprec.dta", "\"3\"\"0\"\r\n");
  LoadTopRecord(s.h.con, s.db);
  bool ran = false;
  StartNameIndex(s.h.con, s.db, [&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(s.rec.Shown(" Customer Index Does Not Exist. "));
  EXPECT_TRUE(s.rec.Shown("  Number of records in database:   3 "));
  // A kept screen has 81 characters a row, 80 cells and a separator, so row 12 starts at 81 * 11.
  // Offset 1 is then column 2, where the frame's vertical line stands, and offset 23 is column 24,
  // where the notice starts.
  bool framed = false;  // the notice stands inside the standard frame
  for (const std::string& shot : s.rec.screens)
    if (shot.find(" Customer Index Does Not Exist. ") != std::string::npos)
      framed = shot.substr(81 * 11 + 1, 1) == "\xb3" && shot.substr(81 * 11 + 23, 32) ==
                                                            " Customer Index Does Not Exist. ";
  EXPECT_TRUE(framed);
  EXPECT_EQ(s.h.Text(12, 20, 44), " Rebuilding Customer Index - Please Wait... ");
  EXPECT_EQ(KeyText(s.db.index[1]), "A ");
  EXPECT_EQ(KeyText(s.db.index[2]), "BB");
  // A vacant record keeps its place in the index, under the vacant key.
  EXPECT_EQ(KeyText(s.db.index[3]), "~ ");
  EXPECT_EQ(s.db.current, 0);
  EXPECT_FALSE(s.rec.Shown("recovered"));
}

TEST(CustomerStartup, TopIsLoweredToTheCapacity) {
  Startup s;
  std::string file;
  for (int i = 0; i < 5; ++i) file += Rec(std::string(1, static_cast<char>('A' + i)));
  s.h.folder.Write("record.dta", file);
  s.h.folder.Write("toprec.dta", "\"5\"\"0\"\r\n");
  // The capacity has to be set before the counters are loaded for top to be held to it.
  SizeCustomerTables(s.db, 3);
  LoadTopRecord(s.h.con, s.db);
  StartNameIndex(s.h.con, s.db, nullptr);
  EXPECT_EQ(s.db.top, 3);
  EXPECT_EQ(KeyText(s.db.index[3]), "C ");
}

TEST(CustomerStartup, MissingCountersAreRecoveredFromTheFiles) {
  Startup s;
  // The 300 bytes at the end are less than a record and are not counted: 3 * 768 + 300 bytes still
  // give a top of 3. The vacant record 2 does not lower top, as record 3 above it is in use.
  s.h.folder.Write("record.dta", Rec("A") + Rec("~") + Rec("C") + std::string(300, 'x'));
  s.h.folder.Write("invoice/100001", GroupFile({100002, 100001}));
  s.h.folder.Write("invoice/100011", GroupFile({100011, 100013}));
  s.h.folder.Write("invoice/100021", "garbage without markers");
  // The highest number stands in this file, but its name is not an invoice number, so it is passed
  // over. The result is 100013, the highest marker in the numbered files.
  s.h.folder.Write("invoice/notes.txt", GroupFile({999999}));
  LoadTopRecord(s.h.con, s.db);
  EXPECT_EQ(s.db.top, 3);
  EXPECT_EQ(s.db.lastInvoice, 100013);
  EXPECT_EQ(s.h.folder.Read("toprec.dta"), "\"3\"\"100013\"\r\n");
  EXPECT_TRUE(s.rec.Shown(" Top record #  3  -  Last invoice #  100013 "));
  EXPECT_EQ(HighestStoredInvoice(), 100013);

  // A new customer no longer overwrites record 1.
  StartNameIndex(s.h.con, s.db, nullptr);
  // The vacant record 2 is used again before anything is appended after record 3.
  EXPECT_EQ(FindFreeRecord(s.db), 2);
}

// Start-up lists the invoice folder once and hands the listing to the counter check: the
// listing gives what a fresh look at the folder gives: the highest sound group below a
// garbled one, while a link in a group file's place (its bytes are never read) and a folder
// with a group's name count as nothing.
TEST(CustomerStartup, TheInvoiceFolderListedOnceGivesTheSameCounter) {
  Startup s;
  s.h.folder.Write("record.dta", Rec("A"));
  s.h.folder.Write("invoice/100001", GroupFile({100002}));
  s.h.folder.Write("elsewhere", GroupFile({100015}));
  ASSERT_EQ(::symlink("../elsewhere", "invoice/100011"), 0);
  ASSERT_EQ(::mkdir("invoice/100021", 0755), 0);
  s.h.folder.Write("invoice/100031", "garbage without markers");
  FolderListing listing = ListFolder("invoice");
  ASSERT_TRUE(listing.read);
  EXPECT_EQ(HighestStoredInvoice(listing), 100002);
  EXPECT_EQ(HighestStoredInvoice(), 100002);
  LoadTopRecord(s.h.con, s.db, &listing);
  EXPECT_EQ(s.db.lastInvoice, 100002);
  EXPECT_EQ(s.h.folder.Read("toprec.dta"), "\"1\"\"100002\"\r\n");
  // A listing of a folder that is not there holds nothing.
  EXPECT_FALSE(ListFolder("no-such-folder").read);
  EXPECT_EQ(HighestStoredInvoice(ListFolder("no-such-folder")), 0);
}

// From the counter's group on, the groups are read in turn up to the first one that is not
// there: a garbled group or a folder in a group's place holds nothing but does not end the
// walk; a counter below the first invoice number starts the walk at the first group.
TEST(CustomerStartup, TheInvoicesAboveTheCounterAreFoundInTheGroupsFromItsOwn) {
  struct Case {
    const char* what;
    int32_t counter;
    int32_t highest;
  } cases[] = {
      {"one group on", 100003, 100032},
      {"a counter inside its group", 100002, 100032},
      {"already the highest", 100032, 100032},
      {"ahead of the files", 100500, 100500},
      {"no counter yet", 0, 100032},
      {"beyond the gap, not seen", 100041, 100041},
  };
  for (const Case& k : cases) {
    Startup s;
    s.h.folder.Write("invoice/100001", GroupFile({100001, 100003}));
    s.h.folder.Write("invoice/100011", "garbage without markers");
    ASSERT_EQ(::mkdir("invoice/100021", 0755), 0);
    s.h.folder.Write("invoice/100031", GroupFile({100031, 100032}));
    s.h.folder.Write("invoice/100061", GroupFile({100061}));  // past the missing 100041 and 100051
    s.h.folder.Write("invoice/100041.tmpAbCdEf", GroupFile({100045}));
    EXPECT_EQ(HighestInvoiceFromCounter(k.counter), k.highest) << k.what;
  }
  // Next to the whole folder's answer: the same once the groups run on without a gap.
  Startup s;
  s.h.folder.Write("invoice/100001", GroupFile({100001, 100003}));
  s.h.folder.Write("invoice/100011", GroupFile({100011, 100014}));
  EXPECT_EQ(HighestInvoiceFromCounter(100003), HighestStoredInvoice());
}

// A counter saved one invoice behind is put right whether the whole folder is looked at or
// only the groups from the counter's on.
TEST(CustomerStartup, ACounterBehindIsPutRightFromTheGroupsFromItsOwn) {
  for (InvoiceLook look : {InvoiceLook::kWholeFolder, InvoiceLook::kFromCounter}) {
    Startup s;
    s.h.folder.Write("record.dta", Rec("A"));
    s.h.folder.Write("toprec.dta", "\"1\"\"100010\"\r\n");
    s.h.folder.Write("invoice/100001", GroupFile({100009, 100010}));
    s.h.folder.Write("invoice/100011", GroupFile({100011}));
    LoadTopRecord(s.h.con, s.db, nullptr, look);
    EXPECT_EQ(s.db.lastInvoice, 100011);
    EXPECT_TRUE(s.rec.Shown("counters recovered"));
    EXPECT_EQ(s.h.folder.Read("toprec.dta"), "\"1\"\"100011\"\r\n");
  }
  // Without toprec.dta the counter comes from the whole folder either way.
  Startup s;
  s.h.folder.Write("record.dta", Rec("A"));
  s.h.folder.Write("invoice/100001", GroupFile({100002}));
  s.h.folder.Write("invoice/100021", GroupFile({100023}));
  LoadTopRecord(s.h.con, s.db, nullptr, InvoiceLook::kFromCounter);
  EXPECT_EQ(s.db.lastInvoice, 100023);
}

TEST(CustomerStartup, MissingCountersWithOnlyInvoicesKeepTheInvoiceCounter) {
  Startup s;
  s.h.folder.Write("invoice/100001", GroupFile({100004}));
  LoadTopRecord(s.h.con, s.db);
  EXPECT_EQ(s.db.top, 0);
  EXPECT_EQ(s.db.lastInvoice, 100004);
  EXPECT_EQ(s.h.folder.Read("toprec.dta"), "\"0\"\"100004\"\r\n");
}

TEST(CustomerStartup, CountersBehindTheFilesArePutRight) {
  // Top rises to the last record in use beyond it and falls to the number of records in the file;
  // the invoice counter rises to the highest stored number. The notice is expected only where one
  // of them changes.
  struct Case {
    const char* toprec;
    std::string records;
    std::vector<int> invoices;
    int top;
    int32_t invoice;
    bool notice;
  } cases[] = {
      // An end between writing an appended record and saving the counters.
      {"\"2\"\"100001\"\r\n", Rec("A") + Rec("B") + Rec("C"), {100001}, 3, 100001, true},
      // Vacant records above top are the normal trace of deletions: nothing to put right.
      {"\"1\"\"100001\"\r\n", Rec("A") + Rec("~") + Rec("~"), {100001}, 1, 100001, false},
      // An end between storing an invoice and writing its customer record.
      {"\"1\"\"100001\"\r\n", Rec("A"), {100001, 100002}, 1, 100002, true},
      // Top beyond the end of record.dta.
      {"\"9\"\"0\"\r\n", Rec("A") + Rec("B"), {}, 2, 0, true},
  };
  for (const Case& k : cases) {
    Startup s;
    s.h.folder.Write("toprec.dta", k.toprec);
    s.h.folder.Write("record.dta", k.records);
    if (!k.invoices.empty()) s.h.folder.Write("invoice/100001", GroupFile(k.invoices));
    LoadTopRecord(s.h.con, s.db);
    EXPECT_EQ(s.db.top, k.top) << k.toprec;
    EXPECT_EQ(s.db.lastInvoice, k.invoice) << k.toprec;
    EXPECT_EQ(s.rec.Shown("counters recovered"), k.notice) << k.toprec;
    // A correction is written back at once, while counters that already agree leave the file byte
    // for byte as it was.
    if (k.notice)
      EXPECT_EQ(s.h.folder.Read("toprec.dta"),
                "\"" + std::to_string(k.top) + "\"\"" + std::to_string(k.invoice) + "\"\r\n");
    else
      EXPECT_EQ(s.h.folder.Read("toprec.dta"), k.toprec);
  }
}

TEST(CustomerStartup, ExitSaveThenStartLoadsTheSameIndex) {
  Startup s;
  s.h.folder.Write("record.dta", Rec("ADAMS") + Rec("BAKER"));
  s.h.folder.Write("toprec.dta", "\"2\"\"0\"\r\n");
  LoadTopRecord(s.h.con, s.db);
  StartNameIndex(s.h.con, s.db, nullptr);
  // A rebuild would put record 1 first again, so the swapped order seen at the second start proves
  // that the file was loaded.
  std::swap(s.db.index[1], s.db.index[2]);  // as a sort would leave it
  SaveCustomerBase(s.h.con, s.db);
  EXPECT_TRUE(s.rec.Shown(" Saving Customer Index to Disk...Please Wait. "));
  std::string bytes = s.h.folder.Read("nameindx.dat");
  // Two entries of 8 bytes each, with no header.
  ASSERT_EQ(bytes.size(), 16u);
  // An entry starts with the record number, low byte first, followed by the two key letters. The
  // length 4 is given because the zero byte would otherwise end the string.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x02\x00" "B ", 4));
  EXPECT_EQ(bytes.substr(8, 4), std::string("\x01\x00" "A ", 4));

  CustomerDb next;
  LoadTopRecord(s.h.con, next);
  StartNameIndex(s.h.con, next, nullptr);
  EXPECT_EQ(next.index[1].record, 2);
  EXPECT_EQ(next.index[2].record, 1);
  // Loading uses the file up, so a run that ends without saving leaves no old index behind and the
  // next start rebuilds it.
  EXPECT_FALSE(s.h.folder.Exists("nameindx.dat"));
}
