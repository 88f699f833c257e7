// The iNvty column of the main menu: find, add, delete, print and edit stock items.
#pragma once
#include "app/program.h"

void RunStockColumn(Program& prog, int row);
