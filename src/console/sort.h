// In-place sort of a table of fixed-size binary entries by one key inside each entry. The name
// index, the sort table of the sorted reports and the stock index are all sorted with it, and
// the order it leaves entries with equal keys in is part of its result: mailing labels,
// statements and batch payment walk the sorted index in that order, so the algorithm must not
// be replaced by another sort, stable or not.
#pragma once

// The order a sort leaves the keys in.
enum class SortOrder { kAscending, kDescending };

// Key types: 0 or more, a text of that many bytes compared byte by byte as unsigned codes
// (case matters); the numeric keys are little-endian in the entry.
constexpr int kKeyInt16 = -1;
constexpr int kKeyInt32 = -2;
constexpr int kKeySingle = -3;
constexpr int kKeyDouble = -4;

// Sorts count entries of entrySize bytes, the first at `first`; each key starts keyOffset bytes
// into its entry, in the given order. Whole entries are exchanged. A count below 2 leaves the
// table alone, and so does a key that would not lie inside its entry (or an unknown key type):
// nothing outside the table is ever read.
// Floating keys that are not numbers compare neither less nor greater than anything.
void SortEntries(void* first, int count, SortOrder order, int entrySize, int keyOffset,
                 int keyType);
