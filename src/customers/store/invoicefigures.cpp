/*
 * Works out what one customer was billed, has paid and still owes, and the sales tax in the paid
 * part, from the four invoice slots of the record. The two report functions walk the same slots
 * but round differently, so their figures for one record can differ slightly. AddFigures then sums
 * such results as they come, without rounding.
 */
#include "customers/store/invoicefigures.h"

#include "console/format.h"

namespace {
constexpr int kSlots = 4;

// Field 20 + i of the record (i = 1..16: number, date, total, balance of slots A-D).
double SlotValue(const CustomerRecord& rec, int i) { return NumberValue(Field(rec, 20 + i)); }
// Slot s has its total at 4s - 1 and its balance at 4s: slot 2 reads i = 7 and 8, fields 27 and
// 28.
double SlotTotal(const CustomerRecord& rec, int s) { return SlotValue(rec, 4 * s - 1); }
double SlotBalance(const CustomerRecord& rec, int s) { return SlotValue(rec, 4 * s); }
double SlotTax(const CustomerRecord& rec, int s) { return NumberValue(Field(rec, 36 + s)); }
}  // namespace

double TaxRatio(double salesTax, double total) { return total == 0 ? 0 : salesTax / total; }

InvoiceFigures SearchReportFigures(const CustomerRecord& rec) {
  InvoiceFigures f;
  for (int s = 1; s <= kSlots; ++s) {
    double total = RoundToPlaces(SlotTotal(rec, s), 2);
    double balance = RoundToPlaces(SlotBalance(rec, s), 2);
    f.invoices += total;
    f.balance += balance;
    // With total 107.00, tax 7.00 and balance 57.00 the ratio is 0.0654206; times the 50.00 paid
    // that gives 3.27.
    double ratio = total == 0 ? 0 : RoundToPlaces(TaxRatio(SlotTax(rec, s), total), 7);
    f.salesTax += RoundToPlaces(ratio * (total - balance), 2);
  }
  f.collected = f.invoices - f.balance;
  return f;
}

InvoiceFigures SortedReportFigures(const CustomerRecord& rec) {
  InvoiceFigures f;
  for (int s = 1; s <= kSlots; ++s) {
    double total = SlotTotal(rec, s);
    double balance = SlotBalance(rec, s);
    f.invoices += total;
    f.balance += balance;
    // Only the ratio is narrowed; the product and the sum stay in double.
    float ratio = static_cast<float>(TaxRatio(SlotTax(rec, s), total));
    f.salesTax += ratio * (total - balance);
  }
  f.collected = f.invoices - f.balance;
  return f;
}

void AddFigures(ReportTotals& totals, const InvoiceFigures& f) {
  totals.invoices += f.invoices;
  totals.earnings += f.collected;
  totals.balance += f.balance;
  totals.salesTax += f.salesTax;
  ++totals.records;
}
