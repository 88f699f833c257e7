// Laying out one printed line of 80 columns.
#pragma once
#include <string>

// Puts text on the line from column col (1-based), filling with blanks up to it. A line that
// already reaches col gets one blank first, so that two items never run together.
void PutAtColumn(std::string& line, int col, const std::string& text);
// The first half of PutAtColumn: the blanks up to column col (or the one blank), for text that
// is then appended to the line in place.
void PadToColumn(std::string& line, int col);

// The line preceded by 40 - length / 2 blanks, the count rounded to the nearest whole number
// (halves to the even one) and never below 0, so a line over 80 characters starts at column 1:
// how the company header and the closing remark are centred on paper.
std::string CentredOnPaper(const std::string& text);
