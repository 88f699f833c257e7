/*
 * Feeds printer byte strings to InterpretPrinterBytes and compares the pages that come back, row
 * by row. Each PagesCase holds a job, its starting forms length and the expected pages, and one
 * parameterised test runs them all. The cases cover line ends, form feeds, overprinting, wrapping
 * at 80 columns and page-length commands.
 */
#include "print/pdf_pages.h"

#include <gtest/gtest.h>

namespace {
// Every copy ends in CR LF, so 66 of them fill a 66-line page and what follows lands on the next.
std::string Lines(int n, const std::string& text) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text + "\r\n";
  return out;
}

struct PagesCase {
  const char* what;
  std::string bytes;
  int formsLength;
  // Blanks at the end of a row are not kept, and a blank sheet is an empty list.
  std::vector<std::vector<std::string>> rows;  // per page
  // Needs one entry for each page in rows, because the test indexes both with the same number.
  std::vector<int> lines;                      // page length of each page
};

// GoogleTest finds this through the argument type and shows the description instead of the
// object's bytes.
void PrintTo(const PagesCase& c, std::ostream* os) { *os << c.what; }

class PrinterBytesTest : public ::testing::TestWithParam<PagesCase> {};

TEST_P(PrinterBytesTest, GivesThePagesAPrinterWouldPrint) {
  const PagesCase& c = GetParam();
  std::vector<PrintedPage> pages = InterpretPrinterBytes(c.bytes, c.formsLength);
  // A wrong page count must stop the test, as the loop uses the actual page number to index the
  // expected ones.
  ASSERT_EQ(pages.size(), c.rows.size()) << c.what;
  for (size_t p = 0; p < pages.size(); ++p) {
    EXPECT_EQ(pages[p].rows, c.rows[p]) << c.what << ", page " << p + 1;
    EXPECT_EQ(pages[p].lines, c.lines[p]) << c.what << ", page " << p + 1;
  }
}

const std::string k80(80, '-');

// ESC and C are separate literals because C is a hex digit and would be read as part of the
// escape. In the inches form 1 inch gives 6 lines, so seven Y lines split into 6 and 1. A page
// already longer than a new length keeps its old one: four S lines stay on a 66-line page, and the
// pages after it have 2.
INSTANTIATE_TEST_SUITE_P(
    Jobs, PrinterBytesTest,
    ::testing::Values(
        PagesCase{"lines and a closing form feed", "ONE\r\n\r\n  THREE  \r\n\f\r\n", 66,
                  {{"ONE", "", "  THREE"}}, {66}},
        PagesCase{"a form feed starts a page", "A\r\n\fB\r\n\f", 66, {{"A"}, {"B"}}, {66, 66}},
        PagesCase{"the line end after a form feed is on the new page", "A\f\r\nB\r\n", 66,
                  {{"A"}, {"", "B"}}, {66, 66}},
        PagesCase{"two form feeds feed out a blank sheet", "A\f\fB", 66, {{"A"}, {}, {"B"}},
                  {66, 66, 66}},
        PagesCase{"nothing printed is one blank page", "", 66, {{}}, {66}},
        PagesCase{"a job ending in two form feeds ends on its last printed page",
                  "STATEMENT\r\n\f\f", 66, {{"STATEMENT"}}, {66}},
        PagesCase{"line ends between the closing form feeds print nothing either",
                  "A\fB\r\n\f\r\n\r\n\f\r\n", 66, {{"A"}, {"B"}}, {66, 66}},
        PagesCase{"the page-length command sets the lines per page",
                  "\x1b" "C\x03" + Lines(4, "X"), 66, {{"X", "X", "X"}, {"X"}}, {3, 3}},
        PagesCase{"the page-length command in inches", "\x1b" "C" + std::string(1, '\0') +
                      "\x01" + Lines(7, "Y"), 66,
                  {{"Y", "Y", "Y", "Y", "Y", "Y"}, {"Y"}}, {6, 6}},
        PagesCase{"running past the page goes on at the top of the next",
                  Lines(67, "L"), 66, {std::vector<std::string>(66, "L"), {"L"}}, {66, 66}},
        PagesCase{"a form feed just after running onto a page feeds no blank sheet",
                  Lines(66, "L") + "\f" + "N\r\n", 66,
                  {std::vector<std::string>(66, "L"), {"N"}}, {66, 66}},
        PagesCase{"the forms length is the page length until a command comes",
                  Lines(5, "F"), 4, {{"F", "F", "F", "F"}, {"F"}}, {4, 4}},
        PagesCase{"an unusable forms length is 66 lines", Lines(66, "G"), 0,
                  {std::vector<std::string>(66, "G")}, {66}},
        PagesCase{"other control bytes and ESC commands are dropped",
                  "A\x07" "B\x1b" "EC\x7f\x09" "D\x0e\r\n", 66, {{"ABCD"}}, {66}},
        PagesCase{"an 81st character goes on at the start of the next line",
                  k80 + "XY\r\n" + k80 + "\r\n", 66, {{k80, "XY", k80}}, {66}},
        PagesCase{"a carriage return alone prints over the line; a blank leaves what is there",
                  "ABC\r  X\r\n", 66, {{"ABX"}}, {66}},
        PagesCase{"code page 437 characters are kept", "\xc9\xcd\xbb \xb0\xb1\xb2\xdb\r\n", 66,
                  {{"\xc9\xcd\xbb \xb0\xb1\xb2\xdb"}}, {66}},
        PagesCase{"a shorter page length after more lines than it holds starts the next page",
                  Lines(4, "S") + "\x1b" "C\x02" + Lines(3, "T"), 66,
                  {{"S", "S", "S", "S"}, {"T", "T"}, {"T"}}, {66, 2, 2}},
        PagesCase{"a page-length command cut off at the end does nothing", "Z\r\n\x1b" "C", 66,
                  {{"Z"}}, {66}}));
}  // namespace
