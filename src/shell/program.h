// Program-wide state: one plain struct per subsystem, gathered here. Screens take the program
// by reference; tests build a fresh one in a temporary folder.
#pragma once
#include <string>

#include "console/screen.h"
#include "shell/settings.h"

struct Program {
  Program() { settings.labels = BuiltInFieldLabels(); }
  Console con;
  Settings settings;
  std::string commandLine;
  int recordCapacity = 0;
  bool exitRequested = false;  // the switches the program was started with ("/B")
};
