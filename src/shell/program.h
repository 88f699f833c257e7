// Program-wide state: one plain struct per subsystem, gathered here. Screens take the program
// by reference; tests build a fresh one in a temporary folder.
#pragma once
#include <string>

#include "console/screen.h"
#include "customers/custdb.h"
#include "customers/custscreens.h"
#include "invoicing/store/invoice.h"
#include "shell/settings.h"

struct Program {
  Program() { settings.labels = BuiltInFieldLabels(); }
  Console con;
  Settings settings;
  CustomerDb db;  // the customer data base: current record, counters, index and tables
  CustomerScreens screens;  // record screen and look-up state kept between screens
  // invoicing state
  InvoiceState invoicing;  // the current invoice and its flags
  std::string commandLine;  // the switches the program was started with ("/B")
  bool exitRequested = false;  // Exit confirmed: the main loop ends
};
