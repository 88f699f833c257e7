/*
 * Prints invoices through a real print job into a temporary file and checks the bytes a printer
 * would get. A test adjusts the fixture's invoice, record or settings, calls Printed, and then
 * compares the whole output with a golden file or picks out lines and counts. Totals are computed
 * before printing, so a test that changes amounts by hand calls Compute first. Control bytes are
 * part of the output: the page-length command at the start of a page and the form feed at its end.
 */
#include "invoicing/store/invoice_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>

#include "invoicing/invoice_print_fixture.h"
#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
const std::string kGoldenDir = std::string(QUILLON_SOURCE_DIR) + "/tests/invoicing/store/golden/";

std::string Golden(const std::string& name) {
  std::ifstream in(kGoldenDir + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bytes the printer receives for the fixture's invoice.
std::string Printed(const InvoicePrintFixture& f, const std::string& time = "14:15:02") {
  // The printer name is a relative path that is read back from this folder, so the folder has to
  // exist before the job is opened. The file is read after ClosePrintJob, when the job is
  // complete.
  TempFolder folder;
  ScopedEnv printer("QUILLON_PRINTER", "out.prn");
  PrintJob job;
  EXPECT_TRUE(OpenPrintJob(job, "invoice-" + f.inv.numberText, f.settings.formsLength,
                           f.settings.laserFlag));
  PrintInvoice(job, f.inv, f.rec, f.recordNumber, f.settings, time);
  PrintResult r = ClosePrintJob(job);
  EXPECT_TRUE(r.ok) << r.error;
  return folder.Read("out.prn");
}

// The time of day on the page headers is the one thing masked.
std::string MaskTime(const std::string& bytes) {
  // The mask is as long as the time it replaces, so columns stay where they were.
  return std::regex_replace(bytes, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"), "hh:mm:ss");
}

void ExpectGolden(const std::string& bytes, const std::string& name) {
  std::string masked = MaskTime(bytes);
  EXPECT_EQ(masked, Golden(name)) << name;
  if (masked != Golden(name)) {
    // On a mismatch the masked output is kept under the golden file's name, ready to be compared
    // with it.
    std::ofstream(testing::TempDir() + name, std::ios::binary) << masked;
    ADD_FAILURE() << "what was printed is in " << testing::TempDir() + name;
  }
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0, end;
  // Text after the last CR LF is dropped, and a carriage return that stands alone stays inside its
  // line.
  while ((end = bytes.find("\r\n", start)) != std::string::npos) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

int CountOf(const std::string& bytes, const std::string& what) {
  int n = 0;
  for (size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
  return n;
}

TEST(PrintInvoice, OneCodeLinePrintsTheExpectedBytes) {
  InvoicePrintFixture f;
  std::string bytes = Printed(f);
  ExpectGolden(bytes, "invoice_basic.txt");
  // What the golden file is checked for, by eye and here.
  EXPECT_EQ(bytes.substr(0, 3), "\x1b" "C\x41");
  EXPECT_NE(bytes.find("      Sub-Total: $    30.00\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("      Sales Tax: $     1.80\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("          TOTAL: $    31.80\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\f\r\n");
}

TEST(PrintInvoice, TwelveCodeItemsOnA66LineFormGoOverToPage2AfterTheTenth) {
  InvoicePrintFixture f;
  f.SetItems(12);
  std::string bytes = Printed(f);
  ExpectGolden(bytes, "invoice_two_pages.txt");
  size_t ff = bytes.find('\f');
  ASSERT_NE(ff, std::string::npos);
  // Page 2 starts with the form feed itself. The blank after P10, P11 and P12 in the searches
  // marks the end of the item number.
  std::string page1 = bytes.substr(0, ff), page2 = bytes.substr(ff);
  EXPECT_NE(page1.find("P10 "), std::string::npos);
  EXPECT_EQ(page1.find("P11 "), std::string::npos);
  EXPECT_NE(page1.find("\r\n" + std::string(34, ' ') + "SEE PAGE 2\r\n"), std::string::npos);
  EXPECT_NE(page2.find("Page  2    "), std::string::npos);
  EXPECT_NE(page2.find("P11 "), std::string::npos);
  EXPECT_NE(page2.find("P12 "), std::string::npos);
  EXPECT_EQ(CountOf(bytes, "\x1b" "C\x41"), 2);  // each page header tells the printer
}

TEST(PrintInvoice, ThePageBreakComesOnceWhereTheFormHasRoomAndNeverOnAShortForm) {
  struct Case {
    int formsLength, items;
    // Where a break comes, page 1 holds the form length less 56 items: 66 gives 10, 67 gives 11
    // and 60 gives 4. Exactly 10 items on 66 lines need no break, and neither do 30 on 90 lines.
    int onPage1;  // code items before "SEE PAGE 2"; -1: no page break
  } cases[] = {{66, 10, -1}, {66, 11, 10}, {66, 30, 10}, {67, 12, 11}, {60, 8, 4},
               {55, 30, -1}, {54, 12, -1}, {36, 12, -1}, {90, 30, -1}};
  for (const Case& k : cases) {
    InvoicePrintFixture f;
    f.settings.formsLength = k.formsLength;
    f.SetItems(k.items);
    std::string bytes = Printed(f);
    SCOPED_TRACE("forms length " + std::to_string(k.formsLength) + ", " + std::to_string(k.items) + " items");
    EXPECT_EQ(CountOf(bytes, "SEE PAGE 2"), k.onPage1 < 0 ? 0 : 1);
    EXPECT_EQ(CountOf(bytes, "\f"), k.onPage1 < 0 ? 1 : 2);
    EXPECT_EQ(CountOf(bytes, "Invoice # 100003"), k.onPage1 < 0 ? 1 : 2);
    // Every item is printed once, whatever the page.
    EXPECT_EQ(CountOf(bytes, "$     1.25   $     1.25\r\n"), k.items - 1);
    if (k.onPage1 >= 0) {
      std::string page1 = bytes.substr(0, bytes.find("SEE PAGE 2"));
      EXPECT_EQ(CountOf(page1, "$     1.25   $     1.25\r\n") + 1, k.onPage1);
    }
  }
}

TEST(PrintInvoice, ThePageLengthCommandIsOneLineLessThanTheFormUnlessLaserOrNoSensibleLength) {
  struct Case {
    // The command goes out for lengths 2 to 128, which give the byte values 1 to 127. At 1 and 129
    // the value would be 0 or 128, and nothing is sent.
    int formsLength, laser;
    std::string command;  // at the start of each page; "" none anywhere
  } cases[] = {{66, 0, "\x1b" "C\x41"},  {48, 0, "\x1b" "C\x2f"}, {2, 0, "\x1b" "C\x01"},
               {128, 0, "\x1b" "C\x7f"}, {66, -1, ""},           {1, 0, ""},
               {129, 0, ""},             {200, 0, ""}};
  for (const Case& k : cases) {
    InvoicePrintFixture f;
    f.settings.formsLength = k.formsLength;
    f.settings.laserFlag = k.laser;
    // Twelve items make the 66-line form run to two pages, which shows that the command is
    // repeated on each.
    f.SetItems(12);
    std::string bytes = Printed(f);
    SCOPED_TRACE("forms length " + std::to_string(k.formsLength) + " laser " + std::to_string(k.laser));
    if (k.command.empty()) {
      EXPECT_EQ(bytes.find('\x1b'), std::string::npos);
    } else {
      EXPECT_EQ(bytes.substr(0, 3), k.command);
      EXPECT_EQ(CountOf(bytes, "\x1b"), CountOf(bytes, "Invoice # "));
      EXPECT_EQ(CountOf(bytes, "\x1b"), CountOf(bytes, k.command));
    }
  }
}

TEST(PrintInvoice, HeaderLinesAreCentredAndALongOneStartsAtColumnOne) {
  InvoicePrintFixture f;
  std::string longLine(86, 'L');
  f.settings.companyHeader = {"ACME", "EVEN LINE!", longLine};  // the fourth line is missing
  auto lines = Lines(Printed(f).substr(3));
  EXPECT_EQ(lines[0], std::string(38, ' ') + "ACME");
  EXPECT_EQ(lines[1], std::string(35, ' ') + "EVEN LINE!");
  EXPECT_EQ(lines[2], longLine);
  EXPECT_EQ(lines[3], std::string(40, ' '));
  EXPECT_EQ(lines[4], "");
}

TEST(PrintInvoice, ConditionsTakeTheLabelUnlessTheRightValueIsLong) {
  InvoicePrintFixture f;
  // 19 characters still leave room for the right-hand label; at 20 the value prints without it.
  // The right half begins at column 45 either way.
  f.SetRecord(9, std::string(19, 'D'));
  f.SetRecord(11, std::string(20, 'I'));
  f.settings.labels[7] = "  Work type:  ";  // label 8, as the field-headings dialog may leave it
  auto lines = Lines(Printed(f));
  auto find = [&](const std::string& start) {
    for (const auto& l : lines)
      if (l.rfind(start, 0) == 0) return l;
    return std::string("(none)");
  };
  // The label is trimmed, put in capitals and closed with ":-" whatever blanks or colon it was
  // left with.
  EXPECT_EQ(find(" WORK TYPE:-"), " WORK TYPE:-REPAIR" + std::string(26, ' ') + "DEPT.CODES:-" + std::string(19, 'D'));
  EXPECT_EQ(find(" MANUF/TYPE:-"), " MANUF/TYPE:-BOSCH DRILL" + std::string(20, ' ') + std::string(20, 'I'));
}

TEST(PrintInvoice, ChargesPrintWhenDescribedAndTheAmountOnlyWhenNotZero) {
  InvoicePrintFixture f;
  f.SetHeader(7, "Labour");
  f.SetHeader(8, "45.00");
  f.SetHeader(9, "Travel, no charge");
  f.SetHeader(10, "0");
  f.SetHeader(12, "7.50");  // no description: not printed, but it counts in the totals
  f.SetHeader(6, "4.00");
  // The header fields were changed after the fixture was set up, so the totals must be computed
  // again before printing.
  f.Compute();
  std::string bytes = Printed(f);
  auto lines = Lines(bytes);
  std::vector<std::string> charges;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == std::string(29, ' ') + "DESCRIPTION / CHARGES:") {
      charges.assign(lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(i) + 4);
    }
  }
  ASSERT_EQ(charges.size(), 3u);
  EXPECT_EQ(charges[0], PadRight("Labour", 67) + "$    45.00");
  EXPECT_EQ(charges[1], PadRight("Travel, no charge", 67));
  EXPECT_EQ(charges[2], "\r");  // the carriage return before the comments
  EXPECT_NE(bytes.find(std::string(50, ' ') + "Non-code Items : $    52.50\r\n"), std::string::npos);
  EXPECT_NE(bytes.find(std::string(50, ' ') + "OTHER CHGS AMT.: $     4.00\r\n"), std::string::npos);
  // 30.00 of code items + 52.50 of charges + 4.00 of other charges = 86.50; the 7.50 without a
  // description is in the 52.50.
  EXPECT_NE(bytes.find("      Sub-Total: $    86.50\r\n"), std::string::npos);
}

TEST(PrintInvoice, AmountsTooWideForTheTemplatePrintWithItsOverflowMark) {
  InvoicePrintFixture f;
  f.inv.items[0] = CodeItem{"2", "Q9", "Press", "1234567"};
  f.Compute();
  auto lines = Lines(Printed(f));
  auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("2 ", 0) == 0; });
  ASSERT_NE(line, lines.end());
  // The template has nine places after the dollar sign and 1234567.00 needs ten, so a percent sign
  // goes in front and the line grows instead of losing digits.
  EXPECT_EQ(*line, "2        Q9                PRESS                      $%1234567.00 $%2469134.00");
}

TEST(PrintInvoice, TheClosingRemarkIsCentredAndTheThanksStandInForAnEmptyOne) {
  struct Case {
    // Half of the free columns go in front, rounded down: 27 characters leave 53, hence 26 blanks.
    // A remark wider than 80 gets none and is not cut.
    std::string remark, line;
  } cases[] = {{"", std::string(22, ' ') + "THANK YOU FOR YOUR VALUED PATRONAGE!"},
               {"Pay within 30 days, please.", std::string(26, ' ') + "Pay within 30 days, please."},
               {std::string(90, 'R'), std::string(90, 'R')}};
  for (const Case& k : cases) {
    InvoicePrintFixture f;
    f.settings.closingRemark = k.remark;
    std::string bytes = Printed(f);
    // The 8 bytes besides the line are CR CR LF before it, CR LF after it, and the closing form
    // feed with CR LF.
    EXPECT_EQ(bytes.substr(bytes.size() - k.line.size() - 8), "\r\r\n" + k.line + "\r\n\f\r\n") << k.remark;
  }
}
}  // namespace
