// Asking for memory before it is needed: the processor starts bringing the memory line that
// holds p into its cache and goes on at once; a line that cannot be had is simply not brought.
#pragma once

inline void AskForMemory(const void* p) {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
  // Written out: the compiler drops a prefetch it has inlined into a loop, taking it for a
  // step without effect.
  __asm__ volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p);
#endif
}
