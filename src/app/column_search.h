// The Search and sOrts columns of the main menu and the mailing labels of the last search
// (Utils row 2).
#pragma once
#include "app/program.h"

void RunSearchColumn(Program& prog, int row);
void RunSortsColumn(Program& prog, int row);
void RunMailingLabels(Program& prog);
