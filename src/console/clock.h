// Date, time and the 18.2-per-second tick. The real clock reads the system and sleeps; the
// test clock is virtual: it stands still until a pause moves it, and its date is pinned.
//
// A clock is a plain record, not part of the screen's guarded state: any values of its fields
// make a working clock, so there is nothing to keep in step. The console holds one (the
// screens' waits and dates read it), and the commands that print documents without a screen,
// and every print job, take one of their own.
#pragma once
#include <cstdint>
#include <string>

struct Clock {
  bool virtualTime = false;
  double virtualSeconds = 0;        // seconds since the virtual clock's midnight
  int year = 2026, month = 12, day = 20;  // the virtual clock's date
};

double ClockSeconds(const Clock& clk);       // seconds on a monotonic scale
void ClockSleep(Clock& clk, double seconds);  // sleeps (virtual: moves on at once)
std::string DateText(const Clock& clk);       // mm-dd-yyyy
std::string ShortDateText(const Clock& clk);  // mm-dd-yy, what F2 types
std::string TimeText(const Clock& clk);       // hh:mm:ss, 24-hour
long ClockTicks(const Clock& clk);            // 18.2 a second since midnight
// Seconds until TimeText next changes (at most 1): how long a screen that shows the time
// may wait for input before it must draw it again.
double SecondsToNextSecond(const Clock& clk);

// The clock that spaces the frames sent to a terminal, in nanoseconds on a monotonic scale of
// its own: always the real time, also beside the test clock (frames are for the eyes). It is
// read at every poll of a long run, so it is the system's coarse clock, a read of memory the
// kernel keeps up to date, whenever that one ticks at least every 4 ms (a frame lasts 16.7);
// otherwise the fine clock.
int64_t FrameClockNs();
