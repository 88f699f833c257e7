// Prefetch: the processor starts bringing the cache line that holds p into its cache and goes
// on at once; a line that cannot be had is simply not brought. For walks in an order the
// processor cannot guess (a table visited in the order of an index). Inline, as one
// instruction where it is called: the walks call it a dozen times a record.
#pragma once

inline void Prefetch(const void* p) { __builtin_prefetch(p, 0, 3); }
