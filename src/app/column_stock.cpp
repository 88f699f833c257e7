#include "app/column_stock.h"

#include "app/notyet.h"

void RunStockColumn(Program& prog, int row) { NotYetNotice(prog, kColInventory, row); }
