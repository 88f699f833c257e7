// Start-up of the stock: the stock index is built at its place in the start-up order, after
// the settings files are loaded and before the start screen.
#pragma once
#include "app/program.h"

void BuildStockAtStartUp(Program& prog);
