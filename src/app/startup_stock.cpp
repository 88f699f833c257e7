#include "app/startup_stock.h"

#include "stock/screens/stockstartup.h"

// STOCK.DAT lives in the current folder, with the other data files.
void BuildStockAtStartUp(Program& prog) { StartStockIndex(prog.con, prog.stock, ""); }
