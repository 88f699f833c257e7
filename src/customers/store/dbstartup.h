// The customer base at start-up: the counters checked against the data files, and the invoice
// files they are recovered from. The notices are the screens' (customers/screens/dbscreens.h).
#pragma once
#include <cstdint>

#include "console/datafolder.h"
#include "customers/store/custdb.h"

// The highest invoice number held in the invoice group files (0 when there is none); the
// second form takes the invoice folder as listed a moment before.
int32_t HighestStoredInvoice();
int32_t HighestStoredInvoice(const FolderListing& invoiceFolder);
// The highest invoice number held in the group file of the counter and in the groups after
// it, taken in turn up to the first group file that is not there (the counter when they hold
// none above it). Invoices are numbered on from the counter and filed ten to a group, so the
// invoices an end left above a counter it did not save lie in those groups.
int32_t HighestInvoiceFromCounter(int32_t counter);

// Where the check of the counters looks for the highest stored invoice.
enum class InvoiceLook {
  kWholeFolder,   // every group file of the invoice folder
  kFromCounter,   // the groups from the counter's on (HighestInvoiceFromCounter); the whole
                  // folder still when toprec.dta is missing and the counter comes from the files
};

// What the check of the counters found and did.
struct CounterCheck {
  bool recovered = false;  // the counters were put right from the files (then saved)
  StoreResult saved;       // the save of toprec.dta after a recovery
};
// Reads toprec.dta. When it is missing but record.dta holds records, the top record number
// comes from record.dta's length and the last invoice number from the invoice files; when
// toprec.dta lags behind the files (records in use above top, invoices above the counter,
// top beyond the end of record.dta) the counters are put right. Either way toprec.dta is saved.
// invoiceFolder: the invoice folder as listed a moment before (read here when not given and
// the whole folder is looked at).
[[nodiscard]] CounterCheck CheckCounters(CustomerDb& db, const FolderListing* invoiceFolder = nullptr,
                                         InvoiceLook look = InvoiceLook::kWholeFolder);
