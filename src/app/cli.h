// The command line: the GNU options (--help, --version, --data DIR), the program's own switch
// "/B", and the subcommands that move data in and out without the screens.
#pragma once
#include <string>
#include <vector>

struct CommandLine {
  bool help = false;
  bool version = false;
  std::string dataDir;               // --data DIR: the data folder instead of the current one
  std::string switches;              // the program's own switches ("/B"), as the screens read them
  std::string command;               // "export", "import", "demo", "invoice", "statement",
                                     // "ageing", or "" for the screens
  std::vector<std::string> args;     // what follows the subcommand
  std::string error;                 // a usage error (exit status 2)
};

// False with cl.error set when the words are not understood.
bool ParseCommandLine(const std::vector<std::string>& words, CommandLine& cl);
// The --help text.
std::string UsageText();
extern const char* const kVersionText;  // "Quillon 5.7"

// Handles everything the command line asks for that is not the screens: --help, --version, a
// usage error, --data, and the subcommands. True when the program is to end with *status;
// false when the screens are to run (with the switches in *switches, in the data folder).
bool HandleCommandLine(int argc, char** argv, std::string* switches, int* status);
