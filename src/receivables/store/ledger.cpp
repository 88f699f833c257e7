/*
 * Turns the texts of a ledger entry into figures that a listing can filter and add up.
 * MakeLedgerItem prepares the entry, IsListed tests the result against both filters, and
 * LedgerTotals::Add sums the amounts already rounded to cents.
 */
#include "receivables/store/ledger.h"

#include "console/format.h"

LedgerItem MakeLedgerItem(const LedgerEntry& e) {
  LedgerItem it;
  it.entry = e;
  it.account = TrimRight(UpperCase(e.account));
  it.record = RoundToInteger(NumberValue(e.record));
  it.amount = RoundToPlaces(NumberValue(e.amount), 2);
  it.nonTaxable = RoundToPlaces(NumberValue(e.nonTaxable), 2);
  it.taxable = RoundToPlaces(NumberValue(e.taxable), 2);
  it.tax = RoundToPlaces(NumberValue(e.tax), 2);
  return it;
}

bool IsListed(const LedgerItem& item, const LedgerFilter& filter) {
  if (filter.lastSearch) {
    // Without marks a last-search listing shows nothing, rather than everything.
    const std::vector<int16_t>* m = filter.marks;
    if (!m || item.record < 1 || item.record >= static_cast<long>(m->size())) return false;
    if ((*m)[static_cast<size_t>(item.record)] == 0) return false;
  }
  // The comparison is exact, so accountText must have been through LedgerAccountText first.
  return item.account.find(filter.accountText) != std::string::npos;
}

void LedgerTotals::Add(const LedgerItem& item) {
  nonTaxable += item.nonTaxable;
  taxable += item.taxable;
  tax += item.tax;
  payments += item.amount;
}

std::string LedgerAccountText(const std::string& typed) { return TrimRight(UpperCase(typed)); }
