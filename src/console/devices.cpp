#include "console/devices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "console/terminal.h"

namespace {
struct Note {
  int hz, ticks;
};

// An unknown number gives an empty list, so EffectSeconds returns 0 for it.
std::vector<Note> EffectNotes(int effect) {
  std::vector<Note> notes;
  switch (effect) {
    case 1: notes = {{100, 5}}; break;
    case 2: notes = {{200, 5}}; break;
    case 3: notes = {{400, 5}}; break;
    case 4: notes = {{800, 5}}; break;
    case 5: notes = {{1600, 5}}; break;
    case 6: notes = {{659, 1}, {523, 1}, {659, 1}, {523, 1}}; break;
    case 7:
      for (int f = 300; f <= 750; f += 50) notes.push_back({f, 1});
      break;
    case 8:
      for (int f = 1000; f <= 1700; f += 100) notes.push_back({f, 1});
      break;
    case 9: notes = {{200, 1}, {400, 1}, {800, 1}, {1600, 1}, {3200, 1}, {6400, 1}}; break;
    case 10: notes = {{220, 1}, {330, 1}, {440, 1}, {660, 1}, {880, 1}, {1319, 1}, {1760, 1}}; break;
    default: break;
  }
  return notes;
}

void Ring(Console& c) {
  if (!TerminalOf(c)) return;
  TerminalOf(c)->BellRung();
  if (SoundOn(c)) TerminalOf(c)->Beep();
}
}  // namespace

// Only the exact text "off" silences; unset, empty or "OFF" leaves sound on.
bool SoundWanted() {
  const char* v = std::getenv("QUILLON_SOUND");
  return !(v && std::string(v) == "off");
}

double EffectSeconds(int effect) {
  int ticks = 0;
  for (const Note& n : EffectNotes(effect)) ticks += n.ticks;
  return ticks / 18.2;
}

void PlayEffect(Console& c, int effect) {
  if (effect < 1 || effect > 10) return;
  if (TerminalOf(c)) TerminalOf(c)->EffectPlayed(effect);
  Flush(c);
  // With the sound off there is no tune to wait for; the bell's count still goes up.
  if (!SoundOn(c)) {
    if (effect <= 2) Ring(c);
    return;
  }
  // The tune starts on the next clock tick.
  double now = ClockSeconds(c.clock);
  double toTick = (std::floor(now * 18.2) + 1) / 18.2 - now;
  ClockSleep(c.clock, toTick);
  if (effect <= 2) Ring(c);
  ClockSleep(c.clock, EffectSeconds(effect));
}

void PlayErrorTune(Console& c) {
  if (TerminalOf(c)) TerminalOf(c)->EffectPlayed(-1);
  Flush(c);
  Ring(c);
  if (!SoundOn(c)) return;
  ClockSleep(c.clock, 0.25);  // two sixteenth notes at the default tempo
}

void RingErrorBell(Console& c) {
  if (TerminalOf(c)) TerminalOf(c)->EffectPlayed(1);
  Flush(c);
  Ring(c);
}

long long AvailableMemoryBytes() {
  std::ifstream in("/proc/meminfo");
  std::string key, unit;
  long long kb = 0;
  while (in >> key >> kb >> unit)
    if (key == "MemAvailable:") return kb * 1024;
  // Reached when /proc/meminfo gives no MemAvailable; 0 means unknown.
  long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<long long>(pages) * size : 0;
}

std::string SerialDevice(int port) {
  const char* name = port == 2 ? "QUILLON_COM2" : "QUILLON_COM1";
  const char* p = std::getenv(name);
  if (p && *p) return p;
  return port == 2 ? "/dev/ttyS1" : "/dev/ttyS0";
}

int OpenSerialPort(int port) {
  int fd = ::open(SerialDevice(port).c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  // A port is a character device (a serial line or a pseudo-terminal): a setting that names a
  // data file, a FIFO or a folder must never have the dial string written into it.
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
    ::close(fd);
    // Set after close, which could overwrite errno.
    errno = ENODEV;
    return -1;
  }
  termios tio{};
  if (tcgetattr(fd, &tio) == 0) {
    // Speed and stop bits stay as the system has them; 8 data bits, no parity, raw output.
    tio.c_cflag &= ~(PARENB | CSIZE);
    // CLOCAL ignores the modem's carrier line, so writes need no carrier once blocking mode
    // returns below.
    tio.c_cflag |= CS8 | CLOCAL;
    tio.c_oflag &= ~OPOST;
    tcsetattr(fd, TCSANOW, &tio);
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// A write may take only part of the bytes, so the loop resumes at done. On false, some may already
// have gone out.
bool SerialWrite(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void CloseSerialPort(int fd) {
  if (fd >= 0) ::close(fd);
}
