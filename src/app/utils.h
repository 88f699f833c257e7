// The Utils column of the main menu: the settings dialogs and the companion program.
#pragma once
#include "app/program.h"

// The Utils action of menu row 1-11.
void RunUtils(Program& prog, int row);
// Row 1, also run at start-up when there is no company header yet.
void RunCompanyHeaderDialog(Program& prog);
