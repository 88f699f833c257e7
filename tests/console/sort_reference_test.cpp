// The sort of the index, the sort table and the stock index must leave every table in exactly
// the order the original implementation below leaves it, equal keys included: mailing labels,
// statements and batch payment walk the sorted index in that order. The original is kept here
// word for word as the reference, and many random tables of every key type are sorted by both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "console/sort.h"
#include "kernels/simd.h"

// Both orders of every sort.
constexpr SortOrder kOrders[] = {SortOrder::kAscending, SortOrder::kDescending};

namespace reference {

struct SortJob {
  uint8_t* base;  // entry 1 is at base
  int size;
  int offset;
  int type;
  bool descending;
};

int KeyBytes(int type) {
  switch (type) {
    case kKeyInt16: return 2;
    case kKeyInt32: return 4;
    case kKeySingle: return 4;
    case kKeyDouble: return 8;
    default: return type >= 0 ? type : -1;
  }
}

uint64_t LittleEndian(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int k = n - 1; k >= 0; --k) v = (v << 8) | p[k];
  return v;
}

template <typename T>
int Compare3(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Three-way comparison of two keys in ascending order (0 also for unordered floats).
int CompareKeys(const SortJob& s, const uint8_t* a, const uint8_t* b) {
  switch (s.type) {
    case kKeyInt16:
      return Compare3(static_cast<int16_t>(LittleEndian(a, 2)),
                      static_cast<int16_t>(LittleEndian(b, 2)));
    case kKeyInt32:
      return Compare3(static_cast<int32_t>(LittleEndian(a, 4)),
                      static_cast<int32_t>(LittleEndian(b, 4)));
    case kKeySingle: {
      uint32_t ra = static_cast<uint32_t>(LittleEndian(a, 4));
      uint32_t rb = static_cast<uint32_t>(LittleEndian(b, 4));
      float fa, fb;
      std::memcpy(&fa, &ra, 4);
      std::memcpy(&fb, &rb, 4);
      return Compare3(fa, fb);
    }
    case kKeyDouble: {
      uint64_t ra = LittleEndian(a, 8), rb = LittleEndian(b, 8);
      double da, db;
      std::memcpy(&da, &ra, 8);
      std::memcpy(&db, &rb, 8);
      return Compare3(da, db);
    }
    default:
      // Text keys are short (two to fourteen bytes): compared in place, byte by byte.
      for (int k = 0; k < s.type; ++k)
        if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
      return 0;
  }
}

const uint8_t* Key(const SortJob& s, int n) {
  return s.base + static_cast<size_t>(n - 1) * static_cast<size_t>(s.size) +
         static_cast<size_t>(s.offset);
}

// "Less" and "greater" in the chosen direction; cmp compares two keys three-way.
template <typename Cmp>
bool Before(const SortJob& s, const Cmp& cmp, int a, int b) {
  int c = cmp(Key(s, a), Key(s, b));
  return s.descending ? c > 0 : c < 0;
}
template <typename Cmp>
bool After(const SortJob& s, const Cmp& cmp, int a, int b) {
  int c = cmp(Key(s, a), Key(s, b));
  return s.descending ? c < 0 : c > 0;
}

void Exchange(const SortJob& s, int a, int b) {
  uint8_t* pa = s.base + static_cast<size_t>(a - 1) * static_cast<size_t>(s.size);
  uint8_t* pb = s.base + static_cast<size_t>(b - 1) * static_cast<size_t>(s.size);
  if (s.size == 8) {  // the index and sort-table entries: one 8-byte move each way
    uint64_t ta, tb;
    std::memcpy(&ta, pa, 8);
    std::memcpy(&tb, pb, 8);
    std::memcpy(pa, &tb, 8);
    std::memcpy(pb, &ta, 8);
    return;
  }
  std::swap_ranges(pa, pa + s.size, pb);
}

template <typename Cmp>
void Sort(const SortJob& s, const Cmp& cmp, int lo, int hi) {
  while (lo < hi) {
    int p = (lo + hi) / 2;
    int i = lo, j = hi;
    do {
      while (Before(s, cmp, i, p) && i < hi) ++i;
      while (After(s, cmp, j, p) && j > lo) --j;
      if (i < j) {
        Exchange(s, i, j);
        if (p == i) {
          p = j;
        } else if (p == j) {
          p = i;
        }
        ++i;
        --j;
      } else if (i == j) {
        ++i;
        --j;
      }
    } while (i <= j);
    // Sort(lo, j) when lo < j, and Sort(i, hi) when i < hi.
    if (j - lo < hi - i) {
      if (lo < j) Sort(s, cmp, lo, j);
      lo = i;
    } else {
      if (i < hi) Sort(s, cmp, i, hi);
      hi = j;
    }
  }
}

void SortEntries(void* first, int count, SortOrder direction, int entrySize, int keyOffset,
                 int keyType) {
  if (first == nullptr || count < 2 || entrySize <= 0 || keyOffset < 0) return;
  int keyBytes = KeyBytes(keyType);
  if (keyBytes < 0 || keyOffset > entrySize - keyBytes) return;
  SortJob s{static_cast<uint8_t*>(first), entrySize, keyOffset, keyType,
            direction == SortOrder::kDescending};
  if (keyType > 0) {
    // Text keys, the common case, compared in place without going through the key types.
    auto text = [n = keyType](const uint8_t* a, const uint8_t* b) {
      for (int k = 0; k < n; ++k)
        if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
      return 0;
    };
    Sort(s, text, 1, count);
  } else {
    auto typed = [&s](const uint8_t* a, const uint8_t* b) { return CompareKeys(s, a, b); };
    Sort(s, typed, 1, count);
  }
}

}  // namespace reference

namespace {

struct Shape {
  int entrySize;
  int keyOffset;
  int keyType;
};

// Fills a table whose keys come from a small pool (so that equal keys abound), or are random
// bytes, or run in order or in reverse order, and gives every entry's other bytes a serial
// number so that any difference in the order of equal keys shows.
std::vector<uint8_t> MakeTable(std::mt19937& rng, const Shape& s, int count, int pattern) {
  std::vector<uint8_t> t(static_cast<size_t>(count) * static_cast<size_t>(s.entrySize));
  int keyBytes = reference::KeyBytes(s.keyType);
  int pool = 1 + static_cast<int>(rng() % 12);
  std::vector<std::vector<uint8_t>> keys(static_cast<size_t>(pool),
                                         std::vector<uint8_t>(static_cast<size_t>(keyBytes)));
  auto randomKey = [&](std::vector<uint8_t>& k) {
    for (auto& b : k) {
      switch (rng() % 4) {
        case 0: b = static_cast<uint8_t>(rng()); break;             // any byte, NaNs included
        case 1: b = static_cast<uint8_t>('A' + rng() % 3); break;   // a few letters
        case 2: b = ' '; break;
        default: b = static_cast<uint8_t>(rng() % 2 ? 0 : 0xff); break;
      }
    }
  };
  for (auto& k : keys) randomKey(k);
  std::vector<uint8_t> key(static_cast<size_t>(keyBytes));
  for (int e = 0; e < count; ++e) {
    uint8_t* entry = t.data() + static_cast<size_t>(e) * static_cast<size_t>(s.entrySize);
    for (int b = 0; b < s.entrySize; ++b) entry[b] = static_cast<uint8_t>((e * 31 + b * 7) ^ (e >> 8));
    switch (pattern) {
      case 0: key = keys[rng() % keys.size()]; break;
      case 1: randomKey(key); break;
      case 2:  // ascending, then descending runs of a counter
      case 3: {
        uint32_t v = static_cast<uint32_t>(pattern == 2 ? e : count - e) / (1 + rng() % 3);
        for (int b = 0; b < keyBytes; ++b)
          key[static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * std::min(b, 3)));
        break;
      }
    }
    if (keyBytes > 0) std::memcpy(entry + s.keyOffset, key.data(), static_cast<size_t>(keyBytes));
  }
  return t;
}

TEST(SortEntriesReference, EveryTableEndsByteForByteAsTheOriginalLeavesIt) {
  const std::vector<Shape> shapes = {
      {8, 2, 6},  {8, 2, 4}, {8, 2, 2}, {16, 2, 14}, {2, 0, 1},  {3, 1, 2},  {8, 0, 8},
      {12, 1, 9}, {5, 0, 3}, {7, 0, 7}, {9, 1, 5},   {20, 3, 16}, {8, 0, 0}, {4, 0, kKeyInt16},
      {5, 3, kKeyInt16},  {4, 0, kKeyInt32}, {11, 3, kKeyInt32}, {8, 4, kKeySingle},
      {5, 1, kKeySingle}, {8, 0, kKeyDouble}, {11, 3, kKeyDouble}, {16, 8, kKeyDouble}};
  const std::vector<int> counts = {2, 3, 4, 5, 7, 8, 16, 31, 100, 257, 1000, 4099};
  std::mt19937 rng(20261221);
  for (const Shape& s : shapes) {
    for (int count : counts) {
      for (int pattern = 0; pattern < 4; ++pattern) {
        for (SortOrder direction : kOrders) {
          std::vector<uint8_t> table = MakeTable(rng, s, count, pattern);
          // One byte off alignment, as a table inside a larger buffer may be.
          std::vector<uint8_t> mine(table.size() + 1), theirs(table.size() + 1);
          std::copy(table.begin(), table.end(), mine.begin() + 1);
          std::copy(table.begin(), table.end(), theirs.begin() + 1);
          SortEntries(mine.data() + 1, count, direction, s.entrySize, s.keyOffset, s.keyType);
          reference::SortEntries(theirs.data() + 1, count, direction, s.entrySize, s.keyOffset,
                                 s.keyType);
          ASSERT_EQ(mine, theirs) << "entry size " << s.entrySize << ", key offset "
                                  << s.keyOffset << ", key type " << s.keyType << ", count "
                                  << count << ", pattern " << pattern << ", direction "
                                  << static_cast<int>(direction);
        }
      }
    }
  }
}

// Large tables of every pattern, where most of each pass is made a block of stops at a time.
TEST(SortEntriesReference, LargeTablesOfEveryPatternEndAsTheOriginalLeavesThem) {
  std::mt19937 rng(17);
  const std::vector<Shape> shapes = {{8, 2, 6}, {8, 2, 4}, {16, 2, 14}, {8, 0, kKeyDouble}};
  for (const Shape& s : shapes) {
    for (int pattern = 0; pattern < 4; ++pattern) {
      for (SortOrder direction : kOrders) {
        std::vector<uint8_t> mine = MakeTable(rng, s, 20011, pattern), theirs = mine;
        SortEntries(mine.data(), 20011, direction, s.entrySize, s.keyOffset, s.keyType);
        reference::SortEntries(theirs.data(), 20011, direction, s.entrySize, s.keyOffset,
                               s.keyType);
        ASSERT_EQ(mine, theirs) << "key type " << s.keyType << ", pattern " << pattern
                                << ", direction " << static_cast<int>(direction);
      }
    }
  }
}

// The tables the system sorts at full size: the name index on the labels' four-byte keys and
// the sort table on six-byte keys, taken from a customer base of many like names.
TEST(SortEntriesReference, FullSizeIndexTablesEndAsTheOriginalLeavesThem) {
  std::mt19937 rng(7);
  for (int keyBytes : {2, 4, 6}) {
    const int count = 32767;
    std::vector<uint8_t> table(static_cast<size_t>(count) * 8);
    for (int e = 0; e < count; ++e) {
      uint8_t* entry = &table[static_cast<size_t>(e) * 8];
      entry[0] = static_cast<uint8_t>((e + 1) & 0xff);
      entry[1] = static_cast<uint8_t>((e + 1) >> 8);
      for (int b = 2; b < 8; ++b)
        entry[b] = static_cast<uint8_t>(b < 4 ? 'A' + rng() % 26 : '0' + rng() % 10);
    }
    for (SortOrder direction : kOrders) {
      std::vector<uint8_t> mine = table, theirs = table;
      SortEntries(mine.data(), count, direction, 8, 2, keyBytes);
      reference::SortEntries(theirs.data(), count, direction, 8, 2, keyBytes);
      ASSERT_EQ(mine, theirs) << "key bytes " << keyBytes << ", direction "
                              << static_cast<int>(direction);
    }
  }
}

}  // namespace

namespace {

// Sorts a copy of the table with both and compares; the message names the case.
void ExpectSameAsOriginal(const std::vector<uint8_t>& table, const Shape& s, int count,
                          SortOrder direction, const std::string& what) {
  std::vector<uint8_t> mine = table, theirs = table;
  SortEntries(mine.data(), count, direction, s.entrySize, s.keyOffset, s.keyType);
  reference::SortEntries(theirs.data(), count, direction, s.entrySize, s.keyOffset, s.keyType);
  ASSERT_EQ(mine, theirs) << what << ": entry size " << s.entrySize << ", key offset "
                          << s.keyOffset << ", key type " << s.keyType << ", count " << count
                          << ", direction " << static_cast<int>(direction);
}

// A table like the name index of a customer base in record order: keys that come round again
// every few records, each met about ten times in all.
std::vector<uint8_t> RecurringKeys(const Shape& s, int count, int period) {
  std::vector<uint8_t> t(static_cast<size_t>(count) * static_cast<size_t>(s.entrySize));
  int keyBytes = reference::KeyBytes(s.keyType);
  for (int e = 0; e < count; ++e) {
    uint8_t* entry = t.data() + static_cast<size_t>(e) * static_cast<size_t>(s.entrySize);
    for (int b = 0; b < s.entrySize; ++b) entry[b] = static_cast<uint8_t>(e * 13 + b);
    for (int b = 0; b < keyBytes; ++b)
      entry[s.keyOffset + b] = static_cast<uint8_t>(
          b == 0 ? 'A' + e % 26 : b == 1 ? 'A' + e * 7 % 26 : (e % period) >> (8 * (b - 2)));
  }
  return t;
}

}  // namespace

// Every SIMD variant of the sort the processor has leaves the same tables as the original.
TEST(SortEntriesReference, EverySimdVariantEndsAsTheOriginalLeavesThem) {
  const std::vector<Shape> shapes = {{8, 2, 6}, {8, 2, 4}, {8, 2, 2}, {16, 2, 14},
                                     {3, 1, 2}, {8, 0, 8}, {9, 1, 5}, {7, 0, 7}};
  for (Simd variant : SimdVariants()) {
    ScopedSimd use(variant);
    const std::string name = SimdName(variant);
    std::mt19937 rng(5);
    for (const Shape& s : shapes)
      for (int count : {2, 5, 6, 16, 17, 33, 64, 65, 300, 4099, 20011})
        for (int pattern = 0; pattern < 4; ++pattern)
          for (SortOrder direction : kOrders)
            ExpectSameAsOriginal(MakeTable(rng, s, count, pattern), s, count, direction,
                                 name + ", pattern " + std::to_string(pattern));
    for (int period : {3, 40, 256, 3000})
      ExpectSameAsOriginal(RecurringKeys({8, 2, 4}, 32767, period), {8, 2, 4}, 32767, SortOrder::kAscending,
                           name + ", recurring keys " + std::to_string(period));
  }
}

// Tables of every size around the widths the sort takes a range in (up to five entries at
// once, sixteen and sixty-four entries to a mask), with keys that recur as a customer base's
// do, on the entry sizes that are sorted whole and those sorted by position.
TEST(SortEntriesReference, RecurringKeysOfEverySizeEndAsTheOriginalLeavesThem) {
  const std::vector<Shape> shapes = {{8, 2, 4}, {8, 2, 6}, {8, 2, 2}, {6, 1, 5},
                                     {8, 7, 1}, {10, 4, 6}, {16, 2, 6}};
  for (const Shape& s : shapes) {
    for (int count = 2; count <= 140; ++count)
      for (int period : {3, 40})
        for (SortOrder direction : kOrders)
          ExpectSameAsOriginal(RecurringKeys(s, count, period), s, count, direction,
                               "period " + std::to_string(period));
    for (int count : {1000, 20011})
      for (int period : {7, 256, 3000})
        ExpectSameAsOriginal(RecurringKeys(s, count, period), s, count, SortOrder::kAscending,
                             "period " + std::to_string(period));
  }
}

// Entries of more than eight bytes with six-byte keys are sorted by key and position up to
// 65 536 entries, and one more goes the other way; both end as the original leaves them.
TEST(SortEntriesReference, TablesAtTheMostEntriesSortedByPositionEndAsTheOriginalLeavesThem) {
  std::mt19937 rng(3);
  const Shape s{10, 2, 6};
  for (int count : {65536, 65537})
    ExpectSameAsOriginal(MakeTable(rng, s, count, 0), s, count, SortOrder::kDescending,
                         "pool of keys");
  const Shape seven{9, 1, 7};
  for (int count : {256, 257})
    for (int pattern = 0; pattern < 4; ++pattern)
      ExpectSameAsOriginal(MakeTable(rng, seven, count, pattern), seven, count,
                           SortOrder::kAscending,
                           "pattern " + std::to_string(pattern));
}

// Tables already in order, as the stock index is when it is sorted again: in strict order
// they are left as they are; with one pair of equal keys, one entry out of place at either
// end, or a float that is not a number, the passes exchange entries and the result is the
// original's.
TEST(SortEntriesReference, TablesAlreadyInOrderEndAsTheOriginalLeavesThem) {
  const std::vector<Shape> shapes = {{16, 2, 14}, {8, 2, 6}, {8, 2, 2}, {5, 1, 3},
                                     {20, 3, 16}, {14, 1, 12}, {4, 0, kKeyInt16},
                                     {8, 4, kKeySingle}, {8, 0, kKeyDouble}, {8, 4, kKeyInt32}};
  for (const Shape& s : shapes) {
    const int keyBytes = reference::KeyBytes(s.keyType);
    for (SortOrder direction : kOrders) {
      for (int count : {2, 3, 17, 1000}) {
        std::vector<uint8_t> t(static_cast<size_t>(count) * static_cast<size_t>(s.entrySize));
        for (int e = 0; e < count; ++e) {
          uint8_t* entry = t.data() + static_cast<size_t>(e) * static_cast<size_t>(s.entrySize);
          for (int b = 0; b < s.entrySize; ++b) entry[b] = static_cast<uint8_t>(e * 29 + b);
          const int rank = direction == SortOrder::kAscending ? e : count - 1 - e;
          uint8_t key[16] = {};
          if (s.keyType == kKeySingle) {
            float f = static_cast<float>(rank) - 10.5f;
            std::memcpy(key, &f, 4);
          } else if (s.keyType == kKeyDouble) {
            double d = rank * 0.25 - 7;
            std::memcpy(key, &d, 8);
          } else if (s.keyType < 0) {
            const uint64_t v = static_cast<uint64_t>(rank - 300);
            for (int b = 0; b < keyBytes; ++b) key[b] = static_cast<uint8_t>(v >> (8 * b));
          } else {
            for (int b = 0; b < keyBytes; ++b) key[b] = ' ';
            key[keyBytes - 2 < 0 ? 0 : keyBytes - 2] = static_cast<uint8_t>('A' + rank / 40);
            key[keyBytes - 1] = static_cast<uint8_t>('0' + rank % 40);
          }
          std::memcpy(entry + s.keyOffset, key, static_cast<size_t>(keyBytes));
        }
        auto keyOf = [&](int e) { return t.data() + static_cast<size_t>(e) * s.entrySize + s.keyOffset; };
        ExpectSameAsOriginal(t, s, count, direction, "in strict order");
        std::vector<uint8_t> equal = t;
        std::memcpy(equal.data() + static_cast<size_t>(count / 2) * s.entrySize + s.keyOffset,
                    keyOf(count / 2 - (count > 2 ? 1 : 0)), static_cast<size_t>(keyBytes));
        ExpectSameAsOriginal(equal, s, count, direction, "one pair equal");
        std::vector<uint8_t> first = t, last = t;
        std::memcpy(first.data() + s.keyOffset, keyOf(count - 1), static_cast<size_t>(keyBytes));
        std::memcpy(last.data() + static_cast<size_t>(count - 1) * s.entrySize + s.keyOffset,
                    keyOf(0), static_cast<size_t>(keyBytes));
        ExpectSameAsOriginal(first, s, count, direction, "first out of place");
        ExpectSameAsOriginal(last, s, count, direction, "last out of place");
        if (s.keyType == kKeySingle || s.keyType == kKeyDouble) {
          std::vector<uint8_t> nan = t;
          std::memset(nan.data() + static_cast<size_t>(count / 2) * s.entrySize + s.keyOffset,
                      0xff, static_cast<size_t>(keyBytes));
          ExpectSameAsOriginal(nan, s, count, direction, "a key not a number");
        }
      }
    }
  }
}
