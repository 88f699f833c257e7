// The processor's wide vector steps (32 bytes at a time), for the few loops that look at every
// byte of every record. Code that uses them is compiled for them alone (QUILLON_WIDE) and is
// run only where HasWideSteps() says the processor has them; elsewhere the plain code runs.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUILLON_HAS_WIDE_STEPS 1
#define QUILLON_WIDE __attribute__((target("avx2")))
#define QUILLON_WIDE_INLINE __attribute__((target("avx2"), always_inline)) inline

// Asked of the processor once.
inline bool HasWideSteps() {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide;
}
#else
inline bool HasWideSteps() { return false; }
#endif
