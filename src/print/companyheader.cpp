#include "print/companyheader.h"

#include "console/format.h"

namespace {
constexpr int kHeaderLines = 4;
}

std::string CentredOnPaper(const std::string& line) {
  long blanks = RoundToInteger(40.0 - static_cast<double>(line.size()) / 2.0);
  return Spaces(static_cast<int>(blanks > 0 ? blanks : 0)) + line;
}

void PrintCompanyHeader(PrintJob& job, const std::vector<std::string>& lines) {
  for (int i = 0; i < kHeaderLines; ++i)
    PrintJobLine(job, CentredOnPaper(i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)] : ""));
  PrintJobLine(job, "");
}
