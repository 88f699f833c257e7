// NumberValue, NumberText and FormatNumber take quick paths for the common amounts. Their
// texts and values must be exactly those of the full digit-by-digit forms, kept here as they
// were written before the quick paths, over tables of hard cases and many random values.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "console/format.h"

namespace reference {
// These characters are dropped wherever they stand, even between digits. A carriage return is not
// among them, so it ends the number.
bool IsSkipped(char ch) { return ch == ' ' || ch == '\t' || ch == '\n'; }

std::string SignificantDigits(double value, int digits, int& exp) {
  if (!std::isfinite(value)) value = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
  std::string mant;
  mant += buf[0];
  if (digits > 1) mant.append(buf + 2, static_cast<size_t>(digits - 1));
  exp = std::atoi(std::strchr(buf, 'e') + 1);
  return mant;
}

std::string SixteenDigits(double value, int& exp) { return SignificantDigits(value, 16, exp); }

// Takes the shortest digits that read back as the same double, padded with zeros to the 16 that
// SixteenDigits gives. Infinity must be kept out, since its text has no 'e' to find.
std::string NumberTextDigits(double value, int& exp) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  size_t e = sci.find('e');
  std::string mant;
  for (size_t i = 0; i < e; ++i)
    if (sci[i] != '.') mant += sci[i];
  // Some doubles need 17 digits; these are rounded to 16. 0.1 + 0.2 is 0.30000000000000004 at full
  // length and becomes 3 followed by zeros, so it prints as .3.
  if (mant.size() > 16) return SixteenDigits(value, exp);
  exp = std::atoi(sci.c_str() + e + 1);
  mant.resize(16, '0');
  return mant;
}

std::string PlainDigits(double value) {
  if (std::isinf(value)) return "INF";
  const int digits = 16;
  int exp = 0;
  std::string mant = NumberTextDigits(value, exp);
  while (!mant.empty() && mant.back() == '0') mant.pop_back();
  if (mant.empty()) return "0";
  int pointPos = exp + 1;
  // Plain notation holds for pointPos from -15 to 16: 1e15 has 16 and prints in full, 1e16 has 17
  // and becomes 1E+16.
  if (pointPos > digits || pointPos < 1 - digits) {
    char e[64];
    // The digits are printed anew here instead of using mant, so 5e-324, whose shortest form is a
    // single 5, shows as 4.940656458412465E-324.
    std::snprintf(e, sizeof e, "%.*E", digits - 1, std::fabs(value));
    std::string s = e;
    size_t epos = s.find('E');
    std::string m = s.substr(0, epos), x = s.substr(epos + 1);
    while (m.size() > 1 && m.back() == '0') m.pop_back();
    if (m.back() == '.') m.pop_back();
    int xv = std::atoi(x.c_str());
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", xv < 0 ? '-' : '+', std::abs(xv));
    return m + tail;
  }
  std::string out;
  if (pointPos <= 0) {
    // No zero is written before the point: 0.05 has mant "5" and pointPos -1 and gives ".05".
    out = "." + std::string(static_cast<size_t>(-pointPos), '0') + mant;
  } else if (static_cast<int>(mant.size()) <= pointPos) {
    out = mant + std::string(pointPos - mant.size(), '0');
  } else {
    out = mant.substr(0, pointPos) + "." + mant.substr(pointPos);
  }
  return out;
}

// Rounds half up on the 16-digit text, not on the binary value. 2.675 with 2 places has exp 0 and
// shift -13; the first digit cut is 5, so 267 becomes 268 and the result is "2.68", although the
// double lies just under 2.675.
std::string DecimalDigits(double value, int places) {
  int exp = 0;
  std::string mant = SixteenDigits(value, exp);
  int shift = exp - 15 + places;
  std::string n = mant;
  if (shift >= 0) {
    n += std::string(static_cast<size_t>(shift), '0');
  } else {
    size_t cut = static_cast<size_t>(-shift);
    bool up = false;
    // With 2 places, 0.005 cuts all 16 digits and its leading 5 still rounds up to 0.01. A larger
    // cut means the value is under a tenth of the last place, so it becomes zero.
    if (cut > n.size()) {
      n = "0";
    } else {
      up = n[n.size() - cut] >= '5';
      n = n.substr(0, n.size() - cut);
      if (n.empty()) n = "0";
    }
    if (up) {
      // Carries through trailing nines. If all are nines the number grows a digit: 999999.995 with
      // 2 places goes from 99999999 to 100000000, which is 1000000.00.
      int i = static_cast<int>(n.size()) - 1;
      while (i >= 0 && n[i] == '9') n[i--] = '0';
      if (i < 0) {
        n = "1" + n;
      } else {
        ++n[i];
      }
    }
  }
  size_t nz = n.find_first_not_of('0');
  n = nz == std::string::npos ? "0" : n.substr(nz);
  if (static_cast<int>(n.size()) <= places) n = std::string(places + 1 - n.size(), '0') + n;
  if (places == 0) return n;
  return n.substr(0, n.size() - places) + "." + n.substr(n.size() - places);
}

std::string NumberText(double value) {
  // A space takes the place of the plus sign. Negative zero equals 0, so it also gives " 0"
  // without a minus.
  if (value == 0 || std::isnan(value)) return " 0";
  return (value < 0 ? "-" : " ") + PlainDigits(value);
}

// Reads the longest number at the start of the text and ignores the rest, so "12.50*" is 12.5 and
// "$12" is 0.
double NumberValue(const std::string& text) {
  std::string s;
  for (char ch : text)
    if (!IsSkipped(ch)) s += ch;
  size_t i = 0;
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
  bool digits = false, point = false;
  while (i < s.size()) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      digits = true;
      num += s[i++];
    } else if (s[i] == '.' && !point) {
      point = true;
      num += s[i++];
    } else {
      break;
    }
  }
  if (!digits) return 0;
  // D marks an exponent as E does, but strtod does not take it, so "2D-1" is rebuilt as "2e-1".
  // Without digits after it the exponent is dropped: "12e+" is 12.
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    std::string ex = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex += s[j++];
    size_t start = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ex += s[j++];
    if (j > start) num += ex;
  }
  double v = std::strtod(num.c_str(), nullptr);
  if (std::isinf(v)) v = v < 0 ? -1.7976931348623157e308 : 1.7976931348623157e308;
  return v;
}

std::string FormatNumber(const std::string& tmpl, double value) {
  size_t start = std::string::npos;
  for (size_t i = 0; i < tmpl.size(); ++i) {
    if (tmpl[i] == '#' || (tmpl[i] == '.' && i + 1 < tmpl.size() && tmpl[i + 1] == '#')) {
      start = i;
      break;
    }
  }
  if (start == std::string::npos) return tmpl;
  // Two dollar signs make one that moves next to the number, and both places count as positions; a
  // single $ is plain text. "$$####.##" has 6 positions, so 12.5 gives "   $12.50".
  bool floating = start >= 2 && tmpl.compare(start - 2, 2, "$$") == 0;
  size_t fieldStart = floating ? start - 2 : start;
  size_t i = start;
  int intPos = 0, decimals = 0;
  bool point = false;
  while (i < tmpl.size() && tmpl[i] == '#') ++intPos, ++i;
  if (i < tmpl.size() && tmpl[i] == '.') {
    point = true;
    ++i;
    while (i < tmpl.size() && tmpl[i] == '#') ++decimals, ++i;
  }
  size_t fieldEnd = i;
  int positions = intPos + (floating ? 2 : 0);
  if (!std::isfinite(value)) {
    std::string what = std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
    return tmpl.substr(0, fieldStart) + "%" + what + tmpl.substr(fieldEnd);
  }
  std::string digits = DecimalDigits(value, decimals);
  size_t dotAt = digits.find('.');
  std::string intPart = digits.substr(0, dotAt);
  std::string frac = point ? (dotAt == std::string::npos ? "." : digits.substr(dotAt)) : "";
  // The minus depends on the rounded digits, so -0.001 with 2 decimals prints as 0.00.
  bool negative = value < 0 && digits.find_first_not_of("0.") != std::string::npos;
  // A template such as .## has no place for a leading zero, so 0.5 becomes .50 and not an
  // overflow.
  if (intPart == "0" && intPos == 0) intPart.clear();
  std::string lead = intPart;
  if (floating) lead = "$" + lead;
  if (negative) lead = "-" + lead;
  std::string field;
  if (static_cast<int>(lead.size()) > positions) {
    // A number too wide is written in full after a %, which makes the line longer: 1234 in "###"
    // gives "%1234". A minus sign needs a position too.
    field = "%" + lead + frac;
  } else {
    field = std::string(positions - lead.size(), ' ') + lead + frac;
  }
  return tmpl.substr(0, fieldStart) + field + tmpl.substr(fieldEnd);
}
}  // namespace reference

namespace {
const char* const kTemplates[] = {
    "$####.##",    "$#####.##",  " $#####.##", "$#####.##  ",       "$######.##",
    "$#######.##", "BALANCE DUE:$#####.##",    " Unit Price: $$####.##",
    "##########.##", "###########.## *",       "###", ".##", "##.####", "$$##", "#.#"};

// Values where the rounding is hardest: cents and half cents, just off them by an ulp or
// two, the sums of cents a run adds up, and values at the edges of the fields.
std::vector<double> HardValues() {
  std::vector<double> v = {0,        -0.0,       0.005,      0.015,     2.675,     1.005,
                           12.125,   -2.345,     999999.995, 999999.99, 99999.995, 123456,
                           -1234,    0.5,        -0.5,       0.49999999999999994,
                           1e-300,   5e-324,     1e15,       1e16,      123456789012.345,
                           9.95f,    0.1 + 0.2,  1.0 / 3,    -0.001,    -0.005,    4.35,
                           8.345,    1e7,        1e9 / 100,  9999999.995};
  // 37 shares no factor with 100, so the amounts run through every cent ending.
  for (int c = 0; c < 200000; c += 37) {
    for (double half : {0.0, 0.5}) {
      double x = (c + half) / 100.0;
      v.push_back(x);
      v.push_back(-x);
      v.push_back(std::nextafter(x, 0));
      v.push_back(std::nextafter(x, 1e300));
      v.push_back((c + half) * 0.01);
    }
  }
  return v;
}
}  // namespace

TEST(QuickFormatting, FormatNumberIsTheFullRoundingOverHardValues) {
  for (double x : HardValues())
    for (const char* t : kTemplates)
      ASSERT_EQ(FormatNumber(t, x), reference::FormatNumber(t, x)) << t << " " << x;
}

TEST(QuickFormatting, FormatNumberIsTheFullRoundingOverRandomValues) {
  std::mt19937_64 rng(20261221);
  std::uniform_real_distribution<double> mag(-12, 12);
  std::uniform_int_distribution<long long> cents(-2000000000LL, 2000000000LL);
  for (int n = 0; n < 300000; ++n) {
    double x;
    switch (n % 4) {
      // n is a multiple of 4 here, so n % 8 is 0 or 4 and the sign alternates.
      case 0: x = std::pow(10.0, mag(rng)) * (n % 8 ? 1 : -1); break;
      case 1: x = static_cast<double>(cents(rng)) / 100; break;  // a cent amount
      case 2: x = (static_cast<double>(cents(rng)) + 0.5) / 1000; break;  // half a cent
      default: {
        // Sums of cent amounts, as a statement's net is added up.
        x = 0;
        for (int k = 0; k < 4; ++k) x += static_cast<double>(cents(rng) % 1000000) / 100;
      }
    }
    // 15 templates and 4 kinds of value share no factor, so each template meets each kind.
    const char* t = kTemplates[static_cast<size_t>(n) % std::size(kTemplates)];
    ASSERT_EQ(FormatNumber(t, x), reference::FormatNumber(t, x)) << t << " " << x;
    ASSERT_EQ(NumberText(x), reference::NumberText(x)) << x;
  }
}

TEST(QuickFormatting, NumberTextOfWholeNumbers) {
  for (double x : {1.0, 100.0, 100003.0, -7.0, 999999999999999.0, 1e15, 123456789012345.0,
                   4503599627370496.0, 9007199254740993.0, -1e14, 1e20})
    EXPECT_EQ(NumberText(x), reference::NumberText(x)) << x;
  std::mt19937_64 rng(7);
  for (int n = 0; n < 100000; ++n) {
    // Shifting by 0 to 63 bits spreads the values from 64-bit size down to 0 or 1.
    double x = static_cast<double>(rng() >> (n % 64));
    ASSERT_EQ(NumberText(x), reference::NumberText(x)) << x;
    std::string appended = "x";
    AppendNumberText(appended, -x);
    ASSERT_EQ(appended, "x" + reference::NumberText(-x)) << x;
  }
}

TEST(QuickFormatting, NumberValueIsTheFullReading) {
  const char* cases[] = {"12.50*", "  1 234", "$12", "", "-.5", "1,234", "0.06", "1E3x",
                         "2D-1", "\t-7\n", "1.2.3", "+", "-", ".", "-0", "-0.00", "0000.0001",
                         "106.00  ", "100003  ", "- 5", "1 2 . 5 0", "12 E3", "12E", "12e+",
                         "999999999999999", "9999999999999999", "1234567890.12345",
                         "0.1000000000000000000000001", "1.0000000000000000000000", "1e400",
                         "-1e400", ".000000000000000000000000001", "00000000000000000000012.5",
                         "9007199254740993", "4.35", "8.345", "0.30000000000000004", "1.5d2",
                         "+.25", "--1", "+-1", "1-", "3.14159265358979"};
  for (const char* c : cases) {
    double got = NumberValue(c), want = reference::NumberValue(c);
    // Bits are compared because == takes -0.0 and 0.0 as equal: "-0" must give negative zero and
    // "-" plain zero.
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << c << ": " << got << " " << want;
  }
  std::mt19937_64 rng(42);
  // 40 of the 52 characters are digits, so runs of digits are common among the oddities.
  const std::string alphabet = "0123456789012345678901234567890123456789..  -+Ee*$,\t";
  for (int n = 0; n < 300000; ++n) {
    std::string s;
    size_t len = rng() % 24;
    for (size_t k = 0; k < len; ++k) s += alphabet[rng() % alphabet.size()];
    double got = NumberValue(s), want = reference::NumberValue(s);
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "[" << s << "] " << got << " " << want;
  }
  // Amount texts as the files hold them.
  for (int n = 0; n < 200000; ++n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%lld.%02d", n % 5 ? "" : "-",
                  static_cast<long long>(rng() % 100000000), static_cast<int>(rng() % 100));
    double got = NumberValue(buf), want = reference::NumberValue(buf);
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << buf;
  }
}
