// The notice of a menu item whose screens are not in this version yet.
#pragma once
#include <string>

#include "app/menu.h"
#include "app/program.h"

// Clears the screen, shows the item (its title when it has no text) and "This part of Quillon
// is not installed in this version yet.", waits for a key.
void NotYetNotice(Program& prog, const std::string& item);
// The same for the item at column and row of the main menu.
void NotYetNotice(Program& prog, int column, int row);
