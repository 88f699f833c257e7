// quillon_genbase: makes a base to measure the whole-file jobs on, or to try the program with
// a full file:
//   quillon_genbase DIR [--records N] [--stock N] [--batch-invoices N] [--batch-account ACCT]
// DIR is made when missing and must not hold a record.dta yet. The records default to 1 000,
// the stock items to as many as the records, the batch account (77777) to 1 000 open
// invoices, four to a record.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/genbase.h"

namespace {
int Usage() {
  std::fprintf(stderr,
               "usage: quillon_genbase DIR [--records N] [--stock N] [--batch-invoices N] "
               "[--batch-account ACCT]\n");
  return 2;
}

bool Count(const char* text, int low, int high, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  GenBaseOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--records" && more) {
      if (!Count(argv[++i], 1, 32767, options.records)) return Usage();
    } else if (a == "--stock" && more) {
      if (!Count(argv[++i], 0, 32767, options.stockItems)) return Usage();
    } else if (a == "--batch-invoices" && more) {
      if (!Count(argv[++i], 0, 4 * 32767, options.batchInvoices)) return Usage();
    } else if (a == "--batch-account" && more) {
      options.batchAccount = argv[++i];
    } else if (!a.empty() && a[0] != '-' && dir.empty()) {
      dir = a;
    } else {
      return Usage();
    }
  }
  if (dir.empty()) return Usage();
  GenBaseSummary s = MakeGeneratedBase(dir, options);
  if (!s.ok) {
    std::fprintf(stderr, "quillon_genbase: %s\n", s.error.c_str());
    return 1;
  }
  std::printf("Made a base in %s: %d records, %d invoices in %d group files (%d open), %d stock "
              "items; account %s: %d records, %d open invoices, balance %.2f; month file %s (%s): "
              "%d entries of %d\n",
              dir.c_str(), s.records, s.invoices, s.groupFiles, s.openInvoices, s.stockItems,
              options.batchAccount.c_str(), s.batchRecords, options.batchInvoices,
              s.batchBalance, s.monthFile.c_str(), s.month.c_str(), s.monthEntries,
              s.ledgerEntries);
  return 0;
}
