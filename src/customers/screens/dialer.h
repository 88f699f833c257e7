// The modem dialer: dials a number through a Hayes-command modem on a serial port and hangs the
// modem up once the user has picked up the handset.
#pragma once
#include <string>

#include "console/screen.h"

// How the modem dials: by tones ("atdt") or by the modem's own default ("atd").
enum class DialMode { kDefault, kTone };

// port 1 or 2. A port that cannot be opened is reported.
void Dial(Console& c, const std::string& number, int port, DialMode mode);
