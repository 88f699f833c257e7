#include "app/column_accts.h"

#include "app/notyet.h"
#include "receivables/screens/ledger.h"

void RunAcctsColumn(Program& prog, int row) {
  if (row == 2) {
    RunLedgerUtility(prog);
    return;
  }
  NotYetNotice(prog, kColAccts, row);
}

void RunPostPayment(Program& prog) { NotYetNotice(prog, kColInvoice, 5); }

void RunLedgerUtility(Program& prog) { RunLedger(prog.con, prog.settings, prog.db.matchFlags); }

void RunReportsColumn(Program& prog, int row) { NotYetNotice(prog, kColReports, row); }
