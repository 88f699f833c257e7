// The sorts: the records of the last search, or all records, put in order of the first six
// characters of one field in the sort table. Nothing is written back; the order lives only in
// memory until the next sort.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "customers/store/search.h"

constexpr int kSortKeyBytes = 6;
constexpr int kSortEntryBytes = 8;

// One entry of the sort table: a record number and the first six characters of the sort
// field as ReadRecord gives it (upper-cased, blank-padded).
struct SortTableEntry {
  int16_t record = 0;
  std::array<char, kSortKeyBytes> key{};
};
using SortTable = std::vector<SortTableEntry>;  // positions 1..capacity; element 0 unused

// The highest record 1..top marked by the last search, scanning down from top; 0 when none.
int HighestMarked(const MatchFlags& flags, int top);

struct SortTake {
  int count = 0;         // entries 1..count taken
  bool ok = true;        // false: record.dta could not be read
  std::string error;
};
// Fills the sort table from one walk of record.dta: with lastSearch, the marked records of
// 1..HighestMarked in record order; otherwise every record 1..top (vacant ones included) at
// the position of its number. The table keeps its size; no more entries are taken than fit.
SortTake TakeSortEntries(SortTable& table, const MatchFlags& flags, int top, int field,
                         bool lastSearch);
// The same from record.dta's image already read (the same bytes the walk reads), when the
// image holds every record the take wants; false, with nothing taken, when it does not (a
// shorter or missing file: the walk then reads it and says why it cannot).
struct RecordFileImage;
[[nodiscard]] bool TakeSortEntriesFromImage(SortTable& table, const MatchFlags& flags, int top,
                                            int field, bool lastSearch,
                                            const RecordFileImage& image, SortTake& take);
// Sorts entries 1..count in place on their keys, ascending, byte by byte, with the system's
// one sort (its order of equal keys is part of the result).
void SortByKey(SortTable& table, int count);

// The 8 bytes of an entry: record number (16-bit little-endian), then the six key bytes.
void PackSortEntry(const SortTableEntry& e, char* out);
SortTableEntry UnpackSortEntry(const char* p);
