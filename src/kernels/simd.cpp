/*
 * Finds the highest SIMD level the processor supports and holds the level in use, which starts
 * there. Both live in function-local statics, set on first use, so calls from other static
 * initializers work too. The level can be lowered and raised again, up to the processor's.
 */
#include "kernels/simd.h"

#include "kernels/targets.h"

namespace {
Simd AskProcessor() {
#ifdef QUILLON_SIMD
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("bmi"))
    return Simd::kPlain;
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt"))
    return Simd::kAvx512;
  return Simd::kAvx2;
#else
  return Simd::kPlain;
#endif
}

Simd& Active() {
  static Simd active = ProcessorSimd();
  return active;
}
}  // namespace

Simd ProcessorSimd() {
  static const Simd processor = AskProcessor();
  return processor;
}

Simd ActiveSimd() { return Active(); }

Simd UseSimd(Simd simd) {
  // Asking for kAvx512 on a processor that stops at AVX2 sets and returns kAvx2.
  Active() = simd < ProcessorSimd() ? simd : ProcessorSimd();
  return Active();
}

std::vector<Simd> SimdVariants() {
  std::vector<Simd> variants;
  // The comparison relies on the enumerators rising from plain to AVX-512.
  for (Simd s : {Simd::kPlain, Simd::kAvx2, Simd::kAvx512})
    if (s <= ProcessorSimd()) variants.push_back(s);
  return variants;
}

std::string SimdName(Simd simd) {
  switch (simd) {
    case Simd::kAvx2: return "AVX2";
    case Simd::kAvx512: return "AVX-512";
    default: return "plain";
  }
}
