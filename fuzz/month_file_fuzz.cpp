// Month files (mmyy.dat), the ledger entries of payments and debits: any bytes read as whole
// entries only, and every entry read is written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/format.h"
#include "receivables/store/monthfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  auto entries = ParseLedgerEntries(bytes);
  if (entries.size() * 9 > bytes.size() + 1) std::abort();  // more values than bytes can hold
  std::string again;
  for (const LedgerEntry& e : entries) {
    again += LedgerEntryText(e);
    // What a listing does with each entry.
    (void)RoundToPlaces(NumberValue(e.amount), 2);
    (void)RoundToPlaces(NumberValue(e.nonTaxable), 2);
    (void)RoundToInteger(NumberValue(e.record));
    (void)MonthFileName(e.date);
  }
  auto back = ParseLedgerEntries(again);
  if (back.size() != entries.size()) std::abort();
  for (size_t i = 0; i < back.size(); ++i) {
    if (LedgerEntryText(back[i]) != LedgerEntryText(entries[i])) std::abort();
  }
  return 0;
}
