/*
 * Packs the bits two masks pick from a 14-byte text into a 64-bit key and rebuilds rows from such
 * keys. Both entry points pass the same gate first, and only then run a BMI2 loop. The two loops
 * mirror each other, so the key layout must change in both together.
 */
#include "kernels/bitcut.h"

#include <cstring>

#include "kernels/simd.h"
#include "kernels/targets.h"

namespace {
#ifdef QUILLON_SIMD
// Bytes p..p+7 as a big-endian number, and back.
inline uint64_t BigEndian8(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return __builtin_bswap64(w);
}

// After the swap the most significant byte lies first in memory, so n = 6 writes the top six bytes
// and drops the low two.
inline void PutBigEndian(uint64_t w, uint8_t* p, size_t n) {
  w = __builtin_bswap64(w);
  std::memcpy(p, &w, n);
}

__attribute__((target("bmi2"))) void CutTextKeysBmi2(const uint8_t* rows, size_t stride,
                                                       size_t textOffset, size_t count,
                                                       const TextCut& cut, uint64_t* keys) {
  const uint64_t first = cut.first, last = cut.last;
  const int lastBits = __builtin_popcountll(last);
  // With cut.bits = 20, up is 44: the picked bits fill bits 44 to 63, and bits 16 to 43 stay zero.
  const int up = 64 - cut.bits;
  for (size_t i = 0; i < count; ++i, rows += stride) {
    const uint8_t* text = rows + textOffset;
    // The second load starts at byte 6 so that it ends with the text's byte 13; the shift by 16
    // pushes out bytes 6 and 7, which the first load already covers.
    const uint64_t picked = _pext_u64(BigEndian8(text), first) << lastBits |
                            _pext_u64(BigEndian8(text + 6) << 16, last);
    keys[i] = picked << up | (static_cast<uint64_t>(rows[1]) << 8 | rows[0]);
  }
}

__attribute__((target("bmi2"))) void RowsOfCutKeysBmi2(const uint64_t* keys, size_t count,
                                                         const TextCut& cut, const uint8_t* same,
                                                         uint8_t* rows, size_t stride,
                                                         size_t textOffset) {
  const uint64_t first = cut.first, last = cut.last;
  const int lastBits = __builtin_popcountll(last);
  const int up = 64 - cut.bits;
  const uint64_t same0 = BigEndian8(same), same1 = BigEndian8(same + 6) << 16;
  for (size_t i = 0; i < count; ++i, rows += stride) {
    const uint64_t key = keys[i];
    const uint64_t picked = key >> up;
    rows[0] = static_cast<uint8_t>(key);
    rows[1] = static_cast<uint8_t>(key >> 8);
    // The deposit uses only as many low bits as its mask has set, so picked needs no masking.
    // `same` must be zero at the picked positions, since the OR cannot clear a bit.
    PutBigEndian(_pdep_u64(picked >> lastBits, first) | same0, rows + textOffset, 8);
    PutBigEndian(_pdep_u64(picked, last) | same1, rows + textOffset + 8, 6);
  }
}

// Some processors with BMI2 extract and deposit bits slowly (in microcode, a bit at a time):
// the callers' tables are quicker there.
bool QuickBitInstructions() {
  static const bool quick = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("bmi2") && !__builtin_cpu_is("znver1") &&
           !__builtin_cpu_is("znver2");
  }();
  return quick;
}

// At least 1 bit keeps the shift by 64 - bits below 64; at most 48 leaves the low 16 bits for the
// row's first two bytes.
bool QuickWay(const TextCut& cut, size_t textOffset) {
  return ActiveSimd() != Simd::kPlain && QuickBitInstructions() && cut.bits >= 1 &&
         cut.bits <= 48 && (cut.last & 0xFFFF) == 0 && textOffset >= 2;
}
#endif
}  // namespace

bool CutTextKeys(const uint8_t* rows, size_t stride, size_t textOffset, size_t count,
                 const TextCut& cut, uint64_t* keys) {
#ifdef QUILLON_SIMD
  if (!QuickWay(cut, textOffset)) return false;
  CutTextKeysBmi2(rows, stride, textOffset, count, cut, keys);
  return true;
#else
  (void)rows, (void)stride, (void)textOffset, (void)count, (void)cut, (void)keys;
  return false;
#endif
}

bool RowsOfCutKeys(const uint64_t* keys, size_t count, const TextCut& cut, const uint8_t* same,
                   uint8_t* rows, size_t stride, size_t textOffset) {
#ifdef QUILLON_SIMD
  if (!QuickWay(cut, textOffset)) return false;
  RowsOfCutKeysBmi2(keys, count, cut, same, rows, stride, textOffset);
  return true;
#else
  (void)keys, (void)count, (void)cut, (void)same, (void)rows, (void)stride, (void)textOffset;
  return false;
#endif
}
