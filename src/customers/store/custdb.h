// The customer data base on disk and its in-memory companions: the record file record.dta
// (768-byte records, record n at byte (n - 1) x 768), the name index with its save file
// nameindx.dat, the counters file toprec.dta (top record number and last invoice number), the
// choice of the record a new customer goes into and the marking of deleted records. Every
// other screen reads and writes customers only through these operations.
//
// This is the store: it shows nothing and waits for no key. What went wrong comes back as a
// result naming the file and the system's reason; the screens (customers/screens/dbscreens.h)
// show the notices and the failures.
//
// One customer is held in memory at a time (the current record); every record read or written
// goes to disk, opening and closing record.dta each time, so the file stays whole whatever
// happens to the program. The name index is saved only at an orderly exit and deleted as soon
// as it is loaded, so a run that ends any other way makes the next start rebuild it.
//
// The positions 1..top of the index always hold exactly one entry for each record 1..top (in
// whatever order a sort left them); entries above top are never looked at.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "customers/store/nameindex.h"
#include "customers/store/record.h"
#include "customers/store/search.h"
#include "customers/store/sorts.h"

constexpr int kMaxRecords = 32767;  // record numbers are signed 16-bit
constexpr int kBytesPerRecordSlot = 28;  // memory budgeted for each record slot
extern const char* const kIndexFile;      // "nameindx.dat"
extern const char* const kTopRecordFile;  // "toprec.dta"
extern const char* const kInvoiceFolder;  // "invoice"

struct CustomerDb {
  int16_t current = 0;     // record held in `record`; 0: no record is active
  int16_t top = 0;         // highest record number in use; 0: empty data base
  int16_t capacity = kMaxRecords;  // record slots the tables are sized for
  int32_t lastInvoice = 0;         // the invoice counter, kept in toprec.dta with top
  CustomerRecord record;
  // What toprec.dta holds as last read or saved (-1: not known): a record write saves the
  // counters only when one of them differs.
  mutable int16_t topOnDisk = -1;
  mutable int32_t lastInvoiceOnDisk = -1;
  // The last read of record.dta that failed (the file and the system's reason): a record that
  // cannot be read is never taken for a vacant or blank one. The screens show it and stop;
  // start-up ends the program. Cleared by whoever has shown it.
  struct ReadFault {
    std::string path, reason;
    explicit operator bool() const { return !path.empty(); }
  } readFault;
  NameIndex index = NameIndex(kMaxRecords + 1);
  SortTable sortTable = SortTable(kMaxRecords + 1);
  MatchFlags matchFlags = MatchFlags(kMaxRecords + 1);
};

// ---- Capacity and tables ----------------------------------------------------------------
// The available memory (MemAvailable of /proc/meminfo) at 28 bytes a record slot, 1..32 767.
int16_t RecordCapacityFromMemory();
// Sets the capacity (kept within 1..32 767) and creates the three tables at that size, all
// entries zero (index entries vacant). A top record number above the capacity is lowered.
void SizeCustomerTables(CustomerDb& db, int capacity);
// Number of whole 768-byte records in record.dta (a partial record at the end is absent).
int WholeRecordsInFile();

// What a store operation that writes a file leaves: done, or the file and the system's reason.
struct StoreResult {
  bool ok = true;
  std::string path;    // the file that could not be written
  std::string reason;  // the system's reason ("No space left on device")
  bool atNextStart = false;  // not written now, but kept in the journal for the next start
  explicit operator bool() const { return ok; }
};

// ---- Records ----------------------------------------------------------------------------
// Reads the current record (0 is first made 1) into db.record: every field at full width,
// fields 1-20 upper-cased. A record that is not whole in the file reads all blank. False when
// record.dta cannot be read: db.record is then blank and db.readFault says why.
bool ReadRecord(CustomerDb& db);
// Reads record n into rec the same way, leaving the current record alone; false (rec blank,
// the reason in *reason) when the file cannot be read.
bool ReadRecordInto(int n, CustomerRecord& rec, std::string* reason = nullptr);
// Whether record.dta can be read at all: true when it is missing (an empty data base) or its
// first record reads; false with the reason otherwise.
bool RecordFileReadable(std::string& reason);

// The outcome of writing a record: the record itself, then the counters saved after it.
struct RecordWrite {
  StoreResult record;    // record.dta (or a record number outside 1..capacity: nothing written)
  StoreResult counters;  // toprec.dta, saved once the record is on disk
  bool RecordOnDisk() const { return record.ok; }
  explicit operator bool() const { return record.ok && counters.ok; }
};
// Writes db.record as record db.current (one whole-record write), raises the top record
// number to it when needed, saves toprec.dta when the counters changed (the bytes on disk
// stay the same when they did not) and updates the record's index entry. A record
// number outside 1..capacity, or a record write that fails, leaves top and the index as they
// were. When only the counters fail, the record, top and the index stand (the counters are
// saved again at exit, and start-up puts a lagging toprec.dta right from record.dta).
[[nodiscard]] RecordWrite WriteRecord(CustomerDb& db);

// ---- Counters (toprec.dta) ----------------------------------------------------------------
// Reads toprec.dta into top and lastInvoice, both 0 first; missing or malformed values stay 0.
// False when the file is missing.
bool ReadTopRecord(CustomerDb& db);
// Writes toprec.dta anew: "top""lastInvoice" and CR LF.
[[nodiscard]] StoreResult SaveTopRecord(const CustomerDb& db);

// ---- Name index ---------------------------------------------------------------------------
// Gives every entry of the index the vacant key (record number 0, account 0).
void MarkIndexVacant(CustomerDb& db);
// Keeps the top record number within 0..capacity.
void ClampTopToCapacity(CustomerDb& db);
// Lowers top to the capacity and loads entries 1..top from nameindx.dat. Entries the file
// does not hold whole, or that do not name a distinct record 1..top, are recomputed from
// record.dta; bytes beyond top x 8 are ignored.
void LoadIndexFile(CustomerDb& db);
// Lowers top to the capacity and writes entries 1..top to nameindx.dat.
[[nodiscard]] StoreResult SaveIndexFile(CustomerDb& db);
// Removes nameindx.dat (once loaded, so that a run that ends any other way than through Exit
// makes the next start rebuild the index). A file that is not there is no failure.
[[nodiscard]] StoreResult RemoveIndexFile();
// True when nameindx.dat is there.
bool IndexFilePresent();
// Lowers top to the capacity and recomputes entries 1..top from record.dta, entry n for record
// n. The current record number is 0 afterwards. Records that cannot be read get entries that
// are never taken for vacant ones, and db.readFault says why.
void RebuildIndexFromRecords(CustomerDb& db);
// Sets the entry of the current record (0 is first made 1) from db.record. The entry is the
// one among 1..top naming the record; when none does, entry top with the fall-back (right for
// a record just appended at top), nothing without it.
void UpdateIndexEntry(CustomerDb& db, bool fallBackToTop = true);
// Position 1..top of the entry naming record n; 0 when there is none.
int FindIndexPosition(const CustomerDb& db, int n);
// Record number of the first entry, scanning from top down to 1, whose account number equals
// the value in single precision; 0 when none does (vacant entries are scanned too).
int FindDuplicateAccount(const CustomerDb& db, double value);

// ---- New and deleted records --------------------------------------------------------------
// Sets db.current to the record a new customer goes into, and returns it: the first vacant
// record in index order, else top + 1; 0 (db.current 0) when the data base is full, or when a
// record that the index calls vacant cannot be read to make sure (db.readFault then says why).
int FindFreeRecord(CustomerDb& db);
// True when the current record is one in use (1..top), so that it can be deleted.
bool CanDeleteRecord(const CustomerDb& db);
// Turns the current record into a vacant record on disk and in the index, and lowers the top
// record number by one when it was the top record; the counters are saved. When the record
// cannot be written (or is not one in use) nothing changes: the record in memory and its index
// entry stay as they were. counters holds the last save of toprec.dta.
[[nodiscard]] RecordWrite DeleteRecord(CustomerDb& db);
