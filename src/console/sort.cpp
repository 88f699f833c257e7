#include "console/sort.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "kernels/partition.h"
#include "kernels/sortkeys.h"

// The quicksort below makes the same decisions as the plain form written out in the header's
// terms: the pivot is the entry at the middle position when a range is taken up, and every
// step compares against that entry's key. Since the pivot entry only ever moves as a whole
// (its position follows it through exchanges), its key stays the same for the whole pass, so
// the key is taken out once per pass and each step compares one key against it.
//
// Each key type gets a sort of its own, with the key loaded as a number that orders the same
// way: text keys of up to sixteen bytes as one big-endian integer, numeric keys as what they
// are. The entry size of the name index and sort table (8) and of the stock index (16) get
// fixed-size exchanges. Text keys of up to eight bytes are sorted on packed keys instead
// (kernels/sortkeys) wherever the table allows it, which covers the name index and the sort
// table.

namespace {

int KeyBytes(int type) {
  switch (type) {
    case kKeyInt16: return 2;
    case kKeyInt32: return 4;
    case kKeySingle: return 4;
    case kKeyDouble: return 8;
    default: return type >= 0 ? type : -1;
  }
}

template <typename T>
T LoadLittleEndian(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) {
    using U = std::conditional_t<sizeof(T) == 2, uint16_t,
                                 std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
    U u;
    std::memcpy(&u, &v, sizeof u);
    if constexpr (sizeof u == 2) u = __builtin_bswap16(u);
    else if constexpr (sizeof u == 4) u = __builtin_bswap32(u);
    else u = __builtin_bswap64(u);
    std::memcpy(&v, &u, sizeof v);
  }
  return v;
}

template <typename U>
U LoadBigEndianWord(const uint8_t* p) {
  U v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::little) {
    if constexpr (sizeof v == 2) v = __builtin_bswap16(v);
    else if constexpr (sizeof v == 4) v = __builtin_bswap32(v);
    else v = __builtin_bswap64(v);
  }
  return v;
}

// The first N (0-8) bytes as a big-endian number, so that numbers order as the bytes do. It is
// put together from loads of whole words (a copy through memory would be slower to read back).
template <int N>
uint64_t LoadBigEndian(const uint8_t* p) {
  if constexpr (N == 0) {
    return 0;
  } else if constexpr (N == 1) {
    return p[0];
  } else if constexpr (N == 2) {
    return LoadBigEndianWord<uint16_t>(p);
  } else if constexpr (N == 3) {
    return static_cast<uint64_t>(LoadBigEndianWord<uint16_t>(p)) << 8 | p[2];
  } else if constexpr (N == 4) {
    return LoadBigEndianWord<uint32_t>(p);
  } else if constexpr (N < 8) {
    return static_cast<uint64_t>(LoadBigEndianWord<uint32_t>(p)) << (8 * (N - 4)) |
           LoadBigEndian<N - 4>(p + 4);
  } else {
    return LoadBigEndianWord<uint64_t>(p);
  }
}

// Text keys of up to eight bytes.
template <int N>
struct ShortText {
  using Value = uint64_t;
  Value Load(const uint8_t* p) const { return LoadBigEndian<N>(p); }
  static bool Less(Value a, Value b) { return a < b; }
};

// Text keys of nine to sixteen bytes: the first eight, then the rest.
template <int N>
struct MidText {
  __extension__ typedef unsigned __int128 Value;
  Value Load(const uint8_t* p) const {
    return (static_cast<Value>(LoadBigEndian<8>(p)) << (8 * (N - 8))) | LoadBigEndian<N - 8>(p + 8);
  }
  static bool Less(Value a, Value b) { return a < b; }
};

template <typename T>
struct Numeric {
  using Value = T;
  Value Load(const uint8_t* p) const { return LoadLittleEndian<T>(p); }
  // Floats that are not numbers are neither less nor greater than anything.
  static bool Less(Value a, Value b) { return a < b; }
};

template <int Size>
inline void Exchange(uint8_t* a, uint8_t* b, size_t size) {
  if constexpr (Size > 0) {
    uint8_t ta[Size], tb[Size];
    std::memcpy(ta, a, Size);
    std::memcpy(tb, b, Size);
    std::memcpy(a, tb, Size);
    std::memcpy(b, ta, Size);
  } else {
    std::swap_ranges(a, a + size, b);
  }
}

struct Table {
  uint8_t* base;  // entry 1 is at base
  size_t size;
  size_t offset;
};

template <int Size>
inline uint8_t* EntryAt(const Table& t, int n) {
  size_t size = Size > 0 ? static_cast<size_t>(Size) : t.size;
  return t.base + static_cast<size_t>(n - 1) * size;
}

// A range whose keys are all one and the same value: every comparison finds them equal, so
// the passes decide by position alone. A pass exchanges the first and last entries, the
// second and the last but one, and so on (it reverses the range), leaves the middle entry of
// an odd count where it is, and goes on with the two halves before and after it.
template <int Size>
void SortAllEqual(const Table& t, int lo, int hi) {
  while (lo < hi) {
    int i = lo, j = hi;
    for (; i < j; ++i, --j) Exchange<Size>(EntryAt<Size>(t, i), EntryAt<Size>(t, j), t.size);
    if (i == j) {
      ++i;
      --j;
    }
    if (j - lo < hi - i) {
      if (lo < j) SortAllEqual<Size>(t, lo, j);
      lo = i;
    } else {
      if (i < hi) SortAllEqual<Size>(t, i, hi);
      hi = j;
    }
  }
}

// The exchanges of a pass, made a block at a time while the part of the range not yet looked
// at is wide. Every exchange of a pass pairs the k-th entry from the left that stops the left
// scan (its key is not before the pivot's) with the k-th entry from the right that stops the
// right scan, for as long as the left one lies before the right one. While a block of entries
// at each end is still untouched, the stops in both are found without a branch per entry and
// exchanged pair by pair: the same pairs in the same order as the scans one entry at a time
// would make. Once nothing is left between the two blocks and one of them has no stops left,
// the pass goes on one entry at a time from just after the last exchange (where the scans
// meet), as if the blocks had not been.
constexpr int kBlock = 128;     // at most 256, the offsets are bytes
constexpr int kBlockRange = 16;  // narrower ranges go one entry at a time

template <int Size, typename Before, typename After>
void BlockExchanges(const Table& t, int& iOut, int& jOut, const Before& before,
                    const After& after) {
  int i = iOut, j = jOut;
  uint8_t stopsL[kBlock], stopsR[kBlock];  // offsets of the stops into their blocks
  int nextL = i, nextR = j;                // entries nextL..nextR not yet looked at
  int baseL = 0, baseR = 0, numL = 0, numR = 0, posL = 0, posR = 0;
  for (;;) {
    if (posL == numL) {
      // Both ends wanting a block share what is left between them.
      int rest = nextR - nextL + 1;
      int b = std::min(kBlock, posR == numR ? rest / 2 : rest);
      if (b <= 0) break;
      baseL = nextL;
      numL = posL = 0;
      for (int d = 0; d < b; ++d) {
        stopsL[numL] = static_cast<uint8_t>(d);
        numL += !before(baseL + d);
      }
      nextL += b;
    }
    if (posR == numR) {
      int b = std::min(kBlock, nextR - nextL + 1);
      if (b <= 0) break;
      baseR = nextR;
      numR = posR = 0;
      for (int d = 0; d < b; ++d) {
        stopsR[numR] = static_cast<uint8_t>(d);
        numR += !after(baseR - d);
      }
      nextR -= b;
    }
    int n = std::min(numL - posL, numR - posR);
    for (int m = 0; m < n; ++m)
      Exchange<Size>(EntryAt<Size>(t, baseL + stopsL[posL + m]),
                     EntryAt<Size>(t, baseR - stopsR[posR + m]), t.size);
    if (n > 0) {
      // Where the scans one entry at a time would stand after these exchanges.
      i = baseL + stopsL[posL + n - 1] + 1;
      j = baseR - stopsR[posR + n - 1] - 1;
    }
    posL += n;
    posR += n;
  }
  iOut = i;
  jOut = j;
}

// Entries are numbered from 1. After a pass the two ranges lo..j and i..hi do not overlap and
// each is sorted without touching the other, so the order in which they are sorted cannot
// change the result. The smaller one is sorted by the recursive call and the larger one by
// going round the loop again; that keeps the depth of the recursion at most log2(count)
// whatever the input.
//
// A range whose every key equals the pivot's (equal, not merely unordered as a float that is
// not a number is) stops both scans at every entry, so its sorting depends on positions only
// and goes without comparisons.
// One pass over lo..hi (lo < hi), leaving i and j where the scans met. False when every key
// equalled the pivot's: then the range has been sorted already.
template <typename K, int Size, bool Descending>
bool Pass(const Table& t, const K& k, int lo, int hi, int& iOut, int& jOut) {
  using V = typename K::Value;
  const V pivot = k.Load(EntryAt<Size>(t, (lo + hi) / 2) + t.offset);
  auto key = [&](int n) { return k.Load(EntryAt<Size>(t, n) + t.offset); };
  int same = lo;
  while (same <= hi && key(same) == pivot) ++same;
  if (same > hi) {
    SortAllEqual<Size>(t, lo, hi);
    return false;
  }
  // "less" and "greater" than the pivot in the chosen direction
  auto before = [&](int n) {
    V v = key(n);
    return Descending ? K::Less(pivot, v) : K::Less(v, pivot);
  };
  auto after = [&](int n) {
    V v = key(n);
    return Descending ? K::Less(v, pivot) : K::Less(pivot, v);
  };
  // The scan positions are kept in registers, not in the caller's variables.
  int i = lo, j = hi;
  if (hi - lo + 1 >= kBlockRange) BlockExchanges<Size>(t, i, j, before, after);
  PartitionSteps(lo, hi, i, j, before, after, [&](int a, int b) {
    Exchange<Size>(EntryAt<Size>(t, a), EntryAt<Size>(t, b), t.size);
  });
  iOut = i;
  jOut = j;
  return true;
}

template <typename K, int Size, bool Descending>
void Sort(const Table& t, const K& k, int lo, int hi) {
  while (lo < hi) {
    int i, j;
    if (!Pass<K, Size, Descending>(t, k, lo, hi, i, j)) return;
    // Sort(lo, j) when lo < j, and Sort(i, hi) when i < hi.
    if (j - lo < hi - i) {
      if (lo < j) Sort<K, Size, Descending>(t, k, lo, j);
      lo = i;
    } else {
      if (i < hi) Sort<K, Size, Descending>(t, k, i, hi);
      hi = j;
    }
  }
}

// The long text keys: the same steps, comparing in place against a copy of the pivot's key.
template <int Size, bool Descending>
void SortLong(const Table& t, int n, std::vector<uint8_t>& pivot, int lo, int hi) {
  while (lo < hi) {
    int i = lo, j = hi;
    std::memcpy(pivot.data(), EntryAt<Size>(t, (lo + hi) / 2) + t.offset, pivot.size());
    auto cmp = [&](int e) {
      return std::memcmp(EntryAt<Size>(t, e) + t.offset, pivot.data(), static_cast<size_t>(n));
    };
    PartitionSteps(
        lo, hi, i, j, [&](int e) { return Descending ? cmp(e) > 0 : cmp(e) < 0; },
        [&](int e) { return Descending ? cmp(e) < 0 : cmp(e) > 0; },
        [&](int a, int b) { Exchange<Size>(EntryAt<Size>(t, a), EntryAt<Size>(t, b), t.size); });
    if (j - lo < hi - i) {
      if (lo < j) SortLong<Size, Descending>(t, n, pivot, lo, j);
      lo = i;
    } else {
      if (i < hi) SortLong<Size, Descending>(t, n, pivot, i, hi);
      hi = j;
    }
  }
}

template <typename K>
void SortWith(const Table& t, const K& k, int count, bool descending) {
  auto run = [&]<int Size>() {
    if (descending) Sort<K, Size, true>(t, k, 1, count);
    else Sort<K, Size, false>(t, k, 1, count);
  };
  if (t.size == 8) run.template operator()<8>();
  else if (t.size == 16) run.template operator()<16>();
  else run.template operator()<0>();
}

template <int... N>
bool SortShortText(const Table& t, int keyBytes, int count, bool descending,
                   std::integer_sequence<int, N...>) {
  return ((keyBytes == N + 1 ? (SortWith(t, ShortText<N + 1>{}, count, descending), true)
                             : false) || ...);
}

template <int... N>
bool SortMidText(const Table& t, int keyBytes, int count, bool descending,
                 std::integer_sequence<int, N...>) {
  return ((keyBytes == N + 9 ? (SortWith(t, MidText<N + 9>{}, count, descending), true)
                             : false) || ...);
}

// Text keys of which no two are equal leave one order whatever sort is used, so the order the
// quicksort gives equal keys does not come into it: such a table (the stock index, whose item
// numbers each name one item) is sorted by its key bytes in linear passes, last byte first,
// each pass moving whole entries by one byte's count (a pass in which every key has the same
// byte is left out). Two equal keys found in the result leave the table untouched (false), for
// the quicksort to sort it as it always does.
constexpr int kDistinctPassesFrom = 512;  // smaller tables go straight to the quicksort

bool SortDistinctTextKeys(const Table& t, int count, int keyBytes, bool descending) {
  const size_t size = t.size, bytes = size * static_cast<size_t>(count);
  const uint8_t flip = descending ? 0xFF : 0;  // descending: the bytes' order turned round
  std::vector<uint32_t> counts(static_cast<size_t>(keyBytes) * 256, 0);
  for (int n = 0; n < count; ++n) {
    const uint8_t* key = t.base + static_cast<size_t>(n) * size + t.offset;
    for (int d = 0; d < keyBytes; ++d) ++counts[static_cast<size_t>(d) * 256 + (key[d] ^ flip)];
  }
  std::vector<uint8_t> first(t.base, t.base + bytes), second(bytes);
  uint8_t* from = first.data();
  uint8_t* to = second.data();
  for (int d = keyBytes - 1; d >= 0; --d) {
    uint32_t* c = &counts[static_cast<size_t>(d) * 256];
    if (std::find(c, c + 256, static_cast<uint32_t>(count)) != c + 256) continue;
    size_t at[256];
    size_t sum = 0;
    for (int v = 0; v < 256; ++v) {
      at[v] = sum;
      sum += c[v];
    }
    for (int n = 0; n < count; ++n) {
      const uint8_t* e = from + static_cast<size_t>(n) * size;
      std::memcpy(to + at[e[t.offset + static_cast<size_t>(d)] ^ flip]++ * size, e, size);
    }
    std::swap(from, to);
  }
  for (int n = 1; n < count; ++n)
    if (std::memcmp(from + static_cast<size_t>(n - 1) * size + t.offset,
                    from + static_cast<size_t>(n) * size + t.offset, static_cast<size_t>(keyBytes)) == 0)
      return false;
  std::memcpy(t.base, from, bytes);
  return true;
}

// Whether every key is strictly before the next in the chosen order. The passes then never
// exchange anything: in each range the left scan stops at the middle entry (the first key not
// before the pivot's), so does the right scan, and the two halves are in strict order again.
// Such a table is left as it is without the passes. Keys that are equal, or floats that are
// not numbers, fail the test and are sorted as usual.
template <typename K>
bool InStrictOrder(const Table& t, const K& k, int count, bool descending) {
  const uint8_t* p = t.base + t.offset;
  auto v = k.Load(p);
  for (int n = 1; n < count; ++n) {
    p += t.size;
    auto w = k.Load(p);
    if (!(descending ? K::Less(w, v) : K::Less(v, w))) return false;
    v = w;
  }
  return true;
}

// Text keys of any length compared as unsigned bytes, as the passes compare them.
bool TextInStrictOrder(const Table& t, int keyBytes, int count, bool descending) {
  const uint8_t* p = t.base + t.offset;
  for (int n = 1; n < count; ++n, p += t.size) {
    int c = std::memcmp(p, p + t.size, static_cast<size_t>(keyBytes));
    if (descending ? c <= 0 : c >= 0) return false;
  }
  return true;
}

}  // namespace

void SortEntries(void* first, int count, SortOrder order, int entrySize, int keyOffset,
                 int keyType) {
  if (first == nullptr || count < 2 || entrySize <= 0 || keyOffset < 0) return;
  int keyBytes = KeyBytes(keyType);
  if (keyBytes < 0 || keyOffset > entrySize - keyBytes) return;
  Table t{static_cast<uint8_t*>(first), static_cast<size_t>(entrySize),
          static_cast<size_t>(keyOffset)};
  bool descending = order == SortOrder::kDescending;
  auto sortNumeric = [&](const auto& k) {
    if (!InStrictOrder(t, k, count, descending)) SortWith(t, k, count, descending);
  };
  switch (keyType) {
    case kKeyInt16: sortNumeric(Numeric<int16_t>{}); return;
    case kKeyInt32: sortNumeric(Numeric<int32_t>{}); return;
    case kKeySingle: sortNumeric(Numeric<float>{}); return;
    case kKeyDouble: sortNumeric(Numeric<double>{}); return;
    default: break;
  }
  if (keyBytes > 0 && TextInStrictOrder(t, keyBytes, count, descending)) return;
  if (keyBytes == 0) {
    // Every key is equal: the passes still exchange entries, as they do for equal keys.
    SortWith(t, ShortText<0>{}, count, descending);
    return;
  }
  if (SortOnPackedKeys(t.base, count, descending, entrySize, keyOffset, keyBytes)) return;
  if (SortShortText(t, keyBytes, count, descending, std::make_integer_sequence<int, 8>{})) return;
  if (count >= kDistinctPassesFrom && SortDistinctTextKeys(t, count, keyBytes, descending)) return;
  if (SortMidText(t, keyBytes, count, descending, std::make_integer_sequence<int, 8>{})) return;
  std::vector<uint8_t> pivot(static_cast<size_t>(keyBytes));
  auto run = [&]<int Size>() {
    if (descending) SortLong<Size, true>(t, keyBytes, pivot, 1, count);
    else SortLong<Size, false>(t, keyBytes, pivot, 1, count);
  };
  if (entrySize == 8) run.template operator()<8>();
  else if (entrySize == 16) run.template operator()<16>();
  else run.template operator()<0>();
}
