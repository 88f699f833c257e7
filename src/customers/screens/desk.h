// What the customer screens work with: the console, the customer data base, the state the
// screens keep between one screen and the next, and the settings in force. The app layer hands
// it over from its program state.
#pragma once
#include "console/screen.h"
#include "console/settings.h"
#include "customers/store/custdb.h"
#include "customers/screens/custscreens.h"

struct CustomerDesk {
  Console& con;
  CustomerDb& db;
  CustomerScreens& screens;
  Settings& settings;
};
