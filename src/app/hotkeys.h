// The hot keys: the soft keys and key traps set at the top of every pass of the main menu.
#pragma once
#include "app/program.h"

void SetHotKeys(Program& prog);
