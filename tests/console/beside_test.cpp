#include "console/beside.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {
// Both halves run, each once, and RunBeside returns only after both: work nested several
// levels deep (as a sort splits its halves again) finishes too, even when there are more
// pieces than workers.
TEST(RunBeside, EveryPieceRunsOnceAndIsDoneOnReturnAtAnyDepth) {
  std::vector<int> runs(64, 0);
  std::function<void(int, int)> split = [&](int lo, int hi) {
    if (hi - lo == 1) {
      ++runs[static_cast<size_t>(lo)];
      return;
    }
    int mid = (lo + hi) / 2;
    RunBeside([&] { split(lo, mid); }, [&] { split(mid, hi); });
  };
  for (int round = 0; round < 20; ++round) split(0, 64);
  for (int n : runs) EXPECT_EQ(n, 20);
}

// The work beside the caller runs with every signal blocked, so that a signal meant for the
// program (a window change, an interrupt) reaches the main thread.
TEST(RunBeside, WorkersBlockSignals) {
  std::atomic<int> blocked{-1};
  std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> elsewhere{false};
  // The piece beside may be taken back by the caller when no worker is free; it is asked a few
  // times so that a worker takes it.
  for (int tries = 0; tries < 50 && !elsewhere; ++tries) {
    RunBeside(
        [&] {
          if (std::this_thread::get_id() == caller) return;
          sigset_t now;
          pthread_sigmask(SIG_SETMASK, nullptr, &now);
          blocked = sigismember(&now, SIGWINCH) && sigismember(&now, SIGINT) ? 1 : 0;
          elsewhere = true;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
  }
  ASSERT_TRUE(elsewhere);
  EXPECT_EQ(blocked, 1);
}
}  // namespace
