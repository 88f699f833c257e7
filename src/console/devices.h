// The machine's devices: the speaker, the printer ("lpt1:") and the serial ports.
#pragma once
#include <cstdio>
#include <string>

#include "console/screen.h"

// Tone effects 1-10; each note keeps its length, so the effect lasts as long as its tune.
// The error and alarm effects (1 and 2) ring the terminal bell; the others are silent.
void PlayEffect(Console& c, int effect);
// The short refusal tune of the input fields (two sixteenth notes).
void PlayErrorTune(Console& c);
// False when QUILLON_SOUND is "off": the bell stays silent, the tunes keep their length.
bool SoundWanted();
// Seconds an effect lasts (0 for a number outside 1-10).
double EffectSeconds(int effect);

// The printer: bytes go to QUILLON_PRINTER, a file path (appended to; default lpt1.prn in the
// current directory) or "|command" (piped to it).
std::string PrinterDestination();
// True when the destination can take output now.
bool ProbePrinter(int printer = 1);
// One piece of printed output (a report, an invoice, a tape line): opened, sent, closed, so
// that a print command receives each job whole.
struct PrinterJob {
  std::FILE* f = nullptr;
  bool pipe = false;
  bool failed = false;
};
bool PrinterOpen(PrinterJob& job);
void PrinterSend(PrinterJob& job, const std::string& bytes);
void PrinterLine(PrinterJob& job, const std::string& text);  // the text and CR LF
bool PrinterClose(PrinterJob& job);  // false when any of the job was not taken
// The page-length command (ESC "C" n), unless the laser-printer flag is on.
void SendPageLength(PrinterJob& job, int lines, int laserFlag);

// Free memory: the memory the system reports available (MemAvailable), in bytes.
long long AvailableMemoryBytes();

// Serial ports COM1/COM2: device paths from QUILLON_COM1 / QUILLON_COM2
// (defaults /dev/ttyS0, /dev/ttyS1). A port is opened for output, 8 data bits, no parity.
std::string SerialDevice(int port);
int OpenSerialPort(int port);  // file descriptor, or -1
bool SerialWrite(int fd, const std::string& bytes);
void CloseSerialPort(int fd);
