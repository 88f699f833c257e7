// The iNvty column of the main menu: find, add, delete, print and edit stock items. After each
// action the menu opens again on this column at once, over what the action left on the screen.
#pragma once
#include "app/program.h"

// Runs the chosen item, then the menu again; false when Exit was confirmed from it.
bool RunStockColumn(Program& prog, int row);
