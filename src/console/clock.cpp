/*
 * Answers questions of date and time from either the system or the virtual values in the Clock
 * passed in. Only ClockSleep moves virtual time on, by the length of the pause, so a virtual run
 * gives the same times on each repeat. FrameClockNs takes no Clock and reads real time in both
 * cases.
 */
#include "console/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {
// The coarse clock where its ticks are close enough together for frames.
clockid_t FrameClockId() {
  timespec res{};
  // A tick of exactly 4 ms still passes; one of 10 ms does not and the fine clock is used.
  if (clock_getres(CLOCK_MONOTONIC_COARSE, &res) == 0 && res.tv_sec == 0 &&
      res.tv_nsec <= 4000000)
    return CLOCK_MONOTONIC_COARSE;
  return CLOCK_MONOTONIC;
}

std::tm LocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}
}  // namespace

double ClockSeconds(const Clock& clk) {
  if (clk.virtualTime) return clk.virtualSeconds;
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ClockSleep(Clock& clk, double seconds) {
  if (seconds <= 0) return;
  if (clk.virtualTime) {
    clk.virtualSeconds += seconds;
    return;
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string DateText(const Clock& clk) {
  int y = clk.year, m = clk.month, d = clk.day;
  if (!clk.virtualTime) {
    std::tm tm = LocalNow();
    y = tm.tm_year + 1900, m = tm.tm_mon + 1, d = tm.tm_mday;
  }
  char buf[16];
  // The remainders hold each part to its width, which ShortDateText relies on when it cuts by
  // position.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", m % 100, d % 100, y % 10000);
  return buf;
}

std::string ShortDateText(const Clock& clk) {
  std::string d = DateText(clk);
  // 12-20-2026 gives 12-20- and then 26.
  return d.substr(0, 6) + d.substr(8, 2);
}

std::string TimeText(const Clock& clk) {
  int h, m, s;
  if (clk.virtualTime) {
    // Wraps at midnight: 90061 seconds become 3661, shown as 01:01:01.
    long t = static_cast<long>(clk.virtualSeconds) % 86400;
    h = static_cast<int>(t / 3600), m = static_cast<int>(t / 60 % 60), s = static_cast<int>(t % 60);
  } else {
    std::tm tm = LocalNow();
    h = tm.tm_hour, m = tm.tm_min, s = tm.tm_sec;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  return buf;
}

long ClockTicks(const Clock& clk) {
  if (clk.virtualTime) return static_cast<long>(clk.virtualSeconds * 18.2);
  std::tm tm = LocalNow();
  return static_cast<long>((tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) * 18.2);
}

double SecondsToNextSecond(const Clock& clk) {
  // At 5.25 seconds this gives 0.75, and on a whole second 1, never 0.
  if (clk.virtualTime) return 1.0 - (clk.virtualSeconds - static_cast<long>(clk.virtualSeconds));
  using namespace std::chrono;
  auto now = system_clock::now().time_since_epoch();
  auto ms = duration_cast<milliseconds>(now).count() % 1000;
  return (1000 - ms) / 1000.0;
}

int64_t FrameClockNs() {
  // Chosen once and kept, so that all readings lie on one scale and can be subtracted.
  static const clockid_t id = FrameClockId();
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
