/*
 * Sends a chosen row of the Accts or Reports column to the screen that does the work, handing it
 * what it needs out of Program. A row without a screen ends in NotYetNotice. Posting and the
 * ledger are functions of their own because other columns start them too.
 */
#include "app/column_accts.h"

#include "app/notyet.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "receivables/screens/ledger.h"
#include "receivables/screens/posting.h"
#include "receivables/screens/statements.h"

void RunAcctsColumn(Program& prog, int row) {
  switch (row) {
    case 1:
      RunPostPayment(prog);
      return;
    case 2:
      RunLedgerUtility(prog);
      return;
    case 3:
      CreditByAccount(InvoiceDeskOf(prog));
      return;
    default:
      NotYetNotice(prog, kColAccts, row);
  }
}

void RunPostPayment(Program& prog) { PostPayment(InvoiceDeskOf(prog)); }

void RunLedgerUtility(Program& prog) { RunLedger(prog.con, prog.settings, prog.db.matchFlags); }

void RunReportsColumn(Program& prog, int row) {
  Console& c = prog.con;
  switch (row) {
    case 1:
      // Only this report puts up a wait notice first; rows 2 and 3 go straight to their screens.
      SetColour(c, kWhite, kBlack);
      ClearScreen(c);
      PrintLine(c, "        Compiling customer statements...Sorting... Please wait...");
      ShowStatementsReport(c, prog.settings, prog.db.index, prog.db.top);
      break;
    case 2:
      PrintBatchStatements(c, prog.settings, prog.db.index, prog.db.top);
      break;
    case 3:
      PrintIndividualStatement(c, prog.settings, prog.db.index, prog.db.top);
      break;
    default:
      NotYetNotice(prog, kColReports, row);
  }
}
