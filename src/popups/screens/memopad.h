// The memo pad: a pop-up note editor over whatever screen is running. The user picks or names a
// memo file (*.pad), edits it in a framed 14 x 70 window with word wrap, and saves it under the
// name typed at the end; the screen underneath is then given back.
#pragma once
#include "console/screen.h"

// The memo pad's line table: lines 1 .. 201 (element 0 is not a line).
constexpr int kMemoLineLimit = 201;

void RunMemoPad(Console& c);
