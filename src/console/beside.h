// Work done beside the main thread, for the few jobs of the program that are large and fall
// into independent parts, such as the sort of a full table. The work runs on a small set of
// worker threads, started when first needed and kept for the next job (a thread costs more to
// start than half of a large sort takes). The workers have every signal blocked, so signals
// keep reaching the main thread only.
#pragma once
#include <functional>

// Runs first beside the calling thread and second on it, and returns when both are done. When
// no worker has taken first up by the time second is done (all are busy, or none could be
// started), first is done on the calling thread too. Neither may throw.
void RunBeside(const std::function<void()>& first, const std::function<void()>& second);
