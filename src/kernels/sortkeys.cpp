#include "kernels/sortkeys.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "kernels/partition.h"
#include "kernels/simd.h"
#include "kernels/targets.h"

// (The pairing of the stops counts the trailing zeros of a mask and clears its lowest bit on
// every exchange: one instruction each with BMI1, which the AVX2 twin is compiled for.)

// A packed key is an 8-byte number with the entry's key as a big-endian number in its high
// bits and something that tells the entries apart in the low bits: the rest of the entry
// itself when the whole entry fits in eight bytes, otherwise the entry's position in the table
// (from 0). Its top bit is turned over so that the numbers order as signed 8-byte integers the
// way the keys order as unsigned ones. For a descending sort the key bits are turned over as
// well, so that "greater" becomes "less" and every sort is an ascending one. Then, with the
// pivot's low bits cleared ("low") and set ("high"):
//   an entry's key is before the pivot's  exactly when its number is below low,
//   it is after the pivot's               exactly when its number is above high,
//   it equals the pivot's                 when its number lies from low to high.
// The low bits take no part in any decision; they only say at the end which entry each number
// stands for.

namespace {

constexpr int kWord = 64;  // the most entries whose stops one mask holds

// The stops of the two scans among Width (16, 32 or 64) entries, as a mask. The left scan stops
// at an entry that is not before the pivot (number >= low): bit e is the entry at p[e]. The
// right scan stops at an entry that is not after the pivot (number <= high): bit d is the entry
// at p[-d], so that for both the lowest bit is the next entry the scan comes to.
struct PlainStops {
  template <int Width>
  static uint64_t LeftStops(const int64_t* p, int64_t low) {
    uint64_t m = 0;
    for (int e = 0; e < Width; ++e) m |= static_cast<uint64_t>(p[e] >= low) << e;
    return m;
  }
  template <int Width>
  static uint64_t RightStops(const int64_t* p, int64_t high) {
    uint64_t m = 0;
    for (int d = 0; d < Width; ++d) m |= static_cast<uint64_t>(p[-d] <= high) << d;
    return m;
  }
};

#ifdef QUILLON_SIMD
// The same with AVX2, four numbers to a compare.
struct Avx2Stops {
  template <int Width>
  QUILLON_TARGET_AVX2 static uint64_t LeftStops(const int64_t* p, int64_t low) {
    const __m256i bound = _mm256_set1_epi64x(low);
    uint64_t before = 0;
#pragma GCC unroll 16
    for (int k = 0; k < Width / 4; ++k) {
      __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 4 * k));
      __m256i below = _mm256_cmpgt_epi64(bound, x);
      before |= static_cast<uint64_t>(_mm256_movemask_pd(_mm256_castsi256_pd(below))) << (4 * k);
    }
    return ~before & (~uint64_t{0} >> (64 - Width));
  }
  template <int Width>
  QUILLON_TARGET_AVX2 static uint64_t RightStops(const int64_t* p, int64_t high) {
    const __m256i bound = _mm256_set1_epi64x(high);
    uint64_t after = 0;
#pragma GCC unroll 16
    for (int k = 0; k < Width / 4; ++k) {
      // p[-4k-3] .. p[-4k], turned round so that the first lane is p[-4k]
      __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 4 * k - 3));
      x = _mm256_permute4x64_epi64(x, 0x1B);
      __m256i above = _mm256_cmpgt_epi64(x, bound);
      after |= static_cast<uint64_t>(_mm256_movemask_pd(_mm256_castsi256_pd(above))) << (4 * k);
    }
    return ~after & (~uint64_t{0} >> (64 - Width));
  }
};
#endif

#ifdef QUILLON_SIMD
// The same with AVX-512, eight numbers to a compare, each compare straight into a mask
// register. For the right scan the numbers are turned round so that the first lane is p[-8k].
struct Avx512Stops {
  template <int Width>
  QUILLON_TARGET_AVX512 static uint64_t LeftStops(const int64_t* p, int64_t low) {
    const __m512i bound = _mm512_set1_epi64(low);
    uint64_t stops = 0;
#pragma GCC unroll 8
    for (int k = 0; k < Width / 8; ++k)
      stops |= static_cast<uint64_t>(_cvtmask8_u32(
                   _mm512_cmpge_epi64_mask(_mm512_loadu_si512(p + 8 * k), bound)))
               << (8 * k);
    return stops;
  }
  template <int Width>
  QUILLON_TARGET_AVX512 static uint64_t RightStops(const int64_t* p, int64_t high) {
    const __m512i bound = _mm512_set1_epi64(high);
    const __m512i turn = _mm512_set_epi64(0, 1, 2, 3, 4, 5, 6, 7);
    uint64_t stops = 0;
#pragma GCC unroll 8
    for (int k = 0; k < Width / 8; ++k) {
      __m512i x = _mm512_maskz_permutexvar_epi64(0xFF, turn, _mm512_loadu_si512(p - 8 * k - 7));
      stops |= static_cast<uint64_t>(_cvtmask8_u32(_mm512_cmple_epi64_mask(x, bound)))
               << (8 * k);
    }
    return stops;
  }
};
#endif

// A range whose numbers all lie from low to high: every key equals the pivot's, both scans
// stop at every entry, and the passes decide by position alone. A pass exchanges the first
// and last entries, the second and the last but one, and so on (it reverses the range), leaves
// the middle entry of an odd count where it is, and goes on with the two halves.
constexpr void SortAllEqual(int64_t* v, int lo, int hi) {
  while (lo < hi) {
    int i = lo, j = hi;
    for (; i < j; ++i, --j) std::swap(v[i], v[j]);
    if (i == j) {
      ++i;
      --j;
    }
    if (j - lo < hi - i) {
      if (lo < j) SortAllEqual(v, lo, j);
      lo = i;
    } else {
      if (i < hi) SortAllEqual(v, i, hi);
      hi = j;
    }
  }
}

// Where each entry of a range of up to 16 equal keys ends, by the count of entries: four bits
// a place, the entries beyond the count staying where they are.
constexpr int kEqualAtOnce = 16;
constexpr std::array<uint64_t, kEqualAtOnce + 1> kEqualOutcomes = [] {
  std::array<uint64_t, kEqualAtOnce + 1> outcome{};
  for (int m = 0; m <= kEqualAtOnce; ++m) {
    int64_t from[kEqualAtOnce] = {};
    for (int e = 0; e < kEqualAtOnce; ++e) from[e] = e;
    SortAllEqual(from, 0, m - 1);
    for (int e = 0; e < kEqualAtOnce; ++e)
      outcome[static_cast<size_t>(m)] |= static_cast<uint64_t>(from[e]) << (4 * e);
  }
  return outcome;
}();

// p[0] .. p[m - 1] (m up to 16), all with equal keys, sorted: every one of the 16 numbers from
// p[0] is read and written back, those beyond the range unchanged.
[[gnu::always_inline]] inline void FinishAllEqual(int64_t* p, int m) {
  int64_t was[kEqualAtOnce];
  std::memcpy(was, p, sizeof was);
  uint64_t outcome = kEqualOutcomes[static_cast<size_t>(m)];
#pragma GCC unroll 16
  for (int e = 0; e < kEqualAtOnce; ++e) p[e] = was[(outcome >> (4 * e)) & 15];
}

// A range of two to five entries is finished in one step. How the passes leave such a range
// depends only on how its keys compare with one another, and that is told by the number of
// keys below each one: r[e] for the entry at e, from 0 to m - 1. The pattern r[0] + 5 r[1] +
// 25 r[2] + ... picks, from the table of the count m, the place each entry ends at, worked out
// beforehand by the plain steps: three bits a place. (Patterns no set of keys can give are
// worked out too, and never met.) The tables of the counts lie one after the other.
constexpr int kFinishedAtOnce = 5;
constexpr int kPatternStart[kFinishedAtOnce + 1] = {0, 0, 0, 25, 25 + 125, 25 + 125 + 625};
constexpr int kPatterns = 25 + 125 + 625 + 3125;

constexpr std::array<uint16_t, kPatterns> kOutcomes = [] {
  std::array<uint16_t, kPatterns> outcome{};
  for (int m = 2; m <= kFinishedAtOnce; ++m) {
    int patterns = 1;
    for (int e = 0; e < m; ++e) patterns *= 5;
    for (int pattern = 0; pattern < patterns; ++pattern) {
      int key[kFinishedAtOnce] = {}, from[kFinishedAtOnce] = {0, 1, 2, 3, 4};
      for (int e = 0, rest = pattern; e < m; ++e, rest /= 5) key[e] = rest % 5;
      struct Range {
        int lo, hi;
      } waiting[kFinishedAtOnce];
      int depth = 0;
      waiting[depth++] = {0, m - 1};
      while (depth > 0) {
        Range r = waiting[--depth];
        int lo = r.lo, hi = r.hi;
        while (lo < hi) {
          int pivot = key[(lo + hi) / 2], i = lo, j = hi;
          PartitionSteps(
              lo, hi, i, j, [&](int e) { return key[e] < pivot; },
              [&](int e) { return key[e] > pivot; },
              [&](int a, int b) {
                std::swap(key[a], key[b]);
                std::swap(from[a], from[b]);
              });
          if (lo < j) waiting[depth++] = {lo, j};
          lo = i;
        }
      }
      uint16_t code = 0;
      for (int e = 0; e < m; ++e) code |= static_cast<uint16_t>(from[e] << (3 * e));
      outcome[static_cast<size_t>(kPatternStart[m] + pattern)] = code;
    }
  }
  return outcome;
}();

// p[0] .. p[M - 1] sorted.
template <int M>
[[gnu::always_inline]] inline void FinishAtOnce(int64_t* p, int64_t lowBits) {
  int64_t was[M], key[M];
#pragma GCC unroll 5
  for (int e = 0; e < M; ++e) {
    was[e] = p[e];
    key[e] = was[e] & ~lowBits;
  }
  int below[M] = {};
#pragma GCC unroll 5
  for (int e = 0; e < M; ++e)
#pragma GCC unroll 5
    for (int f = e + 1; f < M; ++f) {
      below[e] += key[f] < key[e];
      below[f] += key[e] < key[f];
    }
  int pattern = kPatternStart[M], weight = 1;
#pragma GCC unroll 5
  for (int e = 0; e < M; ++e, weight *= 5) pattern += below[e] * weight;
  unsigned outcome = kOutcomes[static_cast<size_t>(pattern)];
#pragma GCC unroll 5
  for (int e = 0; e < M; ++e) p[e] = was[(outcome >> (3 * e)) & 7];
}

// A range of up to five entries sorted; one entry or none is left as it is.
[[gnu::always_inline]] inline void FinishSmall(int64_t* p, int m, int64_t lowBits) {
  switch (m) {
    case 2: FinishAtOnce<2>(p, lowBits); return;
    case 3: FinishAtOnce<3>(p, lowBits); return;
    case 4: FinishAtOnce<4>(p, lowBits); return;
    case 5: FinishAtOnce<5>(p, lowBits); return;
    default: return;
  }
}

// One pass over lo..hi (more than five entries) of the numbers v, leaving i and j where the
// scans one entry at a time would meet. False when every key equalled the pivot's: then the
// range has been sorted already. v has 64 numbers of room on either side of the table, so that
// the masks of a stretch near either end can be made from Width numbers without reading
// outside it; the bits of numbers outside the range are cleared.
//
// The exchanges of a pass pair the k-th entry from the left that stops the left scan with the
// k-th entry from the right that stops the right scan, for as long as the left one lies before
// the right one: until then both scans only ever look at entries that no exchange has touched
// yet, so the stops are those of the numbers as they stood when the pass began. The masks are
// made from those numbers, Width at a time from each end as the pairing reaches them. A mask
// made late may cover entries the other side has already exchanged; those lie at or beyond
// where that side's last exchange was, and are never used to decide anything (see the end of
// the pass below).
//
// The left scan never goes past hi and the right scan never below lo, so the masks treat hi as
// a stop of the left scan and lo as a stop of the right one. Neither is ever exchanged by
// these pairs (an exchange needs a left stop strictly before a right stop), so the search for
// the next stop always finds one inside the range.
//
// A range of up to Width entries lies in one mask from each end (Many false); a larger one
// takes a new mask from an end each time the one before runs out of stops.
template <typename Steps, int Width, bool Many = Width == kWord>
[[gnu::always_inline]] inline bool Pass(int64_t* v, int64_t lowBits, int lo, int hi, int& iOut,
                                        int& jOut) {
  const int64_t pivot = v[(lo + hi) / 2];
  const int64_t low = pivot & ~lowBits, high = pivot | lowBits;
  int64_t* base = v + lo;
  const int last = hi - lo;  // the range is base[0] .. base[last]
  int fromL = 0, topR = last;
  uint64_t left = 0, right = 0;
  if constexpr (Many) {
    // A range whose every key equals the pivot's is sorted by position alone.
    int same = lo;
    while (same <= hi && v[same] >= low && v[same] <= high) ++same;
    if (same > hi) {
      SortAllEqual(v, lo, hi);
      return false;
    }
  } else {
    // The whole range lies in one mask from each end.
    const uint64_t range = (uint64_t{2} << last) - 1;
    left = Steps::template LeftStops<Width>(base, low) & range;
    right = Steps::template RightStops<Width>(base + last, high) & range;
    if ((left & right) == range) {
      if constexpr (Width <= kEqualAtOnce) FinishAllEqual(base, last + 1);
      else SortAllEqual(v, lo, hi);
      return false;
    }
    left |= uint64_t{1} << last;
    right |= uint64_t{1} << last;
  }
  // The masks stand for the Width entries from fromL up and from topR down; a and b are the
  // next stops of the two scans, lastA and lastB the last pair exchanged (none yet).
  int64_t *a, *b;
  int64_t *lastA = base - 1, *lastB = base + last + 1;
  for (;;) {
    if constexpr (Many) {
      while (left == 0) {
        left = Steps::template LeftStops<Width>(base + fromL, low);
        int k = last - fromL;  // the bit of hi
        if (k < Width) left = (left & ((uint64_t{2} << k) - 1)) | (uint64_t{1} << k);
        if (left == 0) fromL += Width;
      }
      while (right == 0) {
        right = Steps::template RightStops<Width>(base + topR, high);
        if (topR < Width) right = (right & ((uint64_t{2} << topR) - 1)) | (uint64_t{1} << topR);
        if (right == 0) topR -= Width;
      }
    }
    int64_t* fromA = base + fromL;
    int64_t* fromB = base + topR;
    // (A range in one mask never runs out of stops: hi and lo are always left.)
    do {
      a = fromA + std::countr_zero(left);
      b = fromB - std::countr_zero(right);
      if (a >= b) goto met;
      std::swap(*a, *b);
      lastA = a;
      lastB = b;
      left &= left - 1;
      right &= right - 1;
    } while (!Many || (left != 0 && right != 0));
    if (left == 0) fromL += Width;
    if (right == 0) topR -= Width;
  }
met:
  // The scans one entry at a time, after the last exchange, start again from lastA + 1 and
  // lastB - 1. Between them nothing has been exchanged, so each stops where the masks say, or
  // at the entry the other side last exchanged (lastB holds the left stop moved there, so the
  // left scan stops there at the latest, and lastA likewise stops the right scan). They now
  // meet or cross, and the pass ends as the plain steps end it.
  int i = static_cast<int>(std::min(a, lastB) - v), j = static_cast<int>(std::max(b, lastA) - v);
  int together = i == j;
  iOut = i + together;
  jOut = j - together;
  return true;
}

// The ranges lo..j and i..hi left by a pass do not overlap and each is sorted without touching
// the other, so the order in which they are taken up cannot change the result. The smaller is
// taken up first and the larger waits on a stack; each range waiting is at least as large as
// all that is taken up before it, so the stack never holds more than log2(count) ranges.
template <typename Steps>
[[gnu::always_inline]] inline void SortNumbersWith(int64_t* v, int count, int64_t lowBits) {
  struct Range {
    int lo, hi;
  };
  if (count <= kFinishedAtOnce) {
    FinishSmall(v, count, lowBits);
    return;
  }
  Range waiting[64];
  int depth = 0;
  int lo = 0, hi = count - 1;  // more than five entries
  for (;;) {
    int i, j;
    bool parted = hi - lo < kEqualAtOnce ? Pass<Steps, kEqualAtOnce>(v, lowBits, lo, hi, i, j)
                  : hi - lo < 32             ? Pass<Steps, 32>(v, lowBits, lo, hi, i, j)
                  : hi - lo < kWord          ? Pass<Steps, kWord, false>(v, lowBits, lo, hi, i, j)
                                             : Pass<Steps, kWord>(v, lowBits, lo, hi, i, j);
    if (parted) {
      bool leftSmaller = j - lo < hi - i;
      Range smaller = leftSmaller ? Range{lo, j} : Range{i, hi};
      Range larger = leftSmaller ? Range{i, hi} : Range{lo, j};
      if (larger.hi - larger.lo >= kFinishedAtOnce)
        waiting[depth++] = larger;
      else
        FinishSmall(v + larger.lo, std::max(larger.hi - larger.lo + 1, 0), lowBits);
      if (smaller.hi - smaller.lo >= kFinishedAtOnce) {
        lo = smaller.lo;
        hi = smaller.hi;
        continue;
      }
      FinishSmall(v + smaller.lo, std::max(smaller.hi - smaller.lo + 1, 0), lowBits);
    }
    if (depth == 0) return;
    --depth;
    lo = waiting[depth].lo;
    hi = waiting[depth].hi;
  }
}

void SortNumbersPlain(int64_t* v, int count, int64_t lowBits) {
  SortNumbersWith<PlainStops>(v, count, lowBits);
}

#ifdef QUILLON_SIMD
QUILLON_TARGET_AVX2 void SortNumbersAvx2(int64_t* v, int count, int64_t lowBits) {
  SortNumbersWith<Avx2Stops>(v, count, lowBits);
}

QUILLON_TARGET_AVX512 void SortNumbersAvx512(int64_t* v, int count, int64_t lowBits) {
  SortNumbersWith<Avx512Stops>(v, count, lowBits);
}
#endif

void SortNumbers(int64_t* v, int count, int64_t lowBits) {
#ifdef QUILLON_SIMD
  switch (ActiveSimd()) {
    case Simd::kAvx512: SortNumbersAvx512(v, count, lowBits); return;
    case Simd::kAvx2: SortNumbersAvx2(v, count, lowBits); return;
    default: break;
  }
#endif
  SortNumbersPlain(v, count, lowBits);
}

// The first n (1-8) bytes at p as the high bytes of a big-endian number, and back.
inline uint64_t LoadHigh(const uint8_t* p, size_t n) {
  uint64_t v = 0;
  std::memcpy(&v, p, n);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}
inline void StoreHigh(uint8_t* p, size_t n, uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  std::memcpy(p, &v, n);
}

// Room for the numbers of a table, with 64 more on either side. Where the memory cannot be
// had, v is null and the table is sorted where it stands instead.
struct Numbers {
  std::unique_ptr<int64_t[]> room;
  int64_t* v = nullptr;
  explicit Numbers(int count)
      : room(new (std::nothrow) int64_t[static_cast<size_t>(count) + 2 * kWord]) {
    if (!room) return;
    v = room.get() + kWord;
    std::fill(room.get(), v, 0);
    std::fill(v + count, v + count + kWord, 0);
  }
};

#ifdef QUILLON_SIMD
// For eight-byte entries the number is a reordering of the entry's bytes (byte t of the number,
// counting from the low end, is byte (7 - t + offset) mod 8 of the entry) with some bits turned
// over; the same reordering puts the bytes back. Four entries at a time.
QUILLON_TARGET_AVX2 void NumbersOfEightByteEntries(uint8_t* first, int64_t* v, int count,
                                                   int offset, uint64_t turn, bool back) {
  alignas(32) uint8_t order[32];
  for (int t = 0; t < 32; ++t)
    order[t] = static_cast<uint8_t>(((7 - t + offset) & 7) + (t & 8));
  const __m256i shuffle = _mm256_load_si256(reinterpret_cast<const __m256i*>(order));
  const __m256i turned = _mm256_set1_epi64x(static_cast<int64_t>(turn));
  int e = 0;
  for (; e + 4 <= count; e += 4) {
    auto* entries = reinterpret_cast<__m256i*>(first + static_cast<size_t>(e) * 8);
    auto* numbers = reinterpret_cast<__m256i*>(v + e);
    if (back)
      _mm256_storeu_si256(entries, _mm256_shuffle_epi8(
                                       _mm256_xor_si256(_mm256_loadu_si256(numbers), turned),
                                       shuffle));
    else
      _mm256_storeu_si256(numbers, _mm256_xor_si256(
                                       _mm256_shuffle_epi8(_mm256_loadu_si256(entries), shuffle),
                                       turned));
  }
  for (; e < count; ++e) {
    uint8_t* entry = first + static_cast<size_t>(e) * 8;
    if (back)
      StoreHigh(entry, 8, std::rotr(static_cast<uint64_t>(v[e]) ^ turn, 8 * offset));
    else
      v[e] = static_cast<int64_t>(std::rotl(LoadHigh(entry, 8), 8 * offset) ^ turn);
  }
}
#endif

// Entries of up to eight bytes: the number is the whole entry read as big-endian and turned
// round so that its key comes first; afterwards each number is written back as its entry.
template <int Size>
bool SortWholeEntries(uint8_t* first, int count, size_t size, size_t offset, int keyBytes,
                      uint64_t turn) {
  if constexpr (Size > 0) size = Size;
  const int64_t lowBits = keyBytes == 8 ? 0 : static_cast<int64_t>(~uint64_t{0} >> (8 * keyBytes));
  const int rotate = static_cast<int>(8 * offset);
  Numbers n(count);
  if (n.v == nullptr) return false;
#ifdef QUILLON_SIMD
  if (Size == 8 && ActiveSimd() >= Simd::kAvx2) {
    NumbersOfEightByteEntries(first, n.v, count, static_cast<int>(offset), turn, false);
    SortNumbers(n.v, count, lowBits);
    NumbersOfEightByteEntries(first, n.v, count, static_cast<int>(offset), turn, true);
    return true;
  }
#endif
  for (int e = 0; e < count; ++e)
    n.v[e] = static_cast<int64_t>(
        std::rotl(LoadHigh(first + static_cast<size_t>(e) * size, size), rotate) ^ turn);
  SortNumbers(n.v, count, lowBits);
  for (int e = 0; e < count; ++e)
    StoreHigh(first + static_cast<size_t>(e) * size, size,
              std::rotr(static_cast<uint64_t>(n.v[e]) ^ turn, rotate));
  return true;
}

// Larger entries: the number holds the key and the entry's position; afterwards the entries
// are moved into the order of their numbers.
bool SortByPosition(uint8_t* first, int count, size_t size, size_t offset, int keyBytes,
                    uint64_t turn) {
  const int64_t lowBits = static_cast<int64_t>(~uint64_t{0} >> (8 * keyBytes));
  const size_t bytes = static_cast<size_t>(count) * size;
  Numbers n(count);
  std::unique_ptr<uint8_t[]> before(new (std::nothrow) uint8_t[bytes]);
  if (n.v == nullptr || !before) return false;
  for (int e = 0; e < count; ++e) {
    uint64_t key = LoadHigh(first + static_cast<size_t>(e) * size + offset,
                            static_cast<size_t>(keyBytes));
    n.v[e] = static_cast<int64_t>((key ^ turn) | static_cast<uint64_t>(e));
  }
  SortNumbers(n.v, count, lowBits);
  std::memcpy(before.get(), first, bytes);
  for (int e = 0; e < count; ++e) {
    size_t from = static_cast<size_t>(n.v[e] & lowBits);
    std::memcpy(first + static_cast<size_t>(e) * size, before.get() + from * size, size);
  }
  return true;
}

}  // namespace

bool SortOnPackedKeys(uint8_t* first, int count, bool descending, int entrySize, int keyOffset,
                      int keyBytes) {
  if (keyBytes < 1 || keyBytes > 8 || count < 2) return false;
  // The top bit, and for a descending sort every key bit, turned over.
  const uint64_t keyBits = ~uint64_t{0} << (64 - 8 * keyBytes);
  const uint64_t turn = (descending ? keyBits : 0) ^ (uint64_t{1} << 63);
  const size_t size = static_cast<size_t>(entrySize), offset = static_cast<size_t>(keyOffset);
  if (entrySize == 8) return SortWholeEntries<8>(first, count, size, offset, keyBytes, turn);
  if (entrySize < 8) return SortWholeEntries<0>(first, count, size, offset, keyBytes, turn);
  if (keyBytes == 8 || static_cast<uint64_t>(count) > (~uint64_t{0} >> (8 * keyBytes)) + 1)
    return false;
  return SortByPosition(first, count, size, offset, keyBytes, turn);
}

