/*
 * Always prints five lines, ignoring entries past the fourth, so the header's height does not
 * vary.
 */
#include "print/companyheader.h"

#include "print/printline.h"

namespace {
constexpr size_t kHeaderLines = 4;
}

void PrintCompanyHeader(PrintJob& job, const std::vector<std::string>& lines) {
  for (size_t i = 0; i < kHeaderLines; ++i)
    PrintJobLine(job, CentredOnPaper(i < lines.size() ? lines[i] : ""));
  PrintJobLine(job, "");
}
