#include "app/startup_stock.h"

void BuildStockAtStartUp(Program& prog) { (void)prog; }
