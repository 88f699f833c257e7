// The Accts and Reports columns of the main menu, the posting of a payment or debit (also
// Invoice row 5) and the monthly ledger utility (Accts row 2 and Utils row 7).
#pragma once
#include "app/program.h"

void RunAcctsColumn(Program& prog, int row);
void RunPostPayment(Program& prog);
void RunLedgerUtility(Program& prog);
void RunReportsColumn(Program& prog, int row);
