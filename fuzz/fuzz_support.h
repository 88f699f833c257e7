// What every fuzz target shares: a private data folder made current for the whole run, the
// input written into it as a data file, and a console on the scripted terminal and the test
// clock, so that notices pass at once and a screen waiting for keys ends the run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/scripted_terminal.h"
#include "console/screen.h"
#include "customers/store/custdb.h"

// Makes a fresh data folder the current directory (once per process) and empties it.
void FreshDataFolder();
// Writes bytes as the file name in the current directory.
void PutFile(const std::string& name, const std::string& bytes);
std::string AsBytes(const uint8_t* data, size_t size);

// Puts the console on the scripted terminal and the test clock: a few key reads are answered
// with the keys (Esc by default), the next one ends the screen by throwing ScriptEnded.
void UseScript(Console& con, ScriptedTerminal& term,
               const std::string& keys = std::string(8, '\x1b'));

// A data base as a fresh program has it, with tables of the capacity (a whole new CustomerDb
// would fill tables of 32 767 entries on every input).
CustomerDb& FreshDb(int capacity, int which = 0);

// Stops the fuzzer with a finding when a property the readers promise does not hold.
void Require(bool holds, const char* what);
