// Runs a piece of a test in a child process that is killed when it has not finished within a
// time limit, so that a call that would wait for ever (a FIFO opened for reading, a read of
// /dev/zero) fails the test instead of hanging the suite. The limit is a safety net far above
// the time the work takes, not a measure of speed.
#pragma once
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>

// The body's return value is the child's exit status: 0 for success, anything else names
// what went wrong. memoryLimitMb > 0 also bounds the child's address space (not under the
// address sanitizer, which reserves far more than it uses).
inline ::testing::AssertionResult FinishesWithin(int seconds, const std::function<int()>& body,
                                                 long memoryLimitMb = 0) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return ::testing::AssertionFailure() << "fork: " << std::strerror(errno);
  if (pid == 0) {
    alarm(static_cast<unsigned>(seconds));
#if !defined(__SANITIZE_ADDRESS__)
    if (memoryLimitMb > 0) {
      rlimit lim{};
      lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(memoryLimitMb) << 20;
      setrlimit(RLIMIT_AS, &lim);
    }
#endif
    int rc = 99;
    try {
      rc = body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "exception: %s\n", e.what());
      rc = 98;
    }
    std::fflush(nullptr);
    _exit(rc);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    return ::testing::AssertionFailure()
           << (WTERMSIG(status) == SIGALRM ? "did not finish within " + std::to_string(seconds) +
                                                 " s"
                                           : std::string("killed by signal ") +
                                                 strsignal(WTERMSIG(status)));
  }
  if (WEXITSTATUS(status) != 0)
    return ::testing::AssertionFailure() << "ended with status " << WEXITSTATUS(status);
  return ::testing::AssertionSuccess();
}
