// The stock file STOCK.DAT and its in-memory index. The index is built from the file at every
// start and never saved: one 16-byte entry per record (record number, copy of the item number),
// kept in ascending order of the 14 item-number bytes so that an item is found by a binary
// search and one record read. Every access to the file opens it, reads or writes whole records
// and closes it again; a record is written in one write at its offset, so the file never
// shrinks and a failed write leaves the other records as they were.
//
// The operations take the folder that holds STOCK.DAT ("" for the current folder).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "stock/store/stockitem.h"

extern const char* const kStockFile;  // "STOCK.DAT"

// Record numbers are 16-bit, so no more items than this can ever be held; the index grows to
// hold every item of the file up to it.
constexpr int kStockCapacity = 32767;

struct StockIndexEntry {
  int16_t record = 0;                         // record of STOCK.DAT holding the item
  std::array<char, kItemNumberWidth> itemNumber{};  // its item number as stored, blank-padded
};
static_assert(sizeof(StockIndexEntry) == 16, "index entries are 16 bytes, sorted in place");

// What an operation on STOCK.DAT met: ok, or the file and the reason it failed.
struct StockFileResult {
  bool ok = true;
  std::string path;
  std::string reason;
  bool atNextStart = false;  // not written now, but kept in the journal for the next start
  explicit operator bool() const { return ok; }
};

struct StockState {
  std::vector<StockIndexEntry> index = std::vector<StockIndexEntry>(1);  // element 0 unused
  int count = 0;                  // entries 1..count are in use (the item count)
  int capacity = kStockCapacity;  // most items the index takes
  StockItem current;              // the item last found
  int16_t currentRecord = 0;      // its record number; 0 while no item has been found
  int currentPosition = 0;        // its index position when it was found
};

std::string StockFilePath(const std::string& folder);
// Whole records in STOCK.DAT (a trailing partial record does not count), at most capacity;
// 0 when the file is missing.
int StockRecordsInFile(const std::string& folder, int capacity = kStockCapacity);
// The item-number text of an entry with its trailing blanks removed.
std::string EntryItemNumber(const StockIndexEntry& e);
void SetEntryItemNumber(StockIndexEntry& e, const std::string& itemNumber);

struct StockBuildResult {
  int count = 0;              // items taken into the index
  bool created = false;       // STOCK.DAT was missing and has been made empty
  bool beyondCapacity = false;  // the file holds records the index cannot take
  StockFileResult file;       // not ok: the file could not be made or read; the index is empty
};
// Start-up: makes STOCK.DAT empty when there is none, takes every whole record up to the
// capacity into the index (entry n for record n) and sorts it. The current item is forgotten.
StockBuildResult BuildStockIndex(StockState& s, const std::string& folder);

// Sorts entries 1..count by item number with the console's sort (byte by byte, unsigned).
void SortStockIndex(StockState& s);

struct StockFind {
  bool found = false;
  StockFileResult file;  // not ok: the entry was found but its record could not be read
  explicit operator bool() const { return found; }
};
// Looks the text up, folded to upper case, by binary search of entries 1..count against their
// item numbers without trailing blanks; the file is read only for a match. Found: the current
// item holds the record, with its record number and index position. Otherwise (not in the
// index, or the record no longer whole in the file) nothing changes.
StockFind FindStockItem(StockState& s, const std::string& folder, const std::string& text);

// Writes the current item as its record (one 111-byte write at its offset).
[[nodiscard]] StockFileResult WriteStockItem(const StockState& s, const std::string& folder);
// Writes the item as record n.
[[nodiscard]] StockFileResult WriteStockRecord(const std::string& folder, int record,
                                               const StockItem& item);
// Reads record n; false when it is not whole in the file.
[[nodiscard]] StockFileResult ReadStockRecord(const std::string& folder, int record,
                                              StockItem& item);
// The whole file in one sequential read, for the lists that go through every item: then each
// record is taken from these bytes instead of from the file one read at a time.
[[nodiscard]] StockFileResult ReadStockFile(const std::string& folder, std::string& bytes);
// Record n of the file's bytes; false when it is not whole in them.
bool StockRecordOfBytes(const std::string& bytes, int record, StockItem& item);

// Position 1..count of the entry naming record n, 0 when none does. Positions change with every
// sort, so the entry of an item is always looked for by its record number.
int IndexPositionOfRecord(const StockState& s, int record);
// The first entry (from position 1) of a deleted item, 0 when there is none.
int FirstDeletedEntry(const StockState& s);
// Forgets the current item (no item found).
void ForgetCurrentItem(StockState& s);
