// The date field: a date edited in place as mm/dd/yy with fixed slashes.
#pragma once
#include <string>

#include "console/screen.h"

// Edits date (6 characters mmddyy, or empty / 6 blanks for no date) in the 8 cells from the
// cursor cell, in the attribute. Only digits and blanks are typed; keys are read as text, so F2
// fills in today's date and accepts it. Leaving the field checks the month, day and year; a bad
// part sends the cursor back to it with the error tune. exitCode: 0 next field, 1 previous
// field, 2 Esc. A date that is neither empty nor 6 characters comes back at once, unchanged.
// On return the cursor is hidden and the colour is 7 on 0.
void DateField(Console& c, std::string& date, int& exitCode, int attribute);
