#include "console/format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {
bool IsSkipped(char ch) { return ch == ' ' || ch == '\t' || ch == '\n'; }

// The first `digits` significant digits of |value| and the power of ten of the first one:
// |value| = d.ddddddddddddddd x 10^exp.
std::string SignificantDigits(double value, int digits, int& exp) {
  if (!std::isfinite(value)) value = 0;  // the callers give infinities their own text first
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
  std::string mant;
  mant += buf[0];
  if (digits > 1) mant.append(buf + 2, static_cast<size_t>(digits - 1));
  exp = std::atoi(std::strchr(buf, 'e') + 1);
  return mant;
}

std::string SixteenDigits(double value, int& exp) { return SignificantDigits(value, 16, exp); }

// The significant digits of |value| for its number text: the shortest digits that read back
// as the same double when there are no more than 16 of them, else the value rounded to 16.
// A cent amount is seldom exact in binary (97.9 is stored as 97.900000000000005684...), and its
// sixteenth digit is only that noise: the shortest form is what was meant ("97.9").
std::string NumberTextDigits(double value, int& exp) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  size_t e = sci.find('e');
  std::string mant;
  for (size_t i = 0; i < e; ++i)
    if (sci[i] != '.') mant += sci[i];
  if (mant.size() > 16) return SixteenDigits(value, exp);
  exp = std::atoi(sci.c_str() + e + 1);
  mant.resize(16, '0');
  return mant;
}

// Digits of |value| with that many significant digits, trailing zeros dropped; "" for zero.
std::string PlainDigits(double value, int digits = 16) {
  if (std::isinf(value)) return "INF";  // only a damaged file or an absurd entry holds one
  int exp = 0;
  std::string mant = digits == 16 ? NumberTextDigits(value, exp) : SignificantDigits(value, digits, exp);
  while (!mant.empty() && mant.back() == '0') mant.pop_back();
  if (mant.empty()) return "0";
  // exp is the position of the first digit: value = 0.mant * 10^(exp+1)
  int pointPos = exp + 1;  // digits before the point
  if (pointPos > digits || pointPos < 1 - digits) {
    char e[64];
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
    out = "." + std::string(static_cast<size_t>(-pointPos), '0') + mant;
  } else if (static_cast<int>(mant.size()) <= pointPos) {
    out = mant + std::string(pointPos - mant.size(), '0');
  } else {
    out = mant.substr(0, pointPos) + "." + mant.substr(pointPos);
  }
  return out;
}

// |value| with exactly `places` decimals, rounded half away from zero on its decimal form of
// 16 significant digits (so 999999.995 rounds up although the double lies just below it).
std::string DecimalDigits(double value, int places) {
  int exp = 0;
  std::string mant = SixteenDigits(value, exp);
  // Digits as an integer string scaled so that the last `places` digits are decimals.
  int shift = exp - 15 + places;  // value = mant * 10^(exp-15); times 10^places
  std::string n = mant;
  if (shift >= 0) {
    n += std::string(static_cast<size_t>(shift), '0');
  } else {
    size_t cut = static_cast<size_t>(-shift);
    bool up = false;
    if (cut > n.size()) {
      n = "0";
    } else {
      up = n[n.size() - cut] >= '5';
      n = n.substr(0, n.size() - cut);
      if (n.empty()) n = "0";
    }
    if (up) {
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
}  // namespace

std::string NumberText(int16_t value) { return NumberText(static_cast<int32_t>(value)); }

namespace {
// The number text of a whole number, with `tail` after it, laid out in one buffer.
std::string WholeNumberText(int32_t value, std::string_view tail) {
  char buf[24];
  const long long v = value;
  buf[0] = v < 0 ? '-' : ' ';
  char* w = std::to_chars(buf + 1, buf + 12, static_cast<unsigned long long>(v < 0 ? -v : v)).ptr;
  std::string out;
  out.reserve(static_cast<size_t>(w - buf) + tail.size());
  out.append(buf, static_cast<size_t>(w - buf)).append(tail);
  return out;
}
}  // namespace

std::string NumberItem(int32_t value) { return WholeNumberText(value, " "); }
std::string NumberItem(double value) { return NumberText(value) + " "; }

std::string NumberText(int32_t value) { return WholeNumberText(value, {}); }

std::string NumberText(double value) {
  std::string out;
  AppendNumberText(out, value);
  return out;
}

void AppendNumberText(std::string& out, double value) {
  const double a = std::fabs(value);
  // A whole number below 10^15 is its own shortest form: its digits, nothing after them. The
  // whole part found by a conversion is exact at these sizes, and a value that is not whole
  // (or NaN, whose comparisons all fail) differs from it.
  if (a < 1e15) {
    const auto whole = static_cast<unsigned long long>(a);
    if (static_cast<double>(whole) == a) {
      char buf[24];
      buf[0] = value < 0 && whole != 0 ? '-' : ' ';
      char* w = std::to_chars(buf + 1, buf + sizeof buf, whole).ptr;
      out.append(buf, static_cast<size_t>(w - buf));
      return;
    }
  }
  AppendNumberTextReference(out, value);
}

void AppendNumberText(std::string& out, int32_t value) {
  char buf[16];
  const long long v = value;
  buf[0] = v < 0 ? '-' : ' ';
  char* w = std::to_chars(buf + 1, buf + sizeof buf, static_cast<unsigned long long>(v < 0 ? -v : v)).ptr;
  out.append(buf, static_cast<size_t>(w - buf));
}

void AppendNumberTextReference(std::string& out, double value) {
  if (value == 0 || std::isnan(value)) {
    out += " 0";
    return;
  }
  out += value < 0 ? '-' : ' ';
  // A whole number below 10^15 is its own shortest form: its digits, nothing after them.
  double a = std::fabs(value);
  if (a < 1e15 && a == std::floor(a)) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned long long>(a));
    out.append(buf, res.ptr);
    return;
  }
  out += PlainDigits(value);
}

std::string SingleNumberText(float value) {
  if (value == 0 || std::isnan(value)) return " 0";
  return (value < 0 ? "-" : " ") + PlainDigits(static_cast<double>(value), 7);
}

std::string NumberTextTrimmed(double value) { return TrimLeft(NumberText(value)); }

namespace {
// The full reading, for the texts the quick one leaves: exponents and long digit strings.
double NumberValueRead(std::string_view text) {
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
}  // namespace

double NumberValue(std::string_view text) {
  // Most amounts are a few digits with a point: their value is the digits as a whole number
  // (exact in a double up to 15 of them) divided by a power of ten (exact up to 10^22), and
  // that one division rounds exactly as reading the decimal text does.
  static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && IsSkipped(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  unsigned long long whole = 0;
  int significant = 0, places = 0;
  bool digits = false, point = false;
  // Blanks are skipped anywhere among the digits; any other character ends the number.
  for (; p < end; ++p) {
    const char ch = *p;
    const unsigned digit = static_cast<unsigned>(ch - '0');
    if (digit <= 9) {
      digits = true;
      if (whole != 0 || digit != 0) {
        if (++significant > 15) return NumberValueRead(text);
        whole = whole * 10 + digit;
      }
      places += point ? 1 : 0;
    } else if (ch == '.' && !point) {
      point = true;
    } else if (!IsSkipped(ch)) {
      break;
    }
  }
  if (!digits) return 0;
  if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) return NumberValueRead(text);
  if (places > 22) return NumberValueRead(text);
  double v = static_cast<double>(whole) / kTens[places];
  return negative ? -v : v;
}

long RoundToInteger(double value) {
  if (!std::isfinite(value)) return 0;
  if (value > 2147483647.0) return 2147483647L;
  if (value < -2147483648.0) return -2147483647L - 1;
  return std::lrint(value);  // the default rounding mode sends halves to the even neighbour
}

namespace {
// The half and the factor of a rounding to `places` decimals, read from their decimal texts.
struct RoundingConstants {
  double half, factor;
};
RoundingConstants RoundingConstantsFor(int places) {
  std::string h = "0." + std::string(static_cast<size_t>(places), '0') + "5";
  std::string f = "1" + std::string(static_cast<size_t>(places), '0');
  return {std::strtod(h.c_str(), nullptr), std::strtod(f.c_str(), nullptr)};
}
}  // namespace

double RoundToPlaces(double x, int places) {
  if (places < 0) places = 0;
  // The constants of the usual places are read once.
  static const std::array<RoundingConstants, 16> kCommon = [] {
    std::array<RoundingConstants, 16> t{};
    for (int p = 0; p < 16; ++p) t[static_cast<size_t>(p)] = RoundingConstantsFor(p);
    return t;
  }();
  const RoundingConstants k =
      places < 16 ? kCommon[static_cast<size_t>(places)] : RoundingConstantsFor(places);
  const double hv = k.half, fv = k.factor;
  // The sum and the product are kept in extended precision, so that a value stored just
  // below a half (2.675 is 2.67499999...) is not pushed over it by the rounding of x + h.
  long double s = x > 0 ? 1 : (x < 0 ? -1 : 0);
  long double scaled = (static_cast<long double>(x) + s * hv) * fv;
  return static_cast<double>(std::trunc(scaled) / fv);
}

namespace {
// The whole units of |value| at `places` decimals (the value times 10^places, rounded) as the
// decimal rounding below gives them, found without it when that is sure: the decimal form of
// 16 significant digits lies within 5e-8 of the value at these sizes (times 10^places), and
// the product within 6e-8, so a scaled value further than 1e-6 from a half rounds the same
// way from either. False leaves it to the full rounding.
[[gnu::always_inline]] inline bool QuickUnits(double value, int places, unsigned long long& units) {
  static constexpr double kScale[] = {1, 10, 100, 1000, 10000};
  if (places > 4) return false;
  const double y = std::fabs(value) * kScale[places];
  if (!(y < 1e9)) return false;
  // The whole number nearest y, found by adding 2^52 and taking it away again (at these sizes
  // the sum keeps no fraction, and y is neither negative nor NaN here); with no branch on which
  // neighbour it is, whose outcome a list of figures leaves to chance.
  const double nearest = (y + 0x1p52) - 0x1p52;
  if (std::fabs(y - nearest) > 0.5 - 1e-6) return false;
  units = static_cast<unsigned long long>(nearest);
  return true;
}
}  // namespace

double PrintedAmount(double value, int places) {
  if (!std::isfinite(value)) return value;
  places = std::clamp(places, 0, 15);
  double amount;
  unsigned long long units;
  if (QuickUnits(value, places, units)) {
    static constexpr double kScale[] = {1, 10, 100, 1000, 10000};
    amount = static_cast<double>(units) / kScale[places];
  } else {
    amount = std::strtod(DecimalDigits(value, places).c_str(), nullptr);
  }
  return value < 0 ? -amount : amount;
}

std::string FormatNumber(std::string_view tmpl, double value) {
  std::string out;
  AppendFormatNumber(out, tmpl, value);
  return out;
}

namespace {
// The numeric field of a number template: an optional "$$", then "#"s, then optionally "."
// and "#"s; the text before and after it is copied as it stands.
// False when the template has no field: no "#" at all.
bool FindNumberField(std::string_view tmpl, FigureField& f) {
  // The field starts at the first "#", or at the point just before it.
  size_t start = tmpl.find('#');
  if (start == std::string_view::npos) return false;
  if (start > 0 && tmpl[start - 1] == '.') --start;
  f.floating = start >= 2 && tmpl.compare(start - 2, 2, "$$") == 0;
  f.fieldStart = f.floating ? start - 2 : start;
  size_t i = start;
  while (i < tmpl.size() && tmpl[i] == '#') ++f.intPos, ++i;
  if (i < tmpl.size() && tmpl[i] == '.') {
    f.point = true;
    ++i;
    while (i < tmpl.size() && tmpl[i] == '#') ++f.decimals, ++i;
  }
  f.fieldEnd = i;
  return true;
}

// The rounded value's integer part and decimals ("1234" and "50"), in the buffers given or
// in `slow` when the full decimal rounding is needed.
struct RoundedParts {
  char intBuf[24], fracBuf[8];
  std::string slow;
  std::string_view intPart, fracDigits;
  bool negative = false;
};

void RoundForField(double value, int decimals, RoundedParts& r) {
  unsigned long long units;
  if (QuickUnits(value, decimals, units)) {
    static constexpr unsigned long long kTens[] = {1, 10, 100, 1000, 10000};
    unsigned long long whole = units / kTens[decimals], part = units % kTens[decimals];
    auto res = std::to_chars(r.intBuf, r.intBuf + sizeof r.intBuf, whole);
    r.intPart = std::string_view(r.intBuf, static_cast<size_t>(res.ptr - r.intBuf));
    for (int d = decimals - 1; d >= 0; --d, part /= 10)
      r.fracBuf[d] = static_cast<char>('0' + part % 10);
    r.fracDigits = std::string_view(r.fracBuf, static_cast<size_t>(decimals));
    r.negative = value < 0 && units != 0;
    return;
  }
  r.slow = DecimalDigits(value, decimals);  // "1234.50"
  size_t dotAt = r.slow.find('.');
  r.intPart = std::string_view(r.slow).substr(0, dotAt);
  if (dotAt != std::string::npos) r.fracDigits = std::string_view(r.slow).substr(dotAt + 1);
  r.negative = value < 0 && r.slow.find_first_not_of("0.") != std::string::npos;
}

// The field laid out: blanks to its width (or "%" when the figure is wider), the sign, the
// floating "$", the digits, the point and the decimals.
void AppendField(std::string& out, const FigureField& nf, RoundedParts& r) {
  if (r.intPart == "0" && nf.intPos == 0) r.intPart = {};
  const size_t positions = static_cast<size_t>(nf.Positions());
  size_t lead = r.intPart.size() + (nf.floating ? 1 : 0) + (r.negative ? 1 : 0);
  // The field is laid out in a buffer of its own and added in one piece.
  char field[64];
  std::string longField;
  const size_t need = std::max(lead + 1, positions) + 1 + r.fracDigits.size();
  char* f = need <= sizeof field ? field : (longField.resize(need), longField.data());
  char* w = f;
  if (lead > positions) {
    *w++ = '%';
  } else {
    std::memset(w, ' ', positions - lead);
    w += positions - lead;
  }
  if (r.negative) *w++ = '-';
  if (nf.floating) *w++ = '$';
  // (An empty part may have no bytes at all to copy from.)
  if (!r.intPart.empty()) std::memcpy(w, r.intPart.data(), r.intPart.size());
  w += r.intPart.size();
  if (nf.point) {
    *w++ = '.';
    if (!r.fracDigits.empty()) std::memcpy(w, r.fracDigits.data(), r.fracDigits.size());
    w += r.fracDigits.size();
  }
  out.append(f, static_cast<size_t>(w - f));
}
}  // namespace

// 1. the field in the template (FindNumberField); none: the template as it stands
// 2. a value beyond any field: the overflow mark and what the value is
// 3. the value rounded to the field's decimals (RoundForField)
// 4. the text before the field, the field (AppendField), the text after it
void AppendFormatNumberReference(std::string& out, std::string_view tmpl, double value) {
  FigureField nf;
  if (!FindNumberField(tmpl, nf)) {
    out += tmpl;
    return;
  }
  if (!std::isfinite(value)) {
    out += tmpl.substr(0, nf.fieldStart);
    out += '%';
    out += std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
    out += tmpl.substr(nf.fieldEnd);
    return;
  }
  RoundedParts r;
  RoundForField(value, nf.decimals, r);
  out += tmpl.substr(0, nf.fieldStart);
  AppendField(out, nf, r);
  out += tmpl.substr(nf.fieldEnd);
}

namespace {
// The field of a template found as FindNumberField finds it, in one pass over plain bytes.
bool FindFieldQuickly(std::string_view tmpl, FigureField& f) {
  const char* const p = tmpl.data();
  const size_t n = tmpl.size();
  const void* hash = n == 0 ? nullptr : std::memchr(p, '#', n);
  if (hash == nullptr) return false;
  size_t i = static_cast<size_t>(static_cast<const char*>(hash) - p);
  if (i > 0 && p[i - 1] == '.') --i;
  f.floating = i >= 2 && p[i - 2] == '$' && p[i - 1] == '$';
  f.fieldStart = f.floating ? i - 2 : i;
  for (; i < n && p[i] == '#'; ++i) ++f.intPos;
  if (i < n && p[i] == '.') {
    f.point = true;
    for (++i; i < n && p[i] == '#'; ++i) ++f.decimals;
  }
  f.fieldEnd = i;
  return true;
}

// The fields of the templates met last, so that a report printing the same few templates line
// after line reads each of them once. An entry is known by where its text lies and by the text
// itself (a line built in a reused buffer may hold another template at the same place).
constexpr size_t kKeptTemplate = 48, kKeptTemplates = 16;
struct KeptField {
  const char* at = nullptr;
  size_t size = 0;
  FigureField field;
  bool hasField = false;
  char text[kKeptTemplate];
};

// Whether the kept text is the template's (of the same size), compared eight bytes at a time.
bool SameText(const char* kept, std::string_view tmpl) {
  const char* p = tmpl.data();
  size_t n = tmpl.size();
  if (n < 8) {
    for (size_t i = 0; i < n; ++i)
      if (kept[i] != p[i]) return false;
    return true;
  }
  uint64_t a, b, diff = 0;
  for (size_t i = 0; i + 8 <= n; i += 8) {
    std::memcpy(&a, kept + i, 8);
    std::memcpy(&b, p + i, 8);
    diff |= a ^ b;
  }
  std::memcpy(&a, kept + n - 8, 8);  // the last eight, which may overlap the ones before
  std::memcpy(&b, p + n - 8, 8);
  return (diff | (a ^ b)) == 0;
}

// Blanks from b up to end, eight at a time where there are eight.
[[gnu::always_inline]] inline void FillBlanks(char* b, char* end) {
  const size_t n = static_cast<size_t>(end - b);
  if (n >= 8) {
    for (; b + 8 <= end; b += 8) std::memcpy(b, "        ", 8);
    std::memcpy(end - 8, "        ", 8);
    return;
  }
  // Two overlapping stores of four or of two, or one blank (a loop here becomes a call).
  if (n >= 4) {
    std::memcpy(b, "    ", 4);
    std::memcpy(end - 4, "    ", 4);
  } else if (n >= 2) {
    std::memcpy(b, "  ", 2);
    std::memcpy(end - 2, "  ", 2);
  } else if (n == 1) {
    *b = ' ';
  }
}

// False when the template has no field. Templates longer than an entry are read every time.
bool FieldOf(std::string_view tmpl, FigureField& f) {
  if (tmpl.size() > kKeptTemplate) return FindFieldQuickly(tmpl, f);
  thread_local KeptField kept[kKeptTemplates];
  const auto where = reinterpret_cast<uintptr_t>(tmpl.data());
  KeptField& k = kept[((where >> 3) ^ (where >> 9) ^ tmpl.size()) % kKeptTemplates];
  if (k.at != tmpl.data() || k.size != tmpl.size() || !SameText(k.text, tmpl)) {
    k.at = tmpl.data();
    k.size = tmpl.size();
    if (tmpl.size() != 0) std::memcpy(k.text, tmpl.data(), tmpl.size());
    k.field = FigureField{};
    k.hasField = FindFieldQuickly(tmpl, k.field);
  }
  f = k.field;
  return k.hasField;
}

// "00" to "99", two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr uint32_t kTens[] = {1,      10,      100,      1000,      10000,
                              100000, 1000000, 10000000, 100000000, 1000000000};

// The `count` last digits of n written backwards before end (leading zeros where n has fewer).
[[gnu::always_inline]] inline char* DigitsBackwards(char* end, uint32_t n, int count) {
  if (count == 2) {  // cents, the usual decimals
    std::memcpy(end -= 2, kDigitPairs + 2 * n, 2);
    return end;
  }
  for (; count >= 2; count -= 2, n /= 100) std::memcpy(end -= 2, kDigitPairs + 2 * (n % 100), 2);
  if (count == 1) *--end = static_cast<char>('0' + n % 10);
  return end;
}

// All the digits of n (at least one) written backwards before end.
[[gnu::always_inline]] inline char* WholeBackwards(char* end, uint32_t n) {
  for (; n >= 100; n /= 100) std::memcpy(end -= 2, kDigitPairs + 2 * (n % 100), 2);
  if (n >= 10) {
    std::memcpy(end -= 2, kDigitPairs + 2 * n, 2);
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
}

// The whole units and the decimals of `units` at that many places (at most 4): a division by
// a constant each, which is a multiplication.
[[gnu::always_inline]] inline uint32_t SplitUnits(uint32_t units, int places, uint32_t& decimals) {
  switch (places) {
    case 0: decimals = 0; return units;
    case 1: decimals = units % 10; return units / 10;
    case 2: decimals = units % 100; return units / 100;
    case 3: decimals = units % 1000; return units / 1000;
    default: decimals = units % 10000; return units / 10000;
  }
}

// The whole units and decimals of a figure whose units at the field's decimals are `units`,
// when the figure fits its field: its whole digits ("0" for none, nothing in a field with no
// place before its point) beside the floating "$" and the sign in the field's places.
[[gnu::always_inline]] inline bool FitsField(const FigureField& nf, uint32_t units, bool negative, uint32_t& whole,
               uint32_t& decimals) {
  whole = SplitUnits(units, nf.decimals, decimals);
  // The places the whole digits have beside the "$" and the sign.
  const int room = nf.Positions() - (nf.floating ? 1 : 0) - (negative ? 1 : 0);
  return whole == 0 ? room >= (nf.intPos > 0 ? 1 : 0)
                    : room > 0 && (room >= 10 || whole < kTens[room]);
}

// A fitting figure written over the field of the template's text at line, as AppendField lays
// it out (the field then takes exactly the template's own places), from the right: the
// decimals, the point, the whole digits, the floating "$", the sign, blanks to its start.
[[gnu::always_inline]] inline void WriteFieldOver(char* line, const FigureField& nf, uint32_t whole, uint32_t decimals,
                    bool negative) {
  char* w = line + nf.fieldEnd;
  if (nf.point) {
    w = DigitsBackwards(w, decimals, nf.decimals);
    *--w = '.';
  }
  if (whole != 0) {
    w = WholeBackwards(w, whole);
  } else if (nf.intPos > 0) {
    *--w = '0';
  }
  if (nf.floating) *--w = '$';
  if (negative) *--w = '-';
  FillBlanks(line + nf.fieldStart, w);
}

// The line of a template and a value whose units at the field's decimals are `units`, when the
// figure fits its field: the template added as it stands and its field written over. False,
// with out untouched, when the figure is wider than its field.
bool AppendFittingLine(std::string& out, std::string_view tmpl, const FigureField& nf,
                       uint32_t units, bool negative) {
  uint32_t whole = 0, decimals = 0;
  if (!FitsField(nf, units, negative, whole, decimals)) return false;
  const size_t at = out.size();
  out.append(tmpl);
  WriteFieldOver(out.data() + at, nf, whole, decimals, negative);
  return true;
}

// n bytes from p to at: a short text in two overlapping stores, a longer one by memcpy.
void CopyShort(char* at, const char* p, size_t n) {
  if (n >= 8 && n <= 16) {
    std::memcpy(at, p, 8);
    std::memcpy(at + n - 8, p + n - 8, 8);
  } else if (n != 0) {
    std::memcpy(at, p, n);
  }
}
}  // namespace

// 1. the field in the template (FieldOf, read once for the templates met last); none: the
//    template as it stands
// 2. the value's units at the field's decimals where they are sure (QuickUnits), and a figure
//    that fits written over the template's field (AppendFittingLine)
// 3. anything else (wider figures, many decimals, rounding near a half, infinities): the
//    plain path
void AppendFormatNumber(std::string& out, std::string_view tmpl, double value) {
  FigureField nf;
  if (!FieldOf(tmpl, nf)) {
    out += tmpl;
    return;
  }
  unsigned long long units;
  if (QuickUnits(value, nf.decimals, units) &&
      AppendFittingLine(out, tmpl, nf, static_cast<uint32_t>(units), value < 0 && units != 0))
    return;
  AppendFormatNumberReference(out, tmpl, value);
}

NumberTemplate::NumberTemplate(std::string_view tmpl) : text(tmpl) {
  hasField = FindFieldQuickly(tmpl, field);
}

// As AppendFormatNumber above, with the field read when the template was made.
void AppendFormatNumber(std::string& out, const NumberTemplate& tmpl, double value) {
  if (!tmpl.hasField) {
    out += tmpl.text;
    return;
  }
  const FigureField& nf = tmpl.field;
  unsigned long long units;
  if (QuickUnits(value, nf.decimals, units) &&
      AppendFittingLine(out, tmpl.text, nf, static_cast<uint32_t>(units), value < 0 && units != 0))
    return;
  AppendFormatNumberReference(out, tmpl.text, value);
}

bool PutFittingFigure(char* at, const NumberTemplate& tmpl, double value) {
  if (!tmpl.hasField) {
    CopyShort(at, tmpl.text.data(), tmpl.text.size());
    return true;
  }
  const FigureField& nf = tmpl.field;
  unsigned long long units;
  if (!QuickUnits(value, nf.decimals, units)) return false;
  const bool negative = value < 0 && units != 0;
  uint32_t whole = 0, decimals = 0;
  if (!FitsField(nf, static_cast<uint32_t>(units), negative, whole, decimals)) return false;
  CopyShort(at, tmpl.text.data(), tmpl.text.size());
  WriteFieldOver(at, nf, whole, decimals, negative);
  return true;
}

char* PutNumberText(char* at, int32_t value) {
  *at = value < 0 ? '-' : ' ';
  const uint32_t n = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  int digits = 1;
  while (digits < 10 && n >= kTens[digits]) ++digits;
  char* const end = at + 1 + digits;
  WholeBackwards(end, n);
  return end;
}

std::string MoneyText(double amount) {
  std::string t = TrimRight(NumberText(amount));
  size_t dot = t.find('.');
  if (dot == std::string::npos) {
    t += ".00";
  } else if (dot + 1 <= 6 && t.size() - dot - 1 < 2) {
    t += "0";
  }
  return TrimLeft(t);
}

std::string PlainDecimalText(double amount) {
  long long cents = std::llround(RoundToPlaces(amount, 2) * 100.0);
  bool negative = cents < 0;
  unsigned long long c = negative ? 0ULL - static_cast<unsigned long long>(cents)
                                  : static_cast<unsigned long long>(cents);
  // Laid out in one buffer: the sign, the whole units, the point and two digits of cents.
  char buf[32];
  char* w = buf;
  if (negative) *w++ = '-';
  w = std::to_chars(w, buf + sizeof buf - 3, c / 100).ptr;
  *w++ = '.';
  *w++ = static_cast<char>('0' + c % 100 / 10);
  *w++ = static_cast<char>('0' + c % 10);
  return std::string(buf, static_cast<size_t>(w - buf));
}

std::string TrimLeft(const std::string& s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? "" : s.substr(i);
}

std::string TrimRight(const std::string& s) {
  size_t i = s.find_last_not_of(' ');
  return i == std::string::npos ? "" : s.substr(0, i + 1);
}

std::string Trim(const std::string& s) { return TrimLeft(TrimRight(s)); }

std::string UpperCase(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

std::string PadRight(const std::string& s, size_t width) {
  if (s.size() >= width) return s.substr(0, width);
  return s + std::string(width - s.size(), ' ');
}

std::string Spaces(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : ""; }
