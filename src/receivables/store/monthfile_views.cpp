/*
 * Cuts a month file's bytes into quoted values, nine to an entry.
 */
#include "receivables/store/monthfile_views.h"

#include "console/quoted_views.h"

size_t LedgerEntryViews(std::string_view bytes, std::vector<std::string_view>& values) {
  QuotedValueViews(bytes, values);
  // With 20 values, 2 entries and 18 values remain.
  const size_t entries = values.size() / kLedgerValues;
  values.resize(entries * kLedgerValues);
  return entries;
}
