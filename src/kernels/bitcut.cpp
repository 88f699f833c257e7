#include "kernels/bitcut.h"

#include <cstring>

#include "kernels/simd.h"
#include "kernels/targets.h"

namespace {
#ifdef QUILLON_SIMD
// Bytes p..p+7 as a big-endian number.
__attribute__((target("bmi2"))) inline uint64_t BigEndian8(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return __builtin_bswap64(w);
}

__attribute__((target("bmi2"))) void CutTextKeysBmi2(const uint8_t* rows, size_t stride,
                                                       size_t textOffset, size_t count,
                                                       const TextCut& cut, uint64_t* keys) {
  const uint64_t first = cut.first, last = cut.last;
  const int lastBits = __builtin_popcountll(last);
  const int up = 64 - cut.bits;
  const uint8_t* text = rows + textOffset;
  for (size_t i = 0; i < count; ++i, text += stride) {
    const uint64_t picked = _pext_u64(BigEndian8(text), first) << lastBits |
                            _pext_u64(BigEndian8(text + 6) << 16, last);
    keys[i] = picked << up | (i + 1);
  }
}

// BMI2 processors that extract bits slowly (in microcode, by the bit): the callers' tables
// are quicker there.
bool QuickBitExtract() {
  static const bool quick = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("bmi2") && !__builtin_cpu_is("znver1") &&
           !__builtin_cpu_is("znver2");
  }();
  return quick;
}
#endif
}  // namespace

bool CutTextKeys(const uint8_t* rows, size_t stride, size_t textOffset, size_t count,
                 const TextCut& cut, uint64_t* keys) {
#ifdef QUILLON_SIMD
  if (ActiveSimd() == Simd::kPlain || !QuickBitExtract() || cut.bits > 48 || cut.bits < 1 ||
      (cut.last & 0xFFFF) != 0)
    return false;
  CutTextKeysBmi2(rows, stride, textOffset, count, cut, keys);
  return true;
#else
  (void)rows, (void)stride, (void)textOffset, (void)count, (void)cut, (void)keys;
  return false;
#endif
}
