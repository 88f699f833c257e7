// The invoice figures of one customer, worked out from the four invoice summaries the record
// holds (fields 21-40), as the search report and the sorted report list and total them.
#pragma once
#include "customers/store/record.h"

struct InvoiceFigures {
  double invoices = 0;   // the four invoice totals
  double collected = 0;  // invoices less balance due
  double balance = 0;    // the four balances due
  double salesTax = 0;   // the sales-tax share of what was collected
};

// The search report: every amount rounded to cents first; each slot's tax ratio (its sales
// tax over its total) rounded to 7 places, each slot's tax share to cents.
InvoiceFigures SearchReportFigures(const CustomerRecord& rec);
// The sorted report: the amounts as they read, the tax ratio held in single precision, and
// nothing rounded.
InvoiceFigures SortedReportFigures(const CustomerRecord& rec);

// An invoice total of 0 has no sales tax to share out: its ratio is 0, so that a payment on
// it is never counted wholly as sales tax.
double TaxRatio(double salesTax, double total);

struct ReportTotals {
  double invoices = 0, earnings = 0, balance = 0, salesTax = 0;
  int records = 0;
};
void AddFigures(ReportTotals& totals, const InvoiceFigures& f);
