// The company header at the head of a printed invoice or report.
#pragma once
#include <string>
#include <vector>

#include "print/printjob.h"

// The four header lines, each centred on the paper (a line the settings lack prints as
// blanks), then an empty line.
void PrintCompanyHeader(PrintJob& job, const std::vector<std::string>& lines);
