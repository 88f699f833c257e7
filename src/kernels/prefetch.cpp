#include "kernels/prefetch.h"

// Out of line: a prefetch the compiler inlines into a loop it may take for a step without
// effect and drop.
void Prefetch(const void* p) { __builtin_prefetch(p, 0, 3); }
