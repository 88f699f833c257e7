// Menu-sensitive help: a full-screen help page over whatever screen is running, until a key.
#pragma once
#include "console/screen.h"

// Shows help page 0-10 (the data folder's helpN.hlp when it is whole, else the built-in page)
// and the press-any-key wait; then the screen underneath, the cursor and the colours come back
// exactly. The screen underneath is kept in memory only.
void ShowHelp(Console& c, int page);
