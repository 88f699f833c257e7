// The main screen and its loop: paint, let the user choose from the pull-down menu, run the
// chosen action, come back. Exit is the only way out.
#pragma once
#include "shell/menu.h"
#include "shell/program.h"

// The built-in titles and items, with the current customer field labels in Search and sOrts.
MenuTable MainMenuTable(const Program& prog);
void PaintMainScreen(Program& prog);
void ShowInformationScreen(Program& prog);
// Soft keys and traps set at the top of every pass.
void SetHotKeys(Program& prog);
// One pass of the loop; false once the user has confirmed Exit.
bool MainMenuPass(Program& prog);
// Runs the chosen column and row; false when Exit was confirmed.
bool DispatchMenu(Program& prog, int column, int row);
void RunMainMenu(Program& prog);
