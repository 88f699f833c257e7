// For the kernels' own files only: the function attributes that compile a SIMD twin for its
// instruction set (the rest of the file stays plain, so the program runs on any x86-64), and
// QUILLON_SIMD where this build has twins at all.
#pragma once

#if !defined(QUILLON_PLAIN) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUILLON_SIMD 1
#include <immintrin.h>
#define QUILLON_TARGET_AVX2 __attribute__((target("avx2,bmi")))
#define QUILLON_INLINE_AVX2 __attribute__((target("avx2,bmi"), always_inline)) inline
#define QUILLON_TARGET_AVX512 \
  __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl,bmi,bmi2,popcnt")))
#endif
