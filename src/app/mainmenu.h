// The main screen and its loop: paint, let the user choose from the pull-down menu, run the
// chosen action, come back. Exit is the only way out.
#pragma once
#include "app/menu.h"
#include "app/program.h"
#include "console/nextstep.h"

// The built-in titles and items, with the current customer field labels in Search and sOrts.
MenuTable MainMenuTable(const Program& prog);
void PaintMainScreen(Program& prog);
void ShowInformationScreen(Program& prog);
// Carries out what a screen handed over to: the look-up of an account at once (and whatever
// that hands over to), anything else at the next pass of the main menu, once the main screen
// is painted again.
void FollowStep(Program& prog, NextStep step);
// One pass of the loop; false once the user has confirmed Exit.
bool MainMenuPass(Program& prog);
// Runs the chosen column and row (each column's actions are in its column_*.cpp); false when
// Exit was confirmed.
bool DispatchMenu(Program& prog, int column, int row);
void RunMainMenu(Program& prog);
