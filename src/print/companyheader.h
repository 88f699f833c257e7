// The company header at the head of a printed invoice or report, and the centring on the
// 80-column paper it uses (the invoice's closing remark is centred the same way).
#pragma once
#include <string>
#include <vector>

#include "print/printjob.h"

// The line preceded by 40 - length / 2 blanks, rounded to the nearest whole number (halves to
// the even one); a line of 80 characters or more gets none.
std::string CentredOnPaper(const std::string& line);
// The four header lines, each centred (a line the settings lack prints as blanks), then an
// empty line.
void PrintCompanyHeader(PrintJob& job, const std::vector<std::string>& lines);
