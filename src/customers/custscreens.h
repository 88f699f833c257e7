// State the customer screens keep between one screen and the next: the record screen's modes
// and flags, the look-up's search, and the requests they leave for the main menu.
#pragma once
#include <string>

struct CustomerScreens {
  // The record screen.
  int entryMode = 0;              // 0 new record, 1 edit the record in memory, 2 headings only
  int headingStyle = 0;           // -1 record screen (field-end markers), 2 invoice header, 0 none
  bool skipAccountCheck = false;  // set by the record display, cleared by the main menu

  // The look-up.
  std::string banner;             // the look-up banner text set by the main menu
  std::string searchText;         // the last text typed at the prompt
  int scanPosition = 0;           // index entry below which the next index search goes on
  int lastLookedUp = 0;           // record shown by the last look-up (0: none)
  bool fromIndexSearch = false;   // the record shown was found by an index search
  bool beyondTop = false;         // a typed record number lay above the top record number
  bool cloned = false;            // the next edit skips the security code
  bool directInvoice = false;     // an invoice summary was clicked (slot letter in searchText)
  std::string pendingAccount;     // duplicate account number handed over by the record screen;
                                  // emptied each time the main menu is shown

  // Requests left for the main menu.
  bool newInvoiceRequested = false;   // F3 (or "-") at " Select Option: "
  bool openInvoiceRequested = false;  // the look-up asked to read an invoice ("@", F10, a click)
  bool invoiceColumnRequested = false;  // open the main menu on its Invoice column
};
