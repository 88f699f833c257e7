// What the invoice screens work with: the console, the customer data base and the customer
// screens' state, the settings, the current invoice with its flags, the invoice screens' own
// state and the stock index. The app layer hands it over from its program state.
#pragma once
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "console/settings.h"
#include "customers/store/custdb.h"
#include "customers/screens/custscreens.h"
#include "customers/screens/desk.h"
#include "invoicing/store/invoice.h"
#include "stock/store/stockindex.h"

// State the invoice screens keep between one screen and the next.
// The invoice entry screen's modes: a new invoice (its fields blanked first), or the fields
// hold the invoice's data.
enum class InvoiceEntryMode { kNewInvoice, kFieldsHeld };

struct InvoiceScreens {
  InvoiceEntryMode entryMode = InvoiceEntryMode::kNewInvoice;
  bool skipCodeItems = false;    // a read invoice's header edit is stored without code items
  int32_t previousNumber = 0;    // the invoice number when the slot choice screen last opened
  int lastSlot = 0;              // the slot asked for last (1-4)
  bool addToExisting = false;    // code items are appended to the invoice's own
};

struct InvoiceDesk {
  Console& con;
  CustomerDb& db;
  CustomerScreens& screens;
  Settings& settings;
  InvoiceState& invoicing;
  InvoiceScreens& invoiceScreens;
  StockState& stock;
  std::string stockFolder;  // the folder holding STOCK.DAT ("" the current one)
};

inline CustomerDesk CustomerDeskOf(const InvoiceDesk& d) {
  return CustomerDesk{d.con, d.db, d.screens, d.settings};
}

// Where the app layer goes once an invoice screen has returned.
enum class InvoiceNext {
  kMenu,                // back to the main menu
  kOfferPrintAndPost,   // a new or edited invoice was stored: offer to print it, then to post
  kPrintCurrent,        // "Print Current Invoice"
  kPostPayment,         // "Post Payment or Debit"
  kShippingLabels,      // "Print Shipping Label(s)"
};
