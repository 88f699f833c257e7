#include "customers/store/custdb.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>

#include "console/files.h"
#include "console/format.h"
#include "console/journal.h"
#include "console/memory.h"
#include "console/quoted.h"

const char* const kRecordFile = "record.dta";
const char* const kIndexFile = "nameindx.dat";
const char* const kTopRecordFile = "toprec.dta";
const char* const kInvoiceFolder = "invoice";

namespace {
constexpr int kReadBlockRecords = 256;  // records read at once by the rebuild

int64_t RecordOffset(int n) { return static_cast<int64_t>(n - 1) * kRecordBytes; }

// The 768 bytes of record n into bytes ("" when the file does not hold it whole). False when
// the file cannot be read, with the reason.
bool RecordBytes(int n, std::string& bytes, std::string& reason) {
  bytes.clear();
  if (n < 1) return true;
  if (!ReadAt(kRecordFile, RecordOffset(n), kRecordBytes, bytes, &reason)) {
    bytes.clear();
    return false;
  }
  if (bytes.size() != static_cast<size_t>(kRecordBytes)) bytes.clear();
  return true;
}

void NoteReadFault(CustomerDb& db, const std::string& reason) {
  db.readFault.path = kRecordFile;
  db.readFault.reason = reason.empty() ? "cannot be read" : reason;
}

// The entry of record n from its bytes; a record not in the file is vacant.
IndexEntry EntryFromBytes(int n, const std::string& bytes) {
  if (bytes.empty()) {
    IndexEntry e;
    e.record = static_cast<int16_t>(n);
    return e;
  }
  return EntryForRecordBytes(static_cast<int16_t>(n), bytes);
}

// The entry of a record that could not be read: it names the record, and its key is not the
// vacant one, so that no new customer is ever put there on the strength of it.
IndexEntry UnreadEntry(int n) {
  IndexEntry e;
  e.record = static_cast<int16_t>(n);
  e.key = {'?', '?'};
  return e;
}

// The entry of record n, read from record.dta.
IndexEntry EntryOfRecord(CustomerDb& db, int n) {
  std::string bytes, reason;
  if (!RecordBytes(n, bytes, reason)) {
    NoteReadFault(db, reason);
    return UnreadEntry(n);
  }
  return EntryFromBytes(n, bytes);
}

// Gives entries from..to of a table (to: the end when 0) the value: the first is set and then
// copied on in doubling blocks, so that the fill runs at the speed of a block copy.
template <typename T>
void FillTable(std::vector<T>& table, const T& value, size_t from, size_t to = 0) {
  if (to == 0 || to > table.size()) to = table.size();
  if (from >= to) return;
  T* e = table.data() + from;
  const size_t n = to - from;
  e[0] = value;
  for (size_t done = 1; done < n;) {
    const size_t step = std::min(done, n - done);
    std::copy_n(e, step, e + done);
    done += step;
  }
}

// Gives entries from..to of the name index (to: the end when 0) the vacant entry.
void FillVacant(NameIndex& index, size_t from, size_t to = 0) {
  FillTable(index, IndexEntry{}, from, to);
}

void ClampTop(CustomerDb& db) {
  if (db.top > db.capacity) db.top = db.capacity;
  if (db.top < 0) db.top = 0;
}

int LastScanned(const CustomerDb& db) { return std::max<int>(db.top, 1); }

// Makes positions 1..top hold exactly one entry for each record 1..top. Entries naming a
// record outside that range, or one named before, give way to the entries of the records
// missing, computed from record.dta. The order of the sound entries is kept.
void RepairIndexRange(CustomerDb& db) {
  // 1. the records named, one bit each, and the positions whose entries give way
  const int top = db.top;
  std::vector<uint64_t> seen(static_cast<size_t>(top) / 64 + 1, 0);
  std::vector<int> freed;
  const IndexEntry* entries = db.index.data();
  for (int p = 1; p <= top; ++p) {
    const unsigned r = static_cast<unsigned>(static_cast<int>(entries[p].record));
    const uint64_t bit = uint64_t{1} << (r & 63);
    if (r - 1 < static_cast<unsigned>(top) && !(seen[r >> 6] & bit))
      seen[r >> 6] |= bit;
    else
      freed.push_back(p);
  }
  // 2. the records no entry names, in record order, into those positions
  size_t k = 0;
  for (int r = 1; r <= top && k < freed.size(); ++r)
    if (!(seen[static_cast<size_t>(r) >> 6] >> (r & 63) & 1))
      db.index[static_cast<size_t>(freed[k++])] = EntryOfRecord(db, r);
}

// Drops the top record out of the range in use. Its entry goes to the position being
// dropped, so that a sorted index keeps every record below the new top within 1..top.
void LowerTop(CustomerDb& db) {
  int old = db.top;
  if (old < 1) return;
  int p = FindIndexPosition(db, old);
  if (p > 0 && p != old) std::swap(db.index[static_cast<size_t>(p)], db.index[static_cast<size_t>(old)]);
  db.top = static_cast<int16_t>(old - 1);
  RepairIndexRange(db);
}

StoreResult Failed(const std::string& path, const std::string& reason) {
  StoreResult r;
  r.ok = false;
  r.path = path;
  r.reason = reason;
  return r;
}

// Writes whole-record bytes at record n's offset.
StoreResult WriteRecordBytes(int n, const std::string& bytes) {
  std::string reason;
  if (!WriteAt(kRecordFile, RecordOffset(n), bytes, &reason)) return Failed(kRecordFile, reason);
  return {};
}
}  // namespace

// ---- Capacity and tables ----------------------------------------------------------------

int16_t RecordCapacityFromMemory() {
  long long bytes = AvailableMemoryBytes();
  if (bytes <= 0) bytes = static_cast<long long>(kMaxRecords) * kBytesPerRecordSlot;
  long long slots = bytes / kBytesPerRecordSlot;
  return static_cast<int16_t>(std::clamp<long long>(slots, 1, kMaxRecords));
}

void SizeCustomerTables(CustomerDb& db, int capacity) {
  int cap = std::clamp(capacity, 1, kMaxRecords);
  db.capacity = static_cast<int16_t>(cap);
  const size_t size = static_cast<size_t>(cap) + 1;
  db.index.resize(size);
  FillVacant(db.index, 0);
  db.sortTable.resize(size);
  FillTable(db.sortTable, SortTableEntry{}, 0);
  db.matchFlags.assign(size, 0);
  ClampTop(db);
}

int WholeRecordsInFile() {
  int64_t size = FileSize(kRecordFile);
  if (size < kRecordBytes) return 0;
  return static_cast<int>(std::min<int64_t>(size / kRecordBytes, INT_MAX));
}

// ---- Records ----------------------------------------------------------------------------

bool ReadRecordInto(int n, CustomerRecord& rec, std::string* reason) {
  std::string bytes, why;
  bool ok = RecordBytes(n, bytes, why);
  rec = bytes.empty() ? BlankRecord() : UnpackRecord(bytes);
  if (!ok && reason) *reason = why;
  return ok;
}

bool ReadRecord(CustomerDb& db) {
  if (db.current == 0) db.current = 1;
  std::string reason;
  if (ReadRecordInto(db.current, db.record, &reason)) return true;
  NoteReadFault(db, reason);
  return false;
}

bool RecordFileReadable(std::string& reason) {
  struct stat st{};
  if (::lstat(kRecordFile, &st) != 0 && errno == ENOENT) return true;
  std::string bytes;
  return ReadAt(kRecordFile, 0, kRecordBytes, bytes, &reason);
}

RecordWrite WriteRecord(CustomerDb& db) {
  RecordWrite w;
  int n = db.current;
  if (n < 1 || n > db.capacity) {
    w.record = Failed(kRecordFile, "record number " + std::to_string(n) + " is outside 1.." +
                                       std::to_string(db.capacity));
    return w;
  }
  int oldTop = db.top;
  // The record and the counters are one unit of the journal (or part of the unit the caller
  // has open): both reach the disk, flushed, or neither does.
  JournalUnit unit("change of record " + std::to_string(n));
  // A record beyond top + 1 (never chosen by FindFreeRecord): the records between that the
  // file lacks are written vacant first, so that record.dta holds no gap of unwritten bytes.
  for (int r = std::max(oldTop + 1, WholeRecordsInFile() + 1); r < n; ++r) {
    w.record = WriteRecordBytes(r, PackRecord(VacantRecord()));
    if (!w.record.ok) return w;
  }
  w.record = WriteRecordBytes(n, PackRecord(db.record));
  if (!w.record.ok) return w;
  const int16_t newTop = static_cast<int16_t>(std::max<int>(oldTop, n));
  // An unchanged pair is already on disk: a record edited in place writes no counters.
  if (newTop != db.topOnDisk || db.lastInvoice != db.lastInvoiceOnDisk) {
    db.top = newTop;
    w.counters = SaveTopRecord(db);
    db.top = static_cast<int16_t>(oldTop);
  }
  JournalResult done = unit.Commit();
  if (!done) {
    w.record = Failed(done.path, done.reason);
    w.record.atNextStart = done.atNextStart;
    w.counters = {};
    db.topOnDisk = -1;  // not known: the next write saves the counters again
    db.lastInvoiceOnDisk = -1;
    return w;
  }
  db.top = newTop;
  if (db.top > oldTop) RepairIndexRange(db);
  UpdateIndexEntry(db);
  return w;
}

// ---- Counters (toprec.dta) ----------------------------------------------------------------

bool ReadTopRecord(CustomerDb& db) {
  db.top = 0;
  db.lastInvoice = 0;
  std::string bytes;
  if (!ReadWholeFile(kTopRecordFile, bytes)) return false;
  std::vector<std::string> values = ParseQuotedValues(bytes);
  // A value whose closing quote is missing was cut short: it does not count.
  if (std::count(bytes.begin(), bytes.end(), '"') % 2 != 0 && !values.empty()) values.pop_back();
  if (values.size() >= 1)
    db.top = static_cast<int16_t>(std::clamp<long>(RoundToInteger(NumberValue(values[0])), 0,
                                                   kMaxRecords));
  if (values.size() >= 2)
    db.lastInvoice = static_cast<int32_t>(
        std::clamp<long>(RoundToInteger(NumberValue(values[1])), 0, INT32_MAX));
  // What the file's bytes say, as a save would write them again (a file in any other form is
  // rewritten at the next record write).
  const std::string same = QuotedLineText({std::to_string(db.top), std::to_string(db.lastInvoice)});
  db.topOnDisk = bytes == same ? db.top : -1;
  db.lastInvoiceOnDisk = bytes == same ? db.lastInvoice : -1;
  return true;
}

StoreResult SaveTopRecord(const CustomerDb& db) {
  std::string reason;
  if (!WriteFileAtomic(kTopRecordFile,
                       QuotedLineText({std::to_string(db.top), std::to_string(db.lastInvoice)}),
                       &reason)) {
    db.topOnDisk = -1;  // the file may hold either pair now
    db.lastInvoiceOnDisk = -1;
    return Failed(kTopRecordFile, reason);
  }
  db.topOnDisk = db.top;
  db.lastInvoiceOnDisk = db.lastInvoice;
  return {};
}

// ---- Name index ---------------------------------------------------------------------------

void MarkIndexVacant(CustomerDb& db) { FillVacant(db.index, 0); }

void ClampTopToCapacity(CustomerDb& db) { ClampTop(db); }

void LoadIndexFile(CustomerDb& db) {
  ClampTop(db);
  // An unreadable file gives no entries: every one is then recomputed from record.dta.
  // The entries the file holds whole are taken as they are; the rest of 1..top start vacant.
  const int taken = ReadIndexEntries(kIndexFile, db.index, db.top);
  FillVacant(db.index, static_cast<size_t>(taken) + 1, static_cast<size_t>(db.top) + 1);
  RepairIndexRange(db);
}

StoreResult SaveIndexFile(CustomerDb& db) {
  ClampTop(db);
  std::string reason;
  if (!WriteFileAtomic(kIndexFile, PackIndexEntries(db.index, db.top), &reason))
    return Failed(kIndexFile, reason);
  return {};
}

bool IndexFilePresent() { return FileExists(kIndexFile); }

StoreResult RemoveIndexFile() {
  if (!FileExists(kIndexFile)) return {};
  std::string reason;
  if (!RemoveFile(kIndexFile, &reason)) return Failed(kIndexFile, reason);
  return {};
}

void RebuildIndexFromRecords(CustomerDb& db) {
  ClampTop(db);
  std::string why;
  if (db.top > 0 && !RecordFileReadable(why)) {
    // Not a file of vacant records: a file that cannot be read.
    NoteReadFault(db, why);
    for (int n = 1; n <= db.top; ++n) db.index[static_cast<size_t>(n)] = UnreadEntry(n);
    db.current = 0;
    return;
  }
  int whole = WholeRecordsInFile();
  for (int first = 1; first <= db.top; first += kReadBlockRecords) {
    int count = std::min(kReadBlockRecords, db.top - first + 1);
    std::string block, reason;
    // A block that cannot be read is not a block of vacant records: its records get entries
    // that are never taken for vacant ones, and the fault is noted.
    bool unread = first <= whole &&
                  !ReadAt(kRecordFile, RecordOffset(first), static_cast<size_t>(count) * kRecordBytes,
                          block, &reason);
    if (unread) NoteReadFault(db, reason);
    for (int k = 0; k < count; ++k) {
      size_t off = static_cast<size_t>(k) * kRecordBytes;
      std::string bytes = off + kRecordBytes <= block.size() ? block.substr(off, kRecordBytes)
                                                             : std::string();
      db.index[static_cast<size_t>(first + k)] =
          unread ? UnreadEntry(first + k) : EntryFromBytes(first + k, bytes);
    }
  }
  db.current = 0;
}

void UpdateIndexEntry(CustomerDb& db, bool fallBackToTop) {
  if (db.current == 0) db.current = 1;
  int last = std::min<int>(LastScanned(db), db.capacity);
  int pos = 0;
  for (int i = 1; i <= last; ++i) {
    if (db.index[static_cast<size_t>(i)].record == db.current) {
      pos = i;
      break;
    }
  }
  // The fall-back serves the record just appended at top; for any other record it would
  // overwrite the entry of another customer.
  if (pos == 0 && fallBackToTop && db.current == db.top) pos = db.top;
  if (pos > 0) db.index[static_cast<size_t>(pos)] = EntryForRecord(db.current, db.record);
}

int FindIndexPosition(const CustomerDb& db, int n) {
  for (int p = 1; p <= db.top; ++p)
    if (db.index[static_cast<size_t>(p)].record == n) return p;
  return 0;
}

int FindDuplicateAccount(const CustomerDb& db, double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  float v = static_cast<float>(std::clamp(value, -kMax, kMax));
  for (int p = db.top; p >= 1; --p)
    if (db.index[static_cast<size_t>(p)].account == v) return db.index[static_cast<size_t>(p)].record;
  return 0;
}

// ---- New and deleted records --------------------------------------------------------------

int FindFreeRecord(CustomerDb& db) {
  db.current = 0;
  int last = std::min<int>(LastScanned(db), db.capacity);
  for (int i = 1; i <= last; ++i) {
    const IndexEntry& e = db.index[static_cast<size_t>(i)];
    if (!IsVacantKey(e)) continue;
    // A vacant key is trusted only when record.dta agrees: a customer whose NAME happens to
    // begin with "~" is never overwritten. A record that cannot be read is not known to be
    // vacant: nothing is chosen then.
    if (e.record < 1 || e.record > db.top) continue;
    std::string bytes, reason;
    if (!RecordBytes(e.record, bytes, reason)) {
      NoteReadFault(db, reason);
      db.current = 0;
      return 0;
    }
    if (IsVacantRecordBytes(bytes)) {
      db.current = e.record;
      break;
    }
  }
  if (db.current == 0 && db.top < db.capacity) db.current = static_cast<int16_t>(db.top + 1);
  return db.current;
}

bool CanDeleteRecord(const CustomerDb& db) { return db.current >= 1 && db.current <= db.top; }

RecordWrite DeleteRecord(CustomerDb& db) {
  int n = db.current;
  if (!CanDeleteRecord(db)) {
    RecordWrite w;
    w.record = Failed(kRecordFile, "record " + std::to_string(n) + " is not in use");
    return w;
  }
  const CustomerRecord before = db.record;
  const int16_t topBefore = db.top;
  const NameIndex indexBefore = db.index;
  JournalUnit unit("deletion of record " + std::to_string(n));
  int pos = FindIndexPosition(db, n);
  const IndexEntry entryBefore = pos > 0 ? db.index[static_cast<size_t>(pos)] : IndexEntry{};
  for (int f = 1; f <= 20; ++f) Field(db.record, f).clear();
  Field(db.record, 2) = "~";
  Field(db.record, 3) = "~";
  if (pos > 0) db.index[static_cast<size_t>(pos)].key = {'~', ' '};
  for (int f = 21; f <= 40; ++f) Field(db.record, f).clear();
  RecordWrite w = WriteRecord(db);
  if (!w.RecordOnDisk()) {
    // The record is still in use on disk: the index and the record in memory say so again.
    if (pos > 0) db.index[static_cast<size_t>(pos)] = entryBefore;
    db.record = before;
    return w;
  }
  if (n >= db.top) {
    LowerTop(db);
    w.counters = SaveTopRecord(db);
  }
  JournalResult done = unit.Commit();
  if (!done) {
    // Nothing of the deletion reached the disk: memory says so again.
    db.index = indexBefore;
    db.top = topBefore;
    db.record = before;
    db.topOnDisk = -1;
    db.lastInvoiceOnDisk = -1;
    w.record = Failed(done.path, done.reason);
    w.record.atNextStart = done.atNextStart;
    w.counters = {};
  }
  return w;
}
