#include "customers/store/custdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "console/files.h"
#include "console/format.h"
#include "console/sort.h"
#include "support/harness.h"

namespace {
CustomerRecord Customer(const std::string& name, const std::string& company = "",
                        const std::string& account = "") {
  CustomerRecord rec;
  Field(rec, 2) = account;
  Field(rec, 3) = name;
  Field(rec, 4) = company;
  return rec;
}

// Writes the customers as records 1.. of record.dta through the record screen's path.
void AddCustomers(Harness& h, const std::vector<CustomerRecord>& recs) {
  for (const CustomerRecord& r : recs) {
    h.prog.db.current = static_cast<int16_t>(h.prog.db.top + 1);
    h.prog.db.record = r;
    ASSERT_TRUE(WriteRecord(h.prog.db));
  }
}

// The records named by positions 1..top of the index.
std::multiset<int> RecordsInRange(const CustomerDb& db) {
  std::multiset<int> s;
  for (int p = 1; p <= db.top; ++p) s.insert(db.index[static_cast<size_t>(p)].record);
  return s;
}

std::multiset<int> OneToN(int n) {
  std::multiset<int> s;
  for (int r = 1; r <= n; ++r) s.insert(r);
  return s;
}

// Sorts positions 1..top by the two-letter key, as the mailing labels do.
void SortIndexByKey(CustomerDb& db, SortOrder direction) {
  std::string bytes = PackIndexEntries(db.index, db.top);
  SortEntries(bytes.data(), db.top, direction, kIndexEntryBytes, 2, 2);
  UnpackIndexEntries(db.index, bytes);
}
}  // namespace

TEST(CustomerDbRecords, WriteThenReadGoesThroughTheFixedLayout) {
  Harness h;
  CustomerDb& db = h.prog.db;
  CustomerRecord rec = Customer("smith, john", "acme tools", "32001");
  Field(rec, 20) = "0.06";
  Field(rec, 21) = "100001";
  Field(rec, 40) = "1.25abc";
  db.current = 1;
  db.record = rec;
  ASSERT_TRUE(WriteRecord(db));

  std::string file = h.folder.Read("record.dta");
  ASSERT_EQ(file.size(), 768u);
  EXPECT_EQ(file.substr(8, 11), "32001      ");
  EXPECT_EQ(file.substr(19, 19), "smith, john        ");  // stored as typed
  EXPECT_EQ(file.substr(38, 10), "acme tools");
  EXPECT_EQ(file.substr(610, 6), "0.06  ");
  EXPECT_EQ(file.substr(616, 6), "100001");
  EXPECT_EQ(file.substr(760, 8), "1.25abc ");
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"1\"\"0\"\r\n");
  EXPECT_EQ(db.top, 1);
  EXPECT_EQ(KeyText(db.index[1]), "SA");
  EXPECT_EQ(db.index[1].record, 1);
  EXPECT_EQ(db.index[1].account, 32001.0f);

  db.record = CustomerRecord{};
  db.current = 0;  // read as record 1
  ReadRecord(db);
  EXPECT_EQ(db.current, 1);
  EXPECT_EQ(Field(db.record, 3), "SMITH, JOHN        ");
  EXPECT_EQ(Field(db.record, 40), "1.25abc ");
}

TEST(CustomerDbRecords, CountersFileHoldsTwoQuotedNumbers) {
  Harness h;
  CustomerDb& db = h.prog.db;
  db.top = 57;
  db.lastInvoice = 100000;
  ASSERT_TRUE(SaveTopRecord(db));
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"57\"\"100000\"\r\n");
  db.top = 0;
  db.lastInvoice = 0;
  EXPECT_TRUE(ReadTopRecord(db));
  EXPECT_EQ(db.top, 57);
  EXPECT_EQ(db.lastInvoice, 100000);
}

TEST(CustomerDbRecords, MalformedCountersFileGivesWhatIsWhole) {
  struct Case {
    const char* bytes;
    int top;
    int32_t invoice;
  } cases[] = {
      {"\"12\"\r\n", 12, 0},                 // one value only
      {"\"12\"\"1000", 12, 0},               // second value cut short
      {"\"1", 0, 0},                         // first value cut short
      {"garbage\x01\x02", 0, 0},
      {"", 0, 0},
      {"\"-5\"\"-7\"\r\n", 0, 0},            // negative counters
      {"\"99999\"\"99999999999\"\r\n", 32767, 2147483647},
      {"\"7.5\"\"100002.4\"\r\n", 8, 100002},  // rounded
      {"12,100003\r\n", 12, 100003},         // unquoted values
  };
  for (const Case& k : cases) {
    Harness h;
    h.folder.Write("toprec.dta", k.bytes);
    h.prog.db.top = 3;
    h.prog.db.lastInvoice = 3;
    EXPECT_TRUE(ReadTopRecord(h.prog.db));
    EXPECT_EQ(h.prog.db.top, k.top) << k.bytes;
    EXPECT_EQ(h.prog.db.lastInvoice, k.invoice) << k.bytes;
  }
  Harness h;
  h.prog.db.top = 3;
  EXPECT_FALSE(ReadTopRecord(h.prog.db));
  EXPECT_EQ(h.prog.db.top, 0);
}

TEST(CustomerDbRecords, RecordsNotWholeInTheFileReadBlankAndAreOverwrittenWhole) {
  Harness h;
  CustomerDb& db = h.prog.db;
  std::string one = PackRecord(Customer("ADAMS"));
  h.folder.Write("record.dta", one + std::string(100, 'Z'));  // a torn second record
  EXPECT_EQ(WholeRecordsInFile(), 1);
  for (int n : {2, 3, 500}) {
    db.current = static_cast<int16_t>(n);
    ReadRecord(db);
    EXPECT_EQ(PackRecord(db.record), std::string(768, ' ')) << n;
    EXPECT_EQ(Field(db.record, 4), std::string(30, ' '));
  }
  db.current = 1;
  ReadRecord(db);
  EXPECT_EQ(Field(db.record, 3).substr(0, 5), "ADAMS");

  db.top = 1;
  db.current = 2;
  db.record = Customer("BAKER");
  ASSERT_TRUE(WriteRecord(db));
  std::string file = h.folder.Read("record.dta");
  ASSERT_EQ(file.size(), 1536u);  // the torn bytes are covered by one whole record
  EXPECT_EQ(file.substr(768), PackRecord(Customer("BAKER")));
}

TEST(CustomerDbRecords, WritingBeyondTopPlusOneLeavesNoGap) {
  Harness h;
  CustomerDb& db = h.prog.db;
  AddCustomers(h, {Customer("ADAMS")});
  db.current = 4;
  db.record = Customer("DAVIS");
  ASSERT_TRUE(WriteRecord(db));
  std::string file = h.folder.Read("record.dta");
  ASSERT_EQ(file.size(), 4u * 768);
  EXPECT_EQ(file.substr(768, 768), PackRecord(VacantRecord()));
  EXPECT_EQ(file.substr(1536, 768), PackRecord(VacantRecord()));
  EXPECT_EQ(db.top, 4);
  EXPECT_EQ(RecordsInRange(db), OneToN(4));
  EXPECT_EQ(KeyText(db.index[static_cast<size_t>(FindIndexPosition(db, 4))]), "D ");
  EXPECT_EQ(KeyText(db.index[static_cast<size_t>(FindIndexPosition(db, 2))]), "~ ");

  db.current = 0;  // not a record number: refused, nothing written
  RecordWrite refused = WriteRecord(db);
  EXPECT_FALSE(refused.RecordOnDisk());
  EXPECT_EQ(refused.record.path, "record.dta");
  EXPECT_EQ(refused.record.reason, "record number 0 is outside 1..32767");
  EXPECT_EQ(h.folder.Read("record.dta").size(), 4u * 768);
  EXPECT_EQ(db.top, 4);

  Harness small;  // beyond the capacity: refused
  SizeCustomerTables(small.prog.db, 10);
  small.prog.db.current = 11;
  EXPECT_FALSE(WriteRecord(small.prog.db).RecordOnDisk());
  EXPECT_FALSE(small.folder.Exists("record.dta"));
  EXPECT_EQ(small.prog.db.top, 0);
}

TEST(CustomerDbIndex, UpdateIndexEntryWithAndWithoutTheFallBack) {
  Harness h;
  CustomerDb& db = h.prog.db;
  AddCustomers(h, {Customer("ADAMS"), Customer("BAKER")});
  // The record screen's confirmation step: a new record (3) not yet written updates nothing.
  db.current = 3;
  db.record = Customer("CLARK");
  UpdateIndexEntry(db, false);
  EXPECT_EQ(KeyText(db.index[2]), "B ");
  EXPECT_EQ(KeyText(db.index[3]), "~ ");
  // With the fall-back the record just appended at top takes entry top.
  db.top = 3;
  UpdateIndexEntry(db);
  EXPECT_EQ(KeyText(db.index[3]), "C ");
  EXPECT_EQ(db.index[3].record, 3);
  // A record below top that no entry names does not take over another customer's entry.
  db.index[1].record = 0;
  db.current = 1;
  db.record = Customer("ZED");
  UpdateIndexEntry(db);
  EXPECT_EQ(KeyText(db.index[3]), "C ");
  // Record number 0 counts as 1.
  db.index[1].record = 1;
  db.current = 0;
  UpdateIndexEntry(db);
  EXPECT_EQ(db.current, 1);
  EXPECT_EQ(KeyText(db.index[1]), "Z ");
}

TEST(CustomerDbIndex, RebuildPutsRecordNInPositionN) {
  Harness h;
  CustomerDb& db = h.prog.db;
  std::string file = PackRecord(Customer("smith", "", "40000")) + PackRecord(VacantRecord()) +
                     PackRecord(Customer(" LEE", "CORP")) + PackRecord(Customer("", ""));
  h.folder.Write("record.dta", file);
  db.top = 4;
  db.current = 3;
  RebuildIndexFromRecords(db);
  EXPECT_EQ(db.current, 0);
  const char* keys[] = {"S ", "~ ", " C", "  "};
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(db.index[static_cast<size_t>(p)].record, p);
    EXPECT_EQ(KeyText(db.index[static_cast<size_t>(p)]), keys[p - 1]) << p;
  }
  EXPECT_EQ(db.index[1].account, 40000.0f);
}

TEST(CustomerDbIndex, DuplicateAccountScanRunsTopDownInSinglePrecision) {
  Harness h;
  CustomerDb& db = h.prog.db;
  AddCustomers(h, {Customer("A", "", "16777216"), Customer("B", "", "32000"),
                   Customer("C", "", "32000"), Customer("D", "", "")});
  EXPECT_EQ(FindDuplicateAccount(db, 32000), 3);        // the highest entry first
  EXPECT_EQ(FindDuplicateAccount(db, 16777217), 1);     // equal once held as a single
  EXPECT_EQ(FindDuplicateAccount(db, 32001), 0);
  EXPECT_EQ(FindDuplicateAccount(db, 1e300), 0);
  SortIndexByKey(db, SortOrder::kDescending);  // the scan goes by position, whatever the order
  EXPECT_EQ(FindDuplicateAccount(db, 32000), 2);
}

TEST(CustomerDbIndex, LoadTakesWholeEntriesAndRecomputesTheRest) {
  Harness h;
  CustomerDb& db = h.prog.db;
  AddCustomers(h, {Customer("ADAMS"), Customer("BAKER"), Customer("CLARK")});
  SortIndexByKey(db, SortOrder::kDescending);  // C, B, A
  std::string saved = PackIndexEntries(db.index, 3);

  // Longer than top x 8: the rest is ignored.
  h.folder.Write("nameindx.dat", saved + PackIndexEntries(db.index, 3));
  MarkIndexVacant(db);
  LoadIndexFile(db);
  EXPECT_EQ(db.index[1].record, 3);
  EXPECT_EQ(db.index[3].record, 1);
  EXPECT_EQ(KeyText(db.index[4]), "~ ");
  EXPECT_EQ(db.index[4].record, 0);

  // Shorter, cut inside the second entry: the first entry as saved, the others from disk.
  h.folder.Write("nameindx.dat", saved.substr(0, 12));
  MarkIndexVacant(db);
  LoadIndexFile(db);
  EXPECT_EQ(db.index[1].record, 3);
  EXPECT_EQ(KeyText(db.index[1]), "C ");
  EXPECT_EQ(RecordsInRange(db), OneToN(3));
  EXPECT_EQ(KeyText(db.index[static_cast<size_t>(FindIndexPosition(db, 1))]), "A ");
  EXPECT_EQ(KeyText(db.index[static_cast<size_t>(FindIndexPosition(db, 2))]), "B ");

  // Entries naming no record of 1..top, or one twice, give way to the records missing.
  IndexEntry bad;
  bad.record = 9;
  bad.key = {'Q', 'Q'};
  h.folder.Write("nameindx.dat", PackIndexEntry(bad) + saved.substr(8, 8) + saved.substr(8, 8));
  LoadIndexFile(db);
  EXPECT_EQ(RecordsInRange(db), OneToN(3));
  EXPECT_EQ(db.index[2].record, 2);

  // One that cannot be read (a folder in its place) gives no entries: 1..top come from
  // record.dta, in record order, whatever the positions held before.
  std::filesystem::remove(h.folder.path() / "nameindx.dat");
  std::filesystem::create_directory(h.folder.path() / "nameindx.dat");
  for (int p = 1; p <= 3; ++p)  // C, B, A as saved: sound entries, but not the file's
    db.index[static_cast<size_t>(p)] = UnpackIndexEntry(saved.data() + (p - 1) * 8);
  LoadIndexFile(db);
  EXPECT_EQ(RecordsInRange(db), OneToN(3));
  EXPECT_EQ(db.index[1].record, 1);
  EXPECT_EQ(KeyText(db.index[1]), "A ");
  std::filesystem::remove(h.folder.path() / "nameindx.dat");

  // A top above the capacity is lowered first.
  SizeCustomerTables(db, 2);
  db.top = 3;
  h.folder.Write("nameindx.dat", saved);
  LoadIndexFile(db);
  EXPECT_EQ(db.top, 2);
}

TEST(CustomerDbIndex, SaveWritesEntriesOneToTopRawAndRemoveTakesTheFileAway) {
  Harness h;
  CustomerDb& db = h.prog.db;
  AddCustomers(h, {Customer("ADAMS", "X", "32000"), Customer("BAKER", "", "40001.5")});
  EXPECT_FALSE(IndexFilePresent());
  ASSERT_TRUE(SaveIndexFile(db));
  EXPECT_EQ(h.folder.Read("nameindx.dat"),
            std::string("\x01\x00" "AX" "\x00\x00\xFA\x46"
                        "\x02\x00" "B " "\x80\x41\x1C\x47", 16));
  EXPECT_TRUE(IndexFilePresent());
  EXPECT_TRUE(RemoveIndexFile());
  EXPECT_FALSE(IndexFilePresent());
  EXPECT_TRUE(RemoveIndexFile());  // nothing to remove is no failure
}

TEST(CustomerDbFreeRecords, NewRecordsReuseTheLowestVacantRecordThenGrow) {
  Harness h;
  CustomerDb& db = h.prog.db;
  AddCustomers(h, {Customer("A"), Customer("B"), Customer("C"), Customer("D")});
  EXPECT_EQ(FindFreeRecord(db), 5);
  for (int n : {3, 2}) {
    db.current = static_cast<int16_t>(n);
    ASSERT_TRUE(DeleteRecord(db));
  }
  EXPECT_EQ(db.top, 4);
  EXPECT_EQ(FindFreeRecord(db), 2);
  db.record = Customer("E");
  ASSERT_TRUE(WriteRecord(db));
  EXPECT_EQ(FindFreeRecord(db), 3);
  db.record = Customer("F");
  ASSERT_TRUE(WriteRecord(db));
  EXPECT_EQ(FindFreeRecord(db), 5);
  EXPECT_EQ(h.folder.Read("record.dta").size(), 4u * 768);
}

TEST(CustomerDbFreeRecords, ACustomerNamedWithTheMarkerIsNeverReused) {
  Harness h;
  CustomerDb& db = h.prog.db;
  AddCustomers(h, {Customer("A"), Customer("~TILDE CO")});
  EXPECT_EQ(KeyText(db.index[2]), "~ ");
  EXPECT_EQ(FindFreeRecord(db), 3);
}

TEST(CustomerDbFreeRecords, AFullBaseIsRefusedWithTheCapacity) {
  Harness h;
  CustomerDb& db = h.prog.db;
  SizeCustomerTables(db, 3);
  AddCustomers(h, {Customer("A"), Customer("B"), Customer("C")});
  db.current = 2;
  EXPECT_EQ(FindFreeRecord(db), 0);
  EXPECT_EQ(db.current, 0);

  // One vacant record makes room again; capacity 1 with an empty base is not full.
  db.current = 2;
  ASSERT_TRUE(DeleteRecord(db));
  EXPECT_EQ(FindFreeRecord(db), 2);
  Harness one;
  SizeCustomerTables(one.prog.db, 1);
  EXPECT_EQ(FindFreeRecord(one.prog.db), 1);
}

TEST(CustomerDbDelete, DeletingMarksTheRecordVacantAndLowersTopOnlyForTheTop) {
  Harness h;
  CustomerDb& db = h.prog.db;
  AddCustomers(h, {Customer("A", "", "32000"), Customer("B", "", "32001"),
                   Customer("C", "", "32002")});
  db.current = 2;
  ReadRecord(db);
  ASSERT_TRUE(DeleteRecord(db));
  EXPECT_EQ(db.top, 3);
  std::string file = h.folder.Read("record.dta");
  ASSERT_EQ(file.size(), 3u * 768);
  EXPECT_EQ(file.substr(768, 768), PackRecord(VacantRecord()));
  EXPECT_EQ(KeyText(db.index[2]), "~ ");
  EXPECT_EQ(db.index[2].record, 2);

  db.current = 3;
  ASSERT_TRUE(DeleteRecord(db));
  EXPECT_EQ(db.top, 2);  // by one only, although record 2 is vacant too
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"2\"\"0\"\r\n");
  EXPECT_EQ(h.folder.Read("record.dta").size(), 3u * 768);  // the file never shrinks

  db.current = 3;  // above top: not a record in use, nothing happens
  EXPECT_FALSE(DeleteRecord(db));
  db.current = 0;
  EXPECT_FALSE(DeleteRecord(db));
  EXPECT_EQ(db.top, 2);
}

TEST(CustomerDbDelete, LoweringTopAfterASortKeepsEveryLiveRecordInRange) {
  Harness h;
  CustomerDb& db = h.prog.db;
  AddCustomers(h, {Customer("E"), Customer("D"), Customer("C"), Customer("B"), Customer("A"),
                   Customer("F")});
  SortIndexByKey(db, SortOrder::kAscending);  // A(5) B(4) C(3) D(2) E(1) F(6)
  ASSERT_EQ(db.index[1].record, 5);
  // Delete the top record whose entry is not at position top, then the new top whose entry
  // stands first, with a fresh sort in between.
  db.current = 6;
  ReadRecord(db);
  EXPECT_EQ(Field(db.record, 3)[0], 'F');
  SortIndexByKey(db, SortOrder::kDescending);  // F(6) E(1) D(2) C(3) B(4) A(5)
  ASSERT_TRUE(DeleteRecord(db));
  EXPECT_EQ(db.top, 5);
  EXPECT_EQ(RecordsInRange(db), OneToN(5));
  db.current = 5;
  SortIndexByKey(db, SortOrder::kAscending);
  ASSERT_EQ(db.index[1].record, 5);
  ASSERT_TRUE(DeleteRecord(db));
  EXPECT_EQ(db.top, 4);
  EXPECT_EQ(RecordsInRange(db), OneToN(4));
  for (int r = 1; r <= 4; ++r) {
    int p = FindIndexPosition(db, r);
    ASSERT_GT(p, 0);
    EXPECT_EQ(KeyText(db.index[static_cast<size_t>(p)])[0], "EDCB"[r - 1]);
  }
  // The saved index holds all of them, and a new customer goes to record 5 again.
  std::set<int> saved;
  std::string bytes = PackIndexEntries(db.index, db.top);
  for (size_t i = 0; i < bytes.size(); i += 8) saved.insert(UnpackIndexEntry(&bytes[i]).record);
  EXPECT_EQ(saved, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(FindFreeRecord(db), 5);
  db.record = Customer("G");
  ASSERT_TRUE(WriteRecord(db));
  EXPECT_EQ(RecordsInRange(db), OneToN(5));
  EXPECT_EQ(KeyText(db.index[static_cast<size_t>(FindIndexPosition(db, 5))]), "G ");
}

TEST(CustomerDbDelete, AFailedWriteLeavesTheRecordInUse) {
  Harness h;
  CustomerDb& db = h.prog.db;
  AddCustomers(h, {Customer("ADAMS"), Customer("BAKER")});
  std::filesystem::remove(h.folder.path() / "record.dta");
  std::filesystem::create_directory(h.folder.path() / "record.dta");  // cannot be written
  db.current = 2;
  ReadRecord(db);
  Field(db.record, 3) = "BAKER";
  RecordWrite w = DeleteRecord(db);
  EXPECT_FALSE(w.RecordOnDisk());
  EXPECT_EQ(w.record.path, "record.dta");
  EXPECT_EQ(w.record.reason, "Is a directory");
  EXPECT_EQ(db.top, 2);
  EXPECT_EQ(KeyText(db.index[2]), "B ");
  EXPECT_EQ(Field(db.record, 3), "BAKER");
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"2\"\"0\"\r\n");

  db.current = 3;  // a new record that cannot be written does not raise top
  EXPECT_FALSE(WriteRecord(db).RecordOnDisk());
  EXPECT_EQ(db.top, 2);
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"2\"\"0\"\r\n");
}

// The record and the counters are one unit: whichever of its writes fails (the journal, the
// record, the counters), neither file changes, top and the index stay as they were, the
// failure names the file and the reason, and no journal is left.
TEST(CustomerDbRecords, AWriteFailingAnywhereInTheRecordsUnitLeavesNeitherFileChanged) {
  for (int failing = 0; failing < 3; ++failing) {
    Harness h;
    CustomerDb& db = h.prog.db;
    AddCustomers(h, {Customer("ADAMS")});
    const std::string records = h.folder.Read("record.dta");
    db.current = 2;
    db.record = Customer("BAKER", "", "32002");
    SetWriteFailureAfter(failing);
    RecordWrite w = WriteRecord(db);
    SetWriteFailureAfter(-1);
    EXPECT_FALSE(w.RecordOnDisk()) << failing;
    EXPECT_EQ(w.record.reason, "No space left on device") << failing;
    EXPECT_FALSE(w.record.path.empty()) << failing;
    EXPECT_EQ(h.folder.Read("record.dta"), records) << failing;
    EXPECT_EQ(h.folder.Read("toprec.dta"), "\"1\"\"0\"\r\n") << failing;
    EXPECT_EQ(db.top, 1) << failing;
    EXPECT_EQ(KeyText(db.index[2]), "~ ") << failing;
    EXPECT_FALSE(h.folder.Exists("quillon.jnl")) << failing;
    ASSERT_TRUE(WriteRecord(db)) << failing;  // the next write puts both right
    EXPECT_EQ(h.folder.Read("toprec.dta"), "\"2\"\"0\"\r\n") << failing;
    EXPECT_EQ(h.folder.Read("record.dta").substr(768), PackRecord(Customer("BAKER", "", "32002")));
  }
}

// A toprec.dta that cannot be written at all (a folder in its place) does not hold the record
// back: the record, top and the index stand and the failure is reported with the file and the
// reason; the next save puts the counters right.
TEST(CustomerDbRecords, CountersThatCannotBeSavedLeaveTheRecordWritten) {
  Harness h;
  CustomerDb& db = h.prog.db;
  AddCustomers(h, {Customer("ADAMS")});
  db.current = 2;
  db.record = Customer("BAKER", "", "32002");
  std::filesystem::remove(h.folder.path() / "toprec.dta");
  std::filesystem::create_directory(h.folder.path() / "toprec.dta");
  RecordWrite w = WriteRecord(db);
  EXPECT_TRUE(w.RecordOnDisk());
  EXPECT_FALSE(w);
  EXPECT_EQ(w.counters.path, "toprec.dta");
  EXPECT_EQ(w.counters.reason, "Is a directory");
  EXPECT_EQ(h.folder.Read("record.dta").substr(768), PackRecord(Customer("BAKER", "", "32002")));
  EXPECT_EQ(db.top, 2);
  EXPECT_EQ(KeyText(db.index[2]), "B ");
  EXPECT_EQ(db.index[2].account, 32002.0f);
  std::filesystem::remove(h.folder.path() / "toprec.dta");
  ASSERT_TRUE(SaveTopRecord(db));  // the next save puts it right
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"2\"\"0\"\r\n");
}

TEST(CustomerDbTables, SizingCreatesThreeTablesAndCapacityComesFromMemory) {
  CustomerDb db;
  EXPECT_EQ(db.capacity, kMaxRecords);
  EXPECT_EQ(db.index.size(), static_cast<size_t>(kMaxRecords) + 1);
  db.top = 200;
  SizeCustomerTables(db, 100);
  EXPECT_EQ(db.capacity, 100);
  EXPECT_EQ(db.top, 100);
  EXPECT_EQ(db.index.size(), 101u);
  EXPECT_EQ(db.sortTable.size(), 101u);
  EXPECT_EQ(db.matchFlags.size(), 101u);
  SizeCustomerTables(db, 99999);
  EXPECT_EQ(db.capacity, kMaxRecords);
  SizeCustomerTables(db, 0);
  EXPECT_EQ(db.capacity, 1);
  int cap = RecordCapacityFromMemory();
  EXPECT_GE(cap, 1);
  EXPECT_LE(cap, kMaxRecords);
}
