// The hot keys, set at the top of every pass of the main menu: F1 help for the menu column in
// use, F5 the calculator, F8 the memo pad (trapped keys that interrupt any screen), and the soft
// keys F9, F2 (today's date) and F3.
#pragma once
#include "app/program.h"

void SetHotKeys(Program& prog);
