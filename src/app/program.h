// Program-wide state: one plain struct per subsystem, gathered here. Only the app layer holds
// the program; the subsystems' screens get the parts they use. Tests build a fresh one in a
// temporary folder.
//
// Each subsystem keeps its members under its own heading below.
#pragma once
#include <string>

#include "console/nextstep.h"
#include "console/screen.h"
#include "app/menu.h"
#include "console/settings.h"
#include "customers/screens/custscreens.h"
#include "customers/screens/desk.h"
#include "customers/store/custdb.h"
#include "customers/store/search.h"
#include "invoicing/screens/desk.h"
#include "invoicing/store/invoice.h"
#include "stock/store/stockindex.h"

struct Program {
  Program() { settings.labels = BuiltInFieldLabels(); }
  Console con;
  Settings settings;
  std::string commandLine;  // the switches the program was started with ("/B")
  bool exitRequested = false;  // Exit confirmed: the main loop ends
  bool customerBaseLoaded = false;  // start-up has loaded the counters and the name index
  std::string startupFailure;       // why start-up could not go on ("" when it could)
  NextStep pendingStep;  // what the last screen handed over to, for the next pass of the menu

  // customers state
  CustomerDb db;  // the customer data base: current record, counters, index and tables
  CustomerScreens screens;  // record screen and look-up state kept between screens

  // invoicing state
  InvoiceState invoicing;  // the current invoice and its flags
  InvoiceScreens invoiceScreens;  // the invoice screens' modes and the slot chosen last

  // stock state
  StockState stock;  // the stock index, the item count and the current stock item

  // search state
  LastSearch search;  // choice, text and counts of the last search; its marks are db.matchFlags

  // main menu state
  MenuState menu;  // the main menu's column and row as last used: F1 shows that column's help

  // (The receivables and the pop-ups keep no program-wide state of their own.)
};

// What the customer screens work with, taken from the program.
inline CustomerDesk DeskOf(Program& prog) {
  return CustomerDesk{prog.con, prog.db, prog.screens, prog.settings};
}

// What the invoice screens work with, taken from the program.
inline InvoiceDesk InvoiceDeskOf(Program& prog) {
  return InvoiceDesk{prog.con,      prog.db,        prog.screens,   prog.settings,
                     prog.invoicing, prog.invoiceScreens, prog.stock, ""};
}
