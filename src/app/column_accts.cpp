#include "app/column_accts.h"

#include "app/notyet.h"

void RunAcctsColumn(Program& prog, int row) {
  if (row == 2) {
    RunLedgerUtility(prog);
    return;
  }
  NotYetNotice(prog, kColAccts, row);
}

void RunPostPayment(Program& prog) { NotYetNotice(prog, kColInvoice, 5); }

void RunLedgerUtility(Program& prog) { NotYetNotice(prog, kColUtils, 7); }

void RunReportsColumn(Program& prog, int row) { NotYetNotice(prog, kColReports, row); }
