/*
 * Prints a company header of two lines into a file and compares the exact bytes.
 */
#include "print/companyheader.h"

#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
TEST(CompanyHeader, FourCentredLinesAndAnEmptyOne) {
  TempFolder folder;
  ScopedEnv printer("QUILLON_PRINTER", (folder.path() / "out.prn").string());
  PrintJob job;
  ASSERT_TRUE(OpenPrintJob(job, "header", 66, 0));
  PrintCompanyHeader(job, {"ACME HARDWARE", "12 MAIN ST"});
  ASSERT_TRUE(ClosePrintJob(job).ok);
  // 13 characters get 34 blanks and 10 get 35; the two lines not given are centred as empty text,
  // 40 blanks each.
  EXPECT_EQ(folder.Read("out.prn"), std::string(34, ' ') + "ACME HARDWARE\r\n" +
                                        std::string(35, ' ') + "12 MAIN ST\r\n" +
                                        std::string(40, ' ') + "\r\n" + std::string(40, ' ') +
                                        "\r\n\r\n");
  EXPECT_EQ(job.line, 5);
}
}  // namespace
