/*
 * Fills the sort table with record numbers and six-character keys, then orders it by key.
 * TakeSortEntries reads the records through a walk of the file, while TakeSortEntriesFromImage
 * does the same from bytes already in memory and declines when the image is too short. Both place
 * entries from position 1 and return a count, which SortByKey needs to know how much of the table
 * is in use. Pack and unpack serve the sort where the entry's memory layout differs from its
 * 8-byte form.
 */
#include "customers/store/sorts.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "console/sort.h"
#include "customers/store/recordfile.h"
#include "customers/store/recordscan.h"
#include "kernels/prefetch.h"

namespace {
inline char Upper(char ch) {
  return static_cast<char>(static_cast<unsigned char>(ch - 'a') < 26u ? ch - 32 : ch);
}

// Keys are folded to upper case here, so the byte-by-byte sort ignores case. The field must supply
// at least six characters, and the number must fit 16 bits.
SortTableEntry EntryOf(int number, std::string_view bytes, int field) {
  SortTableEntry e;
  e.record = static_cast<int16_t>(number);
  std::string_view raw = RawField(bytes, field);
  for (int i = 0; i < kSortKeyBytes; ++i)
    e.key[static_cast<size_t>(i)] = Upper(raw[static_cast<size_t>(i)]);
  return e;
}
}  // namespace

int HighestMarked(const MatchFlags& flags, int top) {
  for (int r = std::min<int>(top, static_cast<int>(flags.size()) - 1); r >= 1; --r)
    if (IsMarked(flags, r)) return r;
  return 0;
}

SortTake TakeSortEntries(SortTable& table, const MatchFlags& flags, int top, int field,
                         bool lastSearch) {
  SortTake take;
  int room = static_cast<int>(table.size()) - 1;
  // With all records, position equals record number, so top is cut to the table's room. Marked
  // records are packed together instead, so a high last record may still fit.
  int last = lastSearch ? HighestMarked(flags, top) : std::min(top, room);
  std::function<bool(int)> wanted;
  if (lastSearch) wanted = [&flags](int r) { return IsMarked(flags, r); };
  ScanResult scan = WalkRecords(
      1, last,
      [&](const ScannedRecord& rec) {
        // Returning false ends the walk once the table is full.
        if (take.count >= room) return false;
        // Marks at 3, 7 and 9 go to positions 1, 2 and 3; without lastSearch, record 7 goes to
        // position 7.
        int pos = lastSearch ? take.count + 1 : rec.number;
        table[static_cast<size_t>(pos)] = EntryOf(rec.number, rec.bytes, field);
        take.count = std::max(take.count, pos);
        return true;
      },
      wanted);
  take.ok = scan.ok;
  take.error = scan.error;
  return take;
}

bool TakeSortEntriesFromImage(SortTable& table, const MatchFlags& flags, int top, int field,
                              bool lastSearch, const RecordFileImage& image, SortTake& take) {
  take = SortTake{};
  const int room = static_cast<int>(table.size()) - 1;
  const int last = lastSearch ? HighestMarked(flags, top) : std::min(top, room);
  // Decided before the table is touched, so the caller can fall back to the walk with its entries
  // intact.
  if (last > image.records) return false;
  // As the walk takes them: the records wanted in order, until the table is full. The key of
  // the record some pages ahead is asked for meanwhile: the processor's own fetching ahead
  // stops at the end of each page.
  constexpr int kAhead = 16;
  const size_t keyAt = static_cast<size_t>(FieldOffset(field));
  for (int r = 1; r <= last; ++r) {
    // Keeps the address inside the image: with 100 records the last one asked for is record 100,
    // at r = 84.
    if (r + kAhead <= image.records)
      Prefetch(image.bytes.data() + static_cast<size_t>(r + kAhead - 1) * kRecordBytes + keyAt);
    if (lastSearch && !IsMarked(flags, r)) continue;
    if (take.count >= room) break;
    const int pos = lastSearch ? take.count + 1 : r;
    // Not looked at afterwards, because the check on last has already kept r within the image's
    // records.
    bool inFile = false;
    table[static_cast<size_t>(pos)] = EntryOf(r, RecordBytesOfImage(image, r, inFile), field);
    take.count = std::max(take.count, pos);
  }
  return true;
}

// Writes exactly 8 bytes to out. Record 300 is stored as 44, 1 (300 = 1 * 256 + 44), whatever the
// machine's byte order.
void PackSortEntry(const SortTableEntry& e, char* out) {
  uint16_t r = static_cast<uint16_t>(e.record);
  out[0] = static_cast<char>(r & 0xff);
  out[1] = static_cast<char>(r >> 8);
  std::memcpy(out + 2, e.key.data(), kSortKeyBytes);
}

SortTableEntry UnpackSortEntry(const char* p) {
  SortTableEntry e;
  // The unsigned casts matter: a low byte of 0xFF taken as a signed char would extend to -1 and
  // overwrite the high byte.
  e.record = static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(p[0]) |
                                                        static_cast<unsigned char>(p[1]) << 8));
  std::memcpy(e.key.data(), p + 2, kSortKeyBytes);
  return e;
}

void SortByKey(SortTable& table, int count) {
  count = std::clamp(count, 0, static_cast<int>(table.size()) - 1);
  // Fewer than two entries are already in order.
  if (count < 2) return;
  // Where the entries in memory already are their 8 stored bytes, they are sorted where they
  // stand; otherwise through a packed copy.
  if constexpr (std::endian::native == std::endian::little && sizeof(SortTableEntry) == 8 &&
                offsetof(SortTableEntry, key) == 2 &&
                std::is_trivially_copyable_v<SortTableEntry>) {
    // Starts at element 1, as element 0 is unused. The key is the 6 bytes from offset 2, so record
    // numbers play no part in the comparison.
    SortEntries(&table[1], count, SortOrder::kAscending, kSortEntryBytes, 2, kSortKeyBytes);
    return;
  }
  std::string bytes(static_cast<size_t>(count) * kSortEntryBytes, '\0');
  for (int i = 0; i < count; ++i)
    PackSortEntry(table[static_cast<size_t>(i + 1)], bytes.data() + i * kSortEntryBytes);
  // The same sort with the same entry size and key position as the direct route, so equal keys
  // come out in the same order either way.
  SortEntries(bytes.data(), count, SortOrder::kAscending, kSortEntryBytes, 2, kSortKeyBytes);
  for (int i = 0; i < count; ++i)
    table[static_cast<size_t>(i + 1)] = UnpackSortEntry(bytes.data() + i * kSortEntryBytes);
}
