// The modem dialer. Each command goes to the port as one write of exactly the bytes given: the
// channel adds no line end of its own. The dial and hang-up commands carry the CR a Hayes
// modem ends a command with, and "+++" must reach the modem alone, followed by a second of
// silence, or the modem would not take it as the escape to command mode.
#include "customers/screens/dialer.h"

#include <cerrno>
#include <cstring>

#include "console/devices.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/yesno.h"

namespace {
constexpr int kBoxWidth = 40;
constexpr double kDialSeconds = 7;   // time the modem has to dial before the user picks up
constexpr double kGuardSeconds = 1;  // silence after "+++" before "ATH"

void ShowBox(Console& c, const std::string& text) {
  Locate(c, 5, 10);
  MessageBox(c, text, kBoxWidth);
}

// A port that fails is said so, with the reason the system gives.
void PortNotice(Console& c, const std::string& what, int port, int err) {
  ShowBox(c, what + SerialDevice(port) + ": " + std::strerror(err));
  PressAnyKey(c);
  MessageBox(c, "", kBoxWidth);
}
}  // namespace

void Dial(Console& c, const std::string& number, int port, DialMode mode) {
  int fd = OpenSerialPort(port);
  if (fd < 0) {
    const int err = errno;
    PortNotice(c, "Cannot open the modem port ", port, err);
    return;
  }

  ShowBox(c, "DIALING " + number + "...Please wait...");
  if (!SerialWrite(fd, std::string(mode == DialMode::kTone ? "atdt" : "atd") + number + "\r")) {
    const int err = errno;
    CloseSerialPort(fd);
    MessageBox(c, "", kBoxWidth);
    PortNotice(c, "Cannot send to the modem port ", port, err);
    return;
  }
  Pause(c, kDialSeconds);
  MessageBox(c, "", kBoxWidth);

  ShowBox(c, "PICK UP PHONE HANDSET... Then Press 'H' to Hang up modem and Talk.");
  WaitKeyOrClick(c);  // any key or click: the user is on the line

  SerialWrite(fd, "+++");
  // The guard time is not cut short by a key: the modem needs it to leave data mode.
  Flush(c);
  ClockSleep(c.clock, kGuardSeconds);
  SerialWrite(fd, "ATH\r");

  CloseSerialPort(fd);
  MessageBox(c, "", kBoxWidth);
}
