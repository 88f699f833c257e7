// Prefetch: the processor starts bringing the cache line that holds p into its cache and goes
// on at once; a line that cannot be had is simply not brought. For walks in an order the
// processor cannot guess (a table visited in the order of an index).
#pragma once

void Prefetch(const void* p);
