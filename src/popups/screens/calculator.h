// The pop-up adding machine: numbers are typed into a one-line field, each followed by an
// operator; the running total shows under every number, the tape scrolls inside the window,
// and the tape can be echoed to the printer. The screen under the window and the cursor are
// given back when it closes.
#pragma once
#include <string>

#include "console/screen.h"

// What the printer needs to know for the tape: the forms length and the laser flag.
struct TapePrinter {
  int formsLength = 66;
  int laserFlag = 0;
};

// Opens the calculator with its top-left cell at (top, left) in the colours given (the F5 key
// opens it at row 4, column 30 in light green on magenta). The window is 18 rows by 22 columns;
// one asked for partly off the screen is moved onto it.
void RunCalculator(Console& c, int top, int left, int fg, int bg, const TapePrinter& printer);

// The running total as the result row shows it, 14 characters: "%%%%%%%%%%%%%%" when it is
// beyond what the window can show (either side of zero, or not a number at all), the
// division-by-zero mark, or the total in "###########.##".
std::string CalculatorResultText(double total, bool divisionError);
// True when the total is beyond what the window can show.
bool CalculatorOverflow(double total);
