// A pseudo-terminal standing in for a modem on a serial port: the program opens its slave
// through QUILLON_COM1 or QUILLON_COM2, the test reads what reached the master.
#pragma once
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <string>

#include "support/scoped_env.h"

class FakeModem {
 public:
  explicit FakeModem(int port)
      : path_(Open(master_, slave_)), env_(port == 2 ? "QUILLON_COM2" : "QUILLON_COM1", path_) {}
  ~FakeModem() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);  // held open here, so the program's close hangs nothing up
  }
  FakeModem(const FakeModem&) = delete;
  FakeModem& operator=(const FakeModem&) = delete;
  const std::string& path() const { return path_; }
  // Everything the program sent since the last call.
  std::string Received() const {
    std::string bytes;
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
      char buf[256];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      bytes.append(buf, static_cast<size_t>(n));
    }
    return bytes;
  }

 private:
  static std::string Open(int& m, int& s) {
    char name[256] = {};
    if (openpty(&m, &s, name, nullptr, nullptr) != 0) return "";
    // Raw, so that the bytes arrive as sent.
    termios tio{};
    if (tcgetattr(s, &tio) == 0) {
      cfmakeraw(&tio);
      tcsetattr(s, TCSANOW, &tio);
    }
    return name;
  }
  int master_ = -1, slave_ = -1;
  std::string path_;
  ScopedEnv env_;
};
