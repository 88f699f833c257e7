/*
 * Appends overpayments to Credit.act in a temporary folder and compares the whole file byte for
 * byte, then makes an append fail and checks that a reason is given.
 */
#include "receivables/store/credit.h"

#include <gtest/gtest.h>

#include "support/harness.h"

TEST(CreditFile, EachOverpaymentIsSixLinesEndingInCrCrLf) {
  TempFolder folder;
  Overpayment o{"05-03-95", "1001       ", "SMITH,JOHN         ", "1001", 60};
  std::string reason;
  ASSERT_TRUE(AppendOverpayment(o, &reason)) << reason;
  o.remaining = 12.5;
  ASSERT_TRUE(AppendOverpayment(o, &reason)) << reason;
  std::string one =
      "\r\r\n05-03-95\r\r\n1001       \r\r\nSMITH,JOHN         \r\r\n1001\r\r\n60\r\r\n";
  std::string two =
      "\r\r\n05-03-95\r\r\n1001       \r\r\nSMITH,JOHN         \r\r\n1001\r\r\n12.5\r\r\n";
  EXPECT_EQ(folder.Read("Credit.act"), one + two);
}

TEST(CreditFile, AFailedAppendIsReported) {
  TempFolder folder;
  // A folder already holding the file's name cannot be opened for appending, which forces the
  // failure.
  std::filesystem::create_directory(folder.path() / "Credit.act");
  std::string reason;
  EXPECT_FALSE(AppendOverpayment({"05-03-95", "", "", "77", 5}, &reason));
  EXPECT_FALSE(reason.empty());
}
