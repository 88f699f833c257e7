/*
 * Checks the monthly ledger files: a date picks the file, an entry is turned into quoted text and
 * appended to it, and the text is parsed back into entries. A single sample payment feeds the
 * tests of text, appending and reading, which alter copies of it where they need another case. The
 * append tests pass no folder and get back a bare file name, so the TempFolder has to exist before
 * the first append. Reading is checked through both the whole-text parser and the one-at-a-time
 * reader, which must agree.
 */
#include "receivables/store/monthfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/harness.h"

namespace {
// The amounts agree with each other: 0 non-taxable + 47.17 taxable + 2.83 tax = 50.00.
LedgerEntry Payment() {
  LedgerEntry e;
  e.date = "050395";
  e.account = "1001";
  e.amount = "50.00";
  e.method = "ck 512";
  e.invoice = "100001";
  e.record = "3";
  e.nonTaxable = "0";
  e.taxable = "47.17";
  e.tax = "2.83";
  return e;
}
}  // namespace

TEST(MonthFile, NameComesOnlyFromAMonthAndATwoDigitYear) {
  struct Case {
    const char* date;
    const char* name;
  } cases[] = {
      {"050395", "0595.dat"},   {"05-03-95", "0595.dat"}, {"5-03-95", "0595.dat"},
      {"5/3/95", "0595.dat"},   {"12-31-99", "1299.dat"}, {"01-01-2026", "0126.dat"},
      {"05/95", "0595.dat"},    {"5/95", "0595.dat"},     {"0595", "0595.dat"},
      // Nothing that is not a month of 1-12 and a two-digit year names a file.
      {"", ""},                 {"    ", ""},             {"13-01-95", ""},
      {"00-01-95", ""},         {"../../x", ""},          {"/e/95", ""},
      {"ab-cd-ef", ""},         {"05-03-9 ", ""},         {"05", ""},
      {"-5-03-95", ""},         {"5 -03-95", ""},         {"05-03-95/../..", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MonthFileName(c.date), c.name) << '"' << c.date << '"';
  EXPECT_EQ(MonthLabel("0595.dat"), "05/95");
}

TEST(MonthFile, EntryIsThreeLinesOfThreeQuotedValues) {
  EXPECT_EQ(LedgerEntryText(Payment()),
            "\"050395\"\"1001\"\"50.00\"\r\n"
            "\"ck 512\"\"100001\"\"3\"\r\n"
            "\"0\"\"47.17\"\"2.83\"\r\n");
}

TEST(MonthFile, AppendsEntriesInTheOrderPostedAndReadsThemBack) {
  TempFolder folder;
  LedgerEntry first = Payment(), second = Payment();
  // Another day of the same month, so both entries must land in 0595.dat, the second after the
  // first.
  second.date = "051895";
  second.amount = "-25.00";
  second.method = "returned \"NSF\" check";  // a typed double quote cannot shift the values
  second.nonTaxable = "0", second.taxable = "-23.58", second.tax = "-1.42";
  LedgerWrite w1 = AppendLedgerEntry(first), w2 = AppendLedgerEntry(second);
  ASSERT_TRUE(w1.ok) << w1.reason;
  ASSERT_TRUE(w2.ok) << w2.reason;
  EXPECT_EQ(w1.path, "0595.dat");
  std::string bytes = folder.Read("0595.dat");
  EXPECT_EQ(bytes, LedgerEntryText(first) + LedgerEntryText(second));
  // The quotes inside the method must not reach the file as they are, yet the parsed entry below
  // has them again.
  EXPECT_EQ(bytes.find("\"NSF\""), std::string::npos);
  auto back = ParseLedgerEntries(bytes);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].tax, "2.83");
  EXPECT_EQ(back[1].method, "returned \"NSF\" check");
  EXPECT_EQ(back[1].amount, "-25.00");
  EXPECT_EQ(back[1].tax, "-1.42");
}

TEST(MonthFile, AFailedAppendIsReportedAndWritesNothing) {
  TempFolder folder;
  // A directory holding the month's file name makes the append fail.
  std::filesystem::create_directory(folder.path() / "0595.dat");
  LedgerWrite w = AppendLedgerEntry(Payment());
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.path, "0595.dat");
  EXPECT_FALSE(w.reason.empty());

  LedgerEntry bad = Payment();
  // A blank date gives an empty file name, so the append must fail without creating a file from
  // the blanks or from the bare extension.
  bad.date = "    ";
  w = AppendLedgerEntry(bad);
  EXPECT_FALSE(w.ok);
  EXPECT_FALSE(folder.Exists("    .dat"));
  EXPECT_FALSE(folder.Exists(".dat"));
}

TEST(MonthFile, ReaderTakesOnlyWholeEntries) {
  std::string one = LedgerEntryText(Payment());
  struct Case {
    std::string bytes;
    size_t entries;
  } cases[] = {
      {"", 0},
      {one.substr(0, one.size() - 9), 0},          // ends inside the third line
      {one + one.substr(0, 20), 1},                // a second entry cut short
      {one + "\r\n\r\n", 1},                       // blank lines after it
      {one + one + one, 3},
      {"\"unclosed", 0},
  };
  // The cuts fall inside a value: dropping 9 bytes ends the third line at "47.17 before its
  // closing quote, and 20 bytes end the first line at "50.00 likewise.
  for (const Case& c : cases) {
    EXPECT_EQ(ParseLedgerEntries(c.bytes).size(), c.entries) << c.bytes;
    // The listing's reader, one entry at a time, stops at the same place.
    LedgerEntryReader reader(c.bytes);
    LedgerEntry e;
    size_t n = 0;
    while (reader.Next(e)) {
      EXPECT_EQ(e.date, Payment().date);
      ++n;
    }
    EXPECT_EQ(n, c.entries) << c.bytes;
  }
}
