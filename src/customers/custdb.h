// The customer data base on disk and its in-memory companions: the record file record.dta
// (768-byte records, record n at byte (n - 1) x 768), the name index with its save file
// nameindx.dat, the counters file toprec.dta (top record number and last invoice number), the
// choice of the record a new customer goes into and the marking of deleted records. Every
// other screen reads and writes customers only through these operations.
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
#include <functional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "customers/nameindex.h"
#include "customers/record.h"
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

// ---- Records ----------------------------------------------------------------------------
// Reads the current record (0 is first made 1) into db.record: every field at full width,
// fields 1-20 upper-cased. A record that is not whole in the file reads all blank.
void ReadRecord(CustomerDb& db);
// Reads record n into rec the same way, leaving the current record alone.
void ReadRecordInto(int n, CustomerRecord& rec);
// Shows " Writing record to disk ", writes db.record as record db.current (one whole-record
// write), raises the top record number to it when needed, saves toprec.dta and updates the
// record's index entry. A record number outside 1..capacity, or a write that fails, is shown
// as an error and leaves top and the index as they were; false then.
bool WriteRecord(Console& c, CustomerDb& db);

// ---- Counters (toprec.dta) ----------------------------------------------------------------
// Reads toprec.dta into top and lastInvoice, both 0 first; missing or malformed values stay 0.
// False when the file is missing.
bool ReadTopRecord(CustomerDb& db);
// Writes toprec.dta anew: "top""lastInvoice" and CR LF.
bool SaveTopRecord(const CustomerDb& db);

// ---- Name index ---------------------------------------------------------------------------
// Gives every entry of the index the vacant key (record number 0, account 0).
void MarkIndexVacant(CustomerDb& db);
// Lowers top to the capacity, shows its notice and loads entries 1..top from nameindx.dat.
// Entries the file does not hold whole, or that do not name a distinct record 1..top, are
// recomputed from record.dta; bytes beyond top x 8 are ignored.
void LoadIndex(Console& c, CustomerDb& db);
// Lowers top to the capacity, shows its notice and writes entries 1..top to nameindx.dat.
bool SaveIndex(Console& c, CustomerDb& db);
// Shows the record count and recomputes entries 1..top from record.dta, entry n for record n.
// The current record number is 0 afterwards.
void RebuildIndex(Console& c, CustomerDb& db);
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
// Sets db.current to the record a new customer goes into: the first vacant record in index
// order, else top + 1; when the data base is full shows "ALL " capacity " RECORDS ARE FULL",
// waits for a key and leaves 0. Returns db.current.
int FindFreeRecord(Console& c, CustomerDb& db);
// Turns the current record into a vacant record on disk and in the index, and lowers the top
// record number by one when it was the top record. False (nothing done) for a record number
// outside 1..top.
bool DeleteRecord(Console& c, CustomerDb& db);

// ---- Start-up and exit --------------------------------------------------------------------
// Start-up: reads toprec.dta. When it is missing but record.dta holds records, the top record
// number comes from record.dta's length and the last invoice number from the invoice files;
// when toprec.dta lags behind the files (records in use above top, invoices above the
// counter, top beyond the end of record.dta) the counters are put right. Either way a notice
// says so and toprec.dta is saved.
void LoadTopRecord(Console& c, CustomerDb& db);
// Start-up of the name index: marks the entries vacant; an empty data base shows
// " NO RECORDS CURRENTLY INDEXED... " for 1 s; otherwise runs beforeLoad (may be empty), then
// loads and deletes nameindx.dat, or, when it is missing, shows " Customer Index Does Not
// Exist. " and rebuilds the index. The top record number ends within the capacity.
void StartNameIndex(Console& c, CustomerDb& db, const std::function<void()>& beforeLoad);
// Exit and hand-over to the companion program: saves toprec.dta, shows " Saving Customer
// Index to Disk...Please Wait. " and saves the name index.
void SaveCustomerBase(Console& c, CustomerDb& db);
// The highest invoice number held in the invoice group files (0 when there is none).
int32_t HighestStoredInvoice();
