// The machine's devices: the speaker, the memory and the serial ports (the printer is in
// print/printjob.h).
#pragma once
#include <cstdio>
#include <string>

#include "console/memory.h"
#include "console/screen.h"

// Tone effects 1-10; each note keeps its length, so the effect lasts as long as its tune.
// The error and alarm effects (1 and 2) ring the terminal bell; the others are silent. With
// the sound off (QUILLON_SOUND=off) an effect and the refusal tune return at once: the timed
// pauses a screen shows on purpose are its own waits, not its tunes.
void PlayEffect(Console& c, int effect);
// The short refusal tune of the input fields (two sixteenth notes).
void PlayErrorTune(Console& c);
// The error sound of effect 1 as the bell alone, without the buzz's length: for a refusal that
// may come once a key, so that a long paste refused never stalls (silent with QUILLON_SOUND=off
// like the others).
void RingErrorBell(Console& c);
// False when QUILLON_SOUND is "off": the bell stays silent and the tunes take no time.
bool SoundWanted();
// Seconds an effect lasts (0 for a number outside 1-10).
double EffectSeconds(int effect);


// Serial ports COM1/COM2: device paths from QUILLON_COM1 / QUILLON_COM2
// (defaults /dev/ttyS0, /dev/ttyS1). A port is opened for output, 8 data bits, no parity.
std::string SerialDevice(int port);
// File descriptor, or -1 with errno set; anything but a character device is refused (ENODEV).
int OpenSerialPort(int port);
bool SerialWrite(int fd, const std::string& bytes);
void CloseSerialPort(int fd);
