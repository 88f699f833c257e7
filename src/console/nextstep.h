// Where a screen that hands over to another wants the program to go next. The screen returns
// it; the app layer, which sees every subsystem, carries it out. Screens of any subsystem may
// return one, so it lives at the bottom.
#pragma once
#include <string>

struct NextStep {
  enum Kind {
    kNone,             // back to the main menu
    kOpenInvoiceSlot,  // read the invoice of slot 1-4 (A-D) of the current customer at once
    kNewInvoice,       // write a new invoice for the current customer
    kInvoiceColumn,    // open the main menu on its Invoice column
    kLookUpAccount,    // show the look-up display of the customer with this account number
  };
  Kind kind = kNone;
  int slot = 0;         // kOpenInvoiceSlot: 1-4
  std::string account;  // kLookUpAccount: the account number as typed (trimmed)

  static NextStep None() { return {}; }
  static NextStep OpenInvoiceSlot(int slot) { return {kOpenInvoiceSlot, slot, {}}; }
  static NextStep NewInvoice() { return {kNewInvoice, 0, {}}; }
  static NextStep InvoiceColumn() { return {kInvoiceColumn, 0, {}}; }
  static NextStep LookUpAccount(const std::string& account) { return {kLookUpAccount, 0, account}; }
};
