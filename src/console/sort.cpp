#include "console/sort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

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

// Entries are numbered from 1. The pivot is the entry that stands at the middle position when
// a range is taken up; it is compared in place, and its position p moves with it whenever it
// takes part in an exchange.
//
// After a pass the two ranges lo..j and i..hi do not overlap and each is sorted without
// touching the other, so the order in which they are sorted cannot change the result. The
// smaller one is sorted by the recursive call and the larger one by going round the loop
// again; that keeps the depth of the recursion at most log2(count) whatever the input.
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

}  // namespace

void SortEntries(void* first, int count, int direction, int entrySize, int keyOffset,
                 int keyType) {
  if (first == nullptr || count < 2 || entrySize <= 0 || keyOffset < 0) return;
  int keyBytes = KeyBytes(keyType);
  if (keyBytes < 0 || keyOffset > entrySize - keyBytes) return;
  SortJob s{static_cast<uint8_t*>(first), entrySize, keyOffset, keyType, direction != 0};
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
