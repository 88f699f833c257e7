// The processor's wide vector steps (32 bytes at a time), for the few loops that look at every
// byte of every record, and the sort's widest steps (64 bytes at a time). Code that uses them
// is compiled for them alone (QUILLON_WIDE) and is run only where HasWideSteps() says the
// processor has them; elsewhere the plain code runs.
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

// The widest steps (64 bytes at a time, compares straight into mask registers), with the bit
// steps that go with them. Compiled for them alone (QUILLON_WIDEST) and run only where
// HasWidestSteps() says so.
#define QUILLON_WIDEST \
  __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl,bmi,bmi2,popcnt")))

inline bool HasWidestSteps() {
  static const bool widest =
      HasWideSteps() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
      __builtin_cpu_supports("popcnt");
  return widest;
}
#else
inline bool HasWideSteps() { return false; }
inline bool HasWidestSteps() { return false; }
#endif
