/*
 * Pins the text forms of numbers against literal results: free-form number text, figures laid into
 * "#" templates, money and plain decimal text, and the rounding beneath them. The cases cluster
 * where a binary double and its decimal form disagree, such as 2.675, because the roundings here
 * settle such halves differently. Most checks compare a call with a fixed text or value. Two go
 * further: printed amounts are put through a template again, and plain decimal text is compared
 * with a slower construction over generated values.
 */
#include "console/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

// A number that is not negative starts with a blank where a negative one has its minus, and a
// fraction below one has no zero before the point.
TEST(NumberText, FormsOfIntegersAndDoubles) {
  EXPECT_EQ(NumberText(0.0), " 0");
  EXPECT_EQ(NumberText(-0.5), "-.5");
  EXPECT_EQ(NumberText(int32_t{100000}), " 100000");
  EXPECT_EQ(NumberText(int16_t{-3}), "-3");
  EXPECT_EQ(NumberText(12.5), " 12.5");
  EXPECT_EQ(NumberText(0.05), " .05");
  EXPECT_EQ(NumberText(100.0), " 100");
  // The sum is stored as about 0.30000000000000004; sixteen significant digits round that tail
  // away.
  EXPECT_EQ(NumberText(0.1 + 0.2), " .3");
  EXPECT_EQ(NumberText(-1234.25), "-1234.25");
  EXPECT_EQ(NumberText(1e15), " 1000000000000000");
}

TEST(NumberText, SinglesReadAsTheirSevenSignificantDigits) {
  EXPECT_EQ(SingleNumberText(9.95f), " 9.95");
  // Widening a single to double exposes its stored error: the sixteen digits now shown are those
  // of the nearest single, not of 9.95.
  EXPECT_EQ(NumberText(static_cast<double>(9.95f)), " 9.949999809265137");
  EXPECT_EQ(SingleNumberText(0.0f), " 0");
  EXPECT_EQ(SingleNumberText(-2.5f), "-2.5");
  EXPECT_EQ(SingleNumberText(0.1f), " .1");
  EXPECT_EQ(SingleNumberText(1234567.0f), " 1234567");
  EXPECT_EQ(SingleNumberText(35.0f), " 35");
  EXPECT_EQ(SingleNumberText(4.5f), " 4.5");
}

TEST(NumberText, InfinitiesAndNotANumberHaveTextsOfTheirOwn) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(NumberText(inf), " INF");
  EXPECT_EQ(NumberText(-inf), "-INF");
  // Not a number reads as zero here, while a template shows it as %NAN.
  EXPECT_EQ(NumberText(nan), " 0");
  EXPECT_EQ(SingleNumberText(std::numeric_limits<float>::infinity()), " INF");
  // The "$$" belongs to the field, so the overflow text replaces it; a lone "$", as in the next
  // case, is plain text and stays before the "%".
  EXPECT_EQ(FormatNumber(" Unit Price: $$####.##", inf), " Unit Price: %INF");
  EXPECT_EQ(FormatNumber("$#####.##", -inf), "$%-INF");
  EXPECT_EQ(FormatNumber("$#####.##  ", nan), "$%NAN  ");
}

// Blanks between digits are skipped, but a comma or a second point ends the number; D marks an
// exponent as E does. Text without a leading number gives 0.
TEST(NumberValue, ReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"12.50*", 12.5}, {"  1 234", 1234}, {"$12", 0},    {"", 0},
               {"-.5", -0.5},    {"1,234", 1},      {"0.06", 0.06}, {"1E3x", 1000},
               {"2D-1", 0.2},    {"\t-7\n", -7},    {"1.2.3", 1.2}, {"+", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NumberValue(c.text), c.value) << c.text;
}

TEST(RoundToInteger, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundToInteger(8.5), 8);
  EXPECT_EQ(RoundToInteger(9.5), 10);
  EXPECT_EQ(RoundToInteger(-2.5), -2);
  EXPECT_EQ(RoundToInteger(2.51), 3);
}

TEST(RoundToPlaces, HalvesAwayFromZeroAsTheDoubleAllows) {
  // 2.675 is stored slightly below the half and goes down, whereas 2.345 is stored slightly above
  // it and 12.125 exactly on it, so both of those go away from zero.
  EXPECT_DOUBLE_EQ(RoundToPlaces(2.675, 2), 2.67);
  EXPECT_DOUBLE_EQ(RoundToPlaces(-2.345, 2), -2.35);
  EXPECT_DOUBLE_EQ(RoundToPlaces(0, 2), 0);
  EXPECT_DOUBLE_EQ(RoundToPlaces(1.005, 2), 1.0);  // stored just below 1.005
  EXPECT_DOUBLE_EQ(RoundToPlaces(12.125, 2), 12.13);
  EXPECT_DOUBLE_EQ(RoundToPlaces(7.5, 0), 8);
}

// The minus sign takes one of the places before the point, so -1234 overflows four of them. Width
// is judged after rounding: 999999.995 becomes 1000000.00, seven digits for six places, and gets
// the "%".
TEST(FormatNumber, Templates) {
  struct Case {
    const char* tmpl;
    double value;
    const char* out;
  } cases[] = {
      {"$#####.##", 1234.5, "$ 1234.50"},
      {"$#####.##", -12.345, "$  -12.35"},
      {"$#####.##", 0.5, "$    0.50"},
      {"$#####.##", 123456, "$%123456.00"},
      {"$######.##", 999999.995, "$%1000000.00"},
      {"$######.##", 999999.99, "$999999.99"},
      {"$####.##", -1234, "$%-1234.00"},
      {" Unit Price: $$####.##", 12.5, " Unit Price:    $12.50"},
      {"       Cost: $$####.##", 0, "       Cost:     $0.00"},
      {"BALANCE DUE:$#####.##", 40, "BALANCE DUE:$   40.00"},
      {"###########.## *", 3.5, "          3.50 *"},
      {"$#####.##  ", 1, "$    1.00  "},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.tmpl, c.value), c.out) << c.tmpl;
}

// The amount a template prints is what a total of printed figures adds: it must be the figure
// printed, also where that differs from RoundToPlaces (a double just below a half whose decimal
// form is the half).
TEST(PrintedAmount, IsTheFigureTheTemplatePrints) {
  struct Case {
    double value;
    int places;
    double printed;
  } cases[] = {
      {2.675, 2, 2.68},  {1.005, 2, 1.01},     {0.008, 2, 0.01},   {0.004, 2, 0},
      {-0.004, 2, 0},    {-2.345, 2, -2.35},   {-25, 2, -25},      {75.008, 2, 75.01},
      {999999.995, 2, 1000000}, {0.12345, 4, 0.1235}, {7.5, 0, 8}, {-0.005, 2, -0.01},
  };
  for (const Case& c : cases) {
    // Compared exactly, not within a tolerance, since these amounts are added into totals.
    EXPECT_EQ(PrintedAmount(c.value, c.places), c.printed) << c.value;
    const std::string tmpl = c.places == 0 ? "##########" : "##########." + std::string(c.places, '#');
    // Printing the already rounded amount must not round it a second time to another figure.
    EXPECT_EQ(FormatNumber(tmpl, PrintedAmount(c.value, c.places)), FormatNumber(tmpl, c.value))
        << c.value;
  }
}

TEST(MoneyText, CompletesCentsUpToFourIntegerDigits) {
  EXPECT_EQ(MoneyText(12), "12.00");
  EXPECT_EQ(MoneyText(12.5), "12.50");
  EXPECT_EQ(MoneyText(1234.5), "1234.50");
  EXPECT_EQ(MoneyText(12345.5), "12345.5");
  EXPECT_EQ(MoneyText(1234567.5), "1234567.5");
  EXPECT_EQ(MoneyText(5), "5.00");
  EXPECT_EQ(MoneyText(5.25), "5.25");
  EXPECT_EQ(MoneyText(-3.5), "-3.50");
  EXPECT_EQ(MoneyText(0.5), ".50");
}

TEST(NumberText, CentAmountsShowNoBinaryNoise) {
  // Each of these is stored just off its decimal value; its sixteenth digit is noise.
  struct Case { double value; const char* text; const char* money; } cases[] = {
      {97.9, " 97.9", "97.90"},
      {9.8, " 9.8", "9.80"},
      {RoundToPlaces(92.01, 2), " 92.01", "92.01"},
      {0.1 * 3, " .3", ".30"},
      {1.0 / 3.0, " .3333333333333333", ".3333333333333333"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text);
    EXPECT_EQ(MoneyText(c.value), c.money);
  }
  // Unlike MoneyText, this form keeps the zero before the point.
  EXPECT_EQ(PlainDecimalText(-25), "-25.00");
  EXPECT_EQ(PlainDecimalText(0.5), "0.50");
  EXPECT_EQ(PlainDecimalText(1250), "1250.00");
}

// The plain decimal with two places, laid out in one buffer, against the text as it was first
// made (the whole units and the cents each as a decimal text, joined): the same bytes for
// random amounts of every size and sign, half cents, and values just around them.
TEST(FormatNumber, PlainDecimalTextGivesTheSameBytesAsItsTextByParts) {
  auto byParts = [](double amount) {
    // The product with 100 can land just beside a whole number, so it is rounded to the nearest
    // rather than cut off.
    long long cents = std::llround(RoundToPlaces(amount, 2) * 100.0);
    bool negative = cents < 0;
    // Negating in unsigned arithmetic is defined even for the lowest long long.
    unsigned long long c = negative ? 0ULL - static_cast<unsigned long long>(cents)
                                    : static_cast<unsigned long long>(cents);
    std::string frac = std::to_string(c % 100);
    if (frac.size() < 2) frac = "0" + frac;
    // The sign comes from the rounded cents, so -0.004 gives "0.00" without a minus.
    return (negative ? "-" : "") + std::to_string(c / 100) + "." + frac;
  };
  std::vector<double> values = {0, -0.0, 0.004, -0.004, 0.005, -0.005, 0.01, -0.01, 0.995,
                                2.675, -2.675, 999999.995, 1e12 + 0.5, -1e15, 123456789.12};
  unsigned long long seed = 88172645463325252ULL;
  // An xorshift step with a fixed start, so each run tests the same values; the state must not be
  // zero, or it would stay zero.
  auto next = [&] { seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17; return seed; };
  for (int i = 0; i < 200000; ++i) {
    double scale = std::pow(10.0, static_cast<double>(next() % 14) - 2);
    double v = static_cast<double>(next() % 1000000007) / 1000000007.0 * scale;
    if (next() % 2) v = -v;
    // Cutting v * 200 to a whole number leaves a multiple of 0.005: 1.237 gives 247, then 1.235.
    if (next() % 4 == 0) v = static_cast<double>(static_cast<long long>(v * 200)) / 200;  // half cents
    values.push_back(v);
    values.push_back(std::nextafter(v, 1e300));
    values.push_back(std::nextafter(v, -1e300));
  }
  for (double v : values) ASSERT_EQ(PlainDecimalText(v), byParts(v)) << v;
}
