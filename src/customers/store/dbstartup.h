// The customer base at start-up: the counters checked against the data files, and the invoice
// files they are recovered from. The notices are the screens' (customers/screens/dbscreens.h).
#pragma once
#include <cstdint>

#include "customers/store/custdb.h"

// The highest invoice number held in the invoice group files (0 when there is none).
int32_t HighestStoredInvoice();

// What the check of the counters found and did.
struct CounterCheck {
  bool recovered = false;  // the counters were put right from the files (then saved)
  StoreResult saved;       // the save of toprec.dta after a recovery
};
// Reads toprec.dta. When it is missing but record.dta holds records, the top record number
// comes from record.dta's length and the last invoice number from the invoice files; when
// toprec.dta lags behind the files (records in use above top, invoices above the counter,
// top beyond the end of record.dta) the counters are put right. Either way toprec.dta is saved.
[[nodiscard]] CounterCheck CheckCounters(CustomerDb& db);
