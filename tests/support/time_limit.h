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

// How a child ended: its exit status, or the signal that killed it (SIGALRM: the time limit).
struct ChildEnd {
  bool forked = false;
  int status = -1;  // exit status when it exited
  int signal = 0;   // the signal that ended it, 0 when it exited
};

// Runs the body in a child process; its return value is the child's exit status, unless the
// body ends the process itself. memoryLimitMb > 0 also bounds the child's address space (not
// under the address sanitizer, which reserves far more than it uses).
inline ChildEnd RunInChild(int seconds, const std::function<int()>& body, long memoryLimitMb = 0) {
  ChildEnd end;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return end;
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
  end.forked = true;
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  else end.status = WEXITSTATUS(status);
  return end;
}

// The body (run as by RunInChild) finished in time and returned 0.
inline ::testing::AssertionResult FinishesWithin(int seconds, const std::function<int()>& body,
                                                 long memoryLimitMb = 0) {
  ChildEnd end = RunInChild(seconds, body, memoryLimitMb);
  if (!end.forked) return ::testing::AssertionFailure() << "fork: " << std::strerror(errno);
  if (end.signal == SIGALRM)
    return ::testing::AssertionFailure() << "did not finish within " << seconds << " s";
  if (end.signal != 0)
    return ::testing::AssertionFailure() << "killed by signal " << strsignal(end.signal);
  if (end.status != 0) return ::testing::AssertionFailure() << "ended with status " << end.status;
  return ::testing::AssertionSuccess();
}
