// Which SIMD instruction sets the kernels use. Every kernel is a plain function and, where the
// processor has wider instructions, SIMD twins that give the very same results; the widest set
// the processor has is chosen once, at start, and every kernel call goes to its twin for it.
// A build with QUILLON_PLAIN has the plain functions alone.
#pragma once

#include <string>
#include <vector>

// Narrowest first: each set includes the ones before it.
enum class Simd {
  kPlain,   // one byte or number at a time, on any processor
  kAvx2,    // 32-byte vectors (AVX2 with BMI1)
  kAvx512,  // 64-byte vectors compared straight into mask registers (AVX-512 F/BW/DQ/VL, BMI2)
};

// The widest set this processor has and this build knows (kPlain in a plain build).
Simd ProcessorSimd();
// The set the kernels use now: ProcessorSimd() unless UseSimd asked for a narrower one.
Simd ActiveSimd();
// Makes the kernels use `simd`, or the widest set below it that the processor has, so that a
// test can run each twin on any machine that has it. Returns the set now in use.
Simd UseSimd(Simd simd);
// Every set this processor can run the kernels with, narrowest first (kPlain always).
std::vector<Simd> SimdVariants();
// "plain", "AVX2", "AVX-512": for test names and messages.
std::string SimdName(Simd simd);

// The kernels use `simd` while this lives, and the processor's widest set again afterwards.
struct ScopedSimd {
  explicit ScopedSimd(Simd simd) { UseSimd(simd); }
  ~ScopedSimd() { UseSimd(ProcessorSimd()); }
  ScopedSimd(const ScopedSimd&) = delete;
  ScopedSimd& operator=(const ScopedSimd&) = delete;
};
