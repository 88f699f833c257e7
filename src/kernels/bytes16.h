// Sixteen bytes taken together, as the compiler's own vectors (GCC and Clang make of them what
// the processor has: one SSE register here, pairs of words elsewhere), for loops inlined where
// a row is written that test each byte of a short value at once. A comparison of two gives a
// mask: all ones in each byte where it holds. A plain build has kBytes16 false, and its callers
// take their byte-at-a-time way instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef QUILLON_PLAIN
inline constexpr bool kBytes16 = false;
#else
inline constexpr bool kBytes16 = true;
#endif

typedef signed char Bytes16 __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Bytes16 Load16(const char* p) {
  Bytes16 x;
  std::memcpy(&x, p, 16);
  return x;
}

// Where the first marked byte (all ones) of a mask is: 16 when none is.
[[gnu::always_inline]] inline size_t FirstMarked(const Bytes16& m) {
  uint64_t low, high;
  std::memcpy(&low, &m, 8);
  std::memcpy(&high, reinterpret_cast<const char*>(&m) + 8, 8);
  if (low) return static_cast<size_t>(__builtin_ctzll(low)) / 8;
  return high ? 8 + static_cast<size_t>(__builtin_ctzll(high)) / 8 : 16;
}

[[gnu::always_inline]] inline bool NoneMarked(const Bytes16& m) {
  uint64_t low, high;
  std::memcpy(&low, &m, 8);
  std::memcpy(&high, reinterpret_cast<const char*>(&m) + 8, 8);
  return (low | high) == 0;
}

// Each byte's own place, 0 to 15: compared with a place, the bytes before or at it.
inline constexpr Bytes16 kBytePlaces = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
