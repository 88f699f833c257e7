// record.dta that cannot be read (a folder or a FIFO in its place, the disk failing) is an
// error, never a file of vacant records; a write that fails part-way leaves no torn record;
// the counters are written only when they change.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "console/files.h"
#include "customers/store/custdb.h"
#include "customers/store/namelookup.h"
#include "support/harness.h"
#include "support/time_limit.h"

namespace {
void AddCustomer(Harness& h, const std::string& name, bool vacant = false) {
  CustomerDb& db = h.prog.db;
  db.current = static_cast<int16_t>(db.top + 1);
  db.record = vacant ? VacantRecord() : BlankRecord();
  if (!vacant) {
    Field(db.record, 2) = std::to_string(32001 + db.top);
    Field(db.record, 3) = name;
  }
  ASSERT_TRUE(WriteRecord(db));
}

// Puts the record file out of reach: a folder of the same name stands in its place.
void MakeUnreadable(Harness& h) {
  std::filesystem::rename(h.folder.path() / "record.dta", h.folder.path() / "record.saved");
  std::filesystem::create_directory(h.folder.path() / "record.dta");
}
}  // namespace

TEST(RecordReadFault, AReadThatFailsIsAnErrorAndNeverAVacantOrBlankRecord) {
  Harness h;
  AddCustomer(h, "ADAMS");
  AddCustomer(h, "", true);  // record 2 vacant
  AddCustomer(h, "CHEN");
  CustomerDb& db = h.prog.db;
  MakeUnreadable(h);

  db.current = 1;
  EXPECT_FALSE(ReadRecord(db));
  EXPECT_TRUE(db.readFault);
  EXPECT_EQ(db.readFault.path, "record.dta");
  EXPECT_EQ(db.readFault.reason, "Is a directory");
  db.readFault = {};

  // The index calls record 2 vacant, but record.dta cannot confirm it: nothing is chosen.
  EXPECT_EQ(FindFreeRecord(db), 0);
  EXPECT_TRUE(db.readFault);
  db.readFault = {};

  // A look-up cannot compare its candidates: an error, not "not in file".
  NameLookup found = FindByNameOrAccount(db, db.top + 1, "CHEN", 0);
  EXPECT_FALSE(found.ok);
  EXPECT_TRUE(db.readFault);
  db.readFault = {};

  // A rebuild from a file it cannot read gives no vacant entries.
  RebuildIndexFromRecords(db);
  EXPECT_TRUE(db.readFault);
  for (int p = 1; p <= db.top; ++p) EXPECT_FALSE(IsVacantKey(db.index[static_cast<size_t>(p)]));
  db.readFault = {};
  EXPECT_EQ(FindFreeRecord(db), 4);  // only a new record at the end, never one of theirs
  std::string why;
  EXPECT_FALSE(RecordFileReadable(why));
  EXPECT_EQ(why, "Is a directory");

  // With the file back, the same calls work.
  std::filesystem::remove(h.folder.path() / "record.dta");
  std::filesystem::rename(h.folder.path() / "record.saved", h.folder.path() / "record.dta");
  db.readFault = {};
  RebuildIndexFromRecords(db);
  EXPECT_FALSE(db.readFault);
  EXPECT_EQ(FindFreeRecord(db), 2);
  EXPECT_TRUE(RecordFileReadable(why));
}

TEST(RecordReadFault, AMissingRecordFileIsAnEmptyBaseNotAFault) {
  TempFolder folder;
  std::string why;
  EXPECT_TRUE(RecordFileReadable(why));
  ASSERT_EQ(mkfifo("record.dta", 0644), 0);
  EXPECT_TRUE(FinishesWithin(10, [] {
    std::string reason;
    return RecordFileReadable(reason) ? 1 : 0;
  }));
}

TEST(RecordWriteFault, AnAppendThatStopsPartWayLeavesNoTornRecord) {
  Harness h;
  AddCustomer(h, "ADAMS");
  AddCustomer(h, "BAKER");
  const std::string before = h.folder.Read("record.dta");
  // A disk that takes 100 more bytes and then no more.
  EXPECT_TRUE(FinishesWithin(10, [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    lim.rlim_cur = lim.rlim_max = before.size() + 100;
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 1;
    CustomerDb& db = h.prog.db;
    db.current = 3;
    db.record = BlankRecord();
    Field(db.record, 3) = "CHEN";
    RecordWrite w = WriteRecord(db);
    if (w.RecordOnDisk()) return 2;
    return db.top == 2 ? 0 : 3;
  }));
  EXPECT_EQ(h.folder.Read("record.dta"), before);  // cut back to its two whole records
}

TEST(Counters, ARecordWriteSavesTheCountersOnlyWhenTheyChange) {
  Harness h;
  AddCustomer(h, "ADAMS");
  AddCustomer(h, "BAKER");
  CustomerDb& db = h.prog.db;
  ASSERT_EQ(h.folder.Read("toprec.dta"), "\"2\"\"0\"\r\n");
  // Record 1 edited in place: the journal and the record are written, no counters.
  db.current = 1;
  ASSERT_TRUE(ReadRecord(db));
  Field(db.record, 4) = "ADAMS & CO";
  long before = FileWritesTaken();
  RecordWrite w = WriteRecord(db);
  EXPECT_TRUE(w);
  EXPECT_EQ(FileWritesTaken() - before, 2);
  // A new invoice number, or a new top record, is saved: one more write.
  for (int change : {0, 1}) {
    if (change == 0) ++db.lastInvoice;
    else db.current = 3, db.record = BlankRecord();
    before = FileWritesTaken();
    w = WriteRecord(db);
    EXPECT_TRUE(w) << change;
    EXPECT_EQ(FileWritesTaken() - before, 3) << change;
  }
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"3\"\"1\"\r\n");
  // After a start that read them, the counters on disk are known again.
  CustomerDb fresh;
  ASSERT_TRUE(ReadTopRecord(fresh));
  h.folder.Write("toprec.dta", "\"3\",\"1\"\r\n");  // the same counters in another form
  ASSERT_TRUE(ReadTopRecord(fresh));
  fresh.current = 1;
  ASSERT_TRUE(ReadRecord(fresh));
  ASSERT_TRUE(WriteRecord(fresh));
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"3\"\"1\"\r\n");  // written back in its own form
}
