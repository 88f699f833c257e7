#include "print/companyheader.h"

#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
TEST(CompanyHeader, CentredWithHalvesToTheEvenNumberOfBlanks) {
  struct Case {
    size_t length;
    int blanks;
  } cases[] = {{0, 40}, {20, 30}, {21, 30}, {23, 28}, {22, 29}, {79, 0}, {80, 0}, {100, 0}};
  for (const Case& k : cases) {
    std::string line(k.length, 'x');
    EXPECT_EQ(CentredOnPaper(line), std::string(static_cast<size_t>(k.blanks), ' ') + line)
        << k.length;
  }
}

TEST(CompanyHeader, FourCentredLinesAndAnEmptyOne) {
  TempFolder folder;
  ScopedEnv printer("QUILLON_PRINTER", (folder.path() / "out.prn").string());
  PrintJob job;
  ASSERT_TRUE(OpenPrintJob(job, "header", 66, 0));
  PrintCompanyHeader(job, {"ACME HARDWARE", "12 MAIN ST"});
  ASSERT_TRUE(ClosePrintJob(job).ok);
  EXPECT_EQ(folder.Read("out.prn"), std::string(34, ' ') + "ACME HARDWARE\r\n" +
                                        std::string(35, ' ') + "12 MAIN ST\r\n" +
                                        std::string(40, ' ') + "\r\n" + std::string(40, ' ') +
                                        "\r\n\r\n");
  EXPECT_EQ(job.line, 5);
}
}  // namespace
