// The rows of the ledger export: one for each whole entry of a month file, the month's label
// first, then the entry's nine values as CSV values (texts trimmed and quoted where needed,
// amounts as plain decimals with their cents).
#pragma once
#include <string_view>

#include "app/csvio_text.h"

// The rows of every whole entry of the month file's bytes, each after the label (a CSV value
// already). The usual value, a quoted text of plain bytes, is copied straight from the file's
// bytes into the CSV as it is checked; any other goes the way AddLedgerRowsOneByOne takes.
void AddLedgerRows(CsvOut& out, std::string_view label, std::string_view bytes, bool isoDates);
// The same rows made entry by entry: the entry's values taken out first, then written.
void AddLedgerRowsOneByOne(CsvOut& out, std::string_view label, std::string_view bytes,
                           bool isoDates);
