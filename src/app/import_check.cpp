/*
 * Checks an import's text from the whole file down to a single value. The checks of the file, its
 * rows and its header add their own messages to an ImportProblems the caller passes through them
 * all, so one run can gather many. The value parsers know nothing of lines or columns: they return
 * false, and the caller joins PlaceText to a reason of its own. Dates and tax rates are also
 * rewritten here into the text the record stores, so a caller keeps the parser's output and not
 * the file's value.
 */
#include "app/import_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>

#include "app/csvio.h"
#include "console/charnames.h"
#include "console/cp437.h"
#include "console/files.h"
#include "console/format.h"
#include "console/quoted.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "customers/store/recordscan.h"

// ---- Problems --------------------------------------------------------------------------

void ImportProblems::Add(const std::string& text) {
  // Once shown is full it stays full, so more rises only when shown is not empty; empty() relies
  // on that and looks at shown alone.
  if (static_cast<int>(shown.size()) < kProblemsShown)
    shown.push_back(text);
  else
    ++more;
}

std::vector<std::string> ImportProblems::Lines() const {
  std::vector<std::string> lines = shown;
  if (more > 0) lines.push_back("and " + std::to_string(more) + " more problem" + (more == 1 ? "" : "s"));
  return lines;
}

namespace {
// A value as a message shows it: quoted, and cut after 40 characters.
std::string Shown(const std::string& value) {
  std::string v;
  size_t chars = 0, i = 0;
  while (i < value.size() && chars < 40) {
    // Steps by whole characters so that the cut never splits one. The minimum of 1 keeps the loop
    // moving on a byte that starts no character, and append stops at the end of the text if a last
    // character is incomplete.
    size_t n = std::max<size_t>(1, Utf8Length(static_cast<unsigned char>(value[i])));
    v.append(value, i, n);
    i += n;
    ++chars;
  }
  if (i < value.size()) v += "...";
  return "\"" + v + "\"";
}
}  // namespace

std::string PlaceText(const CellPlace& at) {
  return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + " (" +
         at.columnName + "): " + Shown(at.value) + " ";
}

// ---- The file --------------------------------------------------------------------------

bool CheckUtf8(const std::string& text, ImportProblems& problems, bool* ascii) {
  const char* p = text.data();
  const size_t n = text.size();
  int decodedLineEnds = 0;  // line ends written in more bytes than one (an overlong form)
  bool plain = true;        // no byte of 0x80 or more, and no NUL
  constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  for (size_t i = 0; i < n;) {
    // Bytes below 0x80 are characters of their own: eight at a time where they come together
    // (a NUL among them found as a byte that borrows when one is taken from each).
    uint64_t eight = 0;
    // The bounds test must come first, since memcpy reads eight bytes; the copy also avoids a
    // misaligned read. A block with any high byte, and the last seven bytes or fewer, fall through
    // to the single steps below.
    if (i + 8 <= n && (std::memcpy(&eight, p + i, 8), (eight & kHighs) == 0)) {
      // With no high bits set, only a zero byte can start a borrow: 0x00 less 1 becomes 0xFF,
      // while 0x01 to 0x7F stay below 0x80.
      plain = plain && ((eight - kOnes) & ~eight & kHighs) == 0;
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(p[i]) < 0x80) {
      plain = plain && p[i] != '\0';
      ++i;
      continue;
    }
    plain = false;
    char32_t ch = 0;
    size_t used = DecodeUtf8(text, i, ch);
    if (used == 0) {
      // Lines are counted only on failure, which keeps the usual pass fast. std::count sees
      // one-byte line ends alone, so those decoded from longer forms are added.
      const int line = 1 + static_cast<int>(std::count(p, p + i, '\n')) + decodedLineEnds;
      problems.Add("the file is not UTF-8: line " + std::to_string(line) +
                   " is the first that is not (save it from the spreadsheet as CSV UTF-8)");
      return false;
    }
    if (ch == '\n') ++decodedLineEnds;
    i += used;
  }
  // Reached only when the whole text decoded; after a failure *ascii keeps what the caller had in
  // it.
  if (ascii) *ascii = plain;
  return true;
}

CsvParse ParseImportCsv(const std::string& text, ImportProblems& problems) {
  CsvParse parsed = ParseCsv(text);
  if (!parsed.ok) {
    problems.Add(parsed.error);
    // Drops rows read before the error, so a caller cannot take part of a file for the whole.
    parsed.rows.clear();
  } else if (parsed.rows.empty()) {
    problems.Add("the file holds no header row");
  }
  return parsed;
}

bool CheckImportCsvShape(const std::string& text, ImportProblems& problems, size_t* rows) {
  CsvShape shape = CheckCsvShape(text);
  if (!shape.ok) {
    problems.Add(shape.error);
    return false;
  }
  if (shape.rows == 0) {
    problems.Add("the file holds no header row");
    return false;
  }
  // The count includes the header, so a file with a header and no data gives 1; callers subtract
  // it to get the data rows.
  if (rows) *rows = shape.rows;
  return true;
}

bool RowFitsHeader(int line, size_t values, size_t columns, ImportProblems& problems) {
  if (values == columns) return true;
  problems.Add("line " + std::to_string(line) + ": " + std::to_string(values) + " values, the header names " +
               std::to_string(columns));
  return false;
}

// ---- Values ----------------------------------------------------------------------------

std::string_view TrimmedView(std::string_view s) {
  // Only the space character is trimmed; tabs stay and make the number and date parsers fail. The
  // result points into the caller's text, which must outlive it, and text of blanks alone gives an
  // empty view.
  size_t from = 0, to = s.size();
  while (from < to && s[from] == ' ') ++from;
  while (to > from && s[to - 1] == ' ') --to;
  return s.substr(from, to - from);
}

bool PlainAscii(std::string_view s) {
  for (char c : s)
    if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool ToCp437Checked(std::string_view utf8, std::string& out, std::string& why) {
  // Plain ASCII but NUL is its own code page 437 form.
  if (PlainAscii(utf8)) {
    out.assign(utf8);
    return true;
  }
  // From here out is cleared before utf8 is copied, so utf8 must not be a view of out. On failure
  // out holds the characters converted before the bad one.
  out.clear();
  const std::string text(utf8);
  for (size_t i = 0; i < text.size();) {
    char32_t ch = 0;
    size_t used = DecodeUtf8(text, i, ch);
    if (used == 0) {
      why = "is not UTF-8";
      return false;
    }
    int code = UnicodeToCp437(ch);
    // Zero is refused along with negative codes, so no NUL byte gets into a stored field by this
    // path.
    if (code <= 0) {
      why = "holds " + CharacterName(ch) + ", which code page 437 has no form for";
      return false;
    }
    out += static_cast<char>(code);
    i += used;
  }
  return true;
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal's form (a trimmed text): optional sign, digits with at most one point.
bool DecimalForm(std::string_view t) {
  // Keeps out forms strtod would take, such as "1e5", "0x10", "inf" and "nan". "5." and ".5" pass;
  // ".", "+" and empty text do not, as they have no digit.
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (IsDigit(t[i])) {
      digits = true;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

// The value of a decimal of that form.
double DecimalValue(std::string_view t) {
  // strtod needs a terminating NUL, which a view does not promise. Texts of up to 63 characters
  // are copied to the stack to spare an allocation.
  char small[64];
  if (t.size() < sizeof small) {
    std::memcpy(small, t.data(), t.size());
    small[t.size()] = '\0';
    return std::strtod(small, nullptr);
  }
  return std::strtod(std::string(t).c_str(), nullptr);
}

// Whether a decimal of at most 15 characters is from 0 to 1. It has fewer digits than a double
// holds, so its digits decide as its value would: a whole part of 0, or 1 with a fraction of
// zeros, and no sign of minus before anything but zeros.
constexpr size_t kShortDecimal = 15;
bool ShortDecimalFromZeroToOne(std::string_view t) {
  if (!DecimalForm(t)) return false;
  size_t i = 0;
  // t[0] exists here because DecimalForm has refused empty text.
  const bool negative = t[0] == '-';
  if (t[0] == '-' || t[0] == '+') ++i;
  size_t point = t.find('.', i);
  if (point == std::string_view::npos) point = t.size();
  std::string_view whole = t.substr(i, point - i);
  while (!whole.empty() && whole[0] == '0') whole.remove_prefix(1);
  bool fraction = false;
  for (size_t k = point + 1; k < t.size(); ++k) fraction = fraction || t[k] != '0';
  if (negative && (fraction || !whole.empty())) return false;
  // Leading zeros are gone, so "00.5" leaves an empty whole part and passes. "1.00" leaves "1"
  // with no fraction and passes; "1.01" and "2" fail. "-0.0" passed the sign test above.
  if (whole.size() > 1 || (whole.size() == 1 && (whole[0] > '1' || fraction))) return false;
  return true;
}
}  // namespace

bool ParseDecimal(std::string_view text, double& value) {
  const std::string_view t = TrimmedView(text);
  if (!DecimalForm(t)) return false;
  value = DecimalValue(t);
  // A form that is right can still overflow to infinity, which is refused here; value has been
  // written by then, so use it only on true.
  return std::isfinite(value);
}

bool IsDecimal(std::string_view text) {
  const std::string_view t = TrimmedView(text);
  // Under 300 digits a decimal is well within a double's range.
  if (t.size() <= 300) return DecimalForm(t);
  double v = 0;
  return ParseDecimal(t, v);
}

bool ParseWhole(std::string_view text, long long& value) {
  const std::string_view t = TrimmedView(text);
  size_t i = t.empty() || (t[0] != '-' && t[0] != '+') ? 0 : 1;
  // The limit of 18 characters counts the sign and leading zeros, and keeps v below 10^18, well
  // inside a long long, so the loop needs no overflow test. A lone sign or empty text fails here
  // too.
  if (i >= t.size() || t.size() > 18) return false;
  long long v = 0;
  for (size_t k = i; k < t.size(); ++k) {
    if (!IsDigit(t[k])) return false;
    v = v * 10 + (t[k] - '0');
  }
  value = t[0] == '-' ? -v : v;
  return true;
}

namespace {
// The number of the n digits at from; -1 when any of them is not a digit.
int DigitsValue(std::string_view t, size_t from, size_t n) {
  int v = 0;
  for (size_t k = from; k < from + n; ++k) {
    if (k >= t.size() || !IsDigit(t[k])) return -1;
    v = v * 10 + (t[k] - '0');
  }
  return v;
}
int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Indexes with month - 1, so month must already be known to be 1 to 12.
  return month == 2 && leap ? 29 : days[month - 1];
}
}  // namespace

bool ParseImportDate(std::string_view text, std::string& stored) {
  const std::string_view t = TrimmedView(text);
  int year = -1, month = -1, day = -1;
  if (t.size() == 8 && t[2] == '-' && t[5] == '-') {
    month = DigitsValue(t, 0, 2);
    day = DigitsValue(t, 3, 2);
    const int yy = DigitsValue(t, 6, 2);
    // The two-digit window: 65 becomes 2065 and 66 becomes 1966.
    if (yy >= 0) year = yy <= 65 ? 2000 + yy : 1900 + yy;
  } else if (t.size() == 10 && t[4] == '-' && t[7] == '-') {
    year = DigitsValue(t, 0, 4);
    month = DigitsValue(t, 5, 2);
    day = DigitsValue(t, 8, 2);
    // Only years inside the same window are taken, because the stored form keeps two digits and
    // would otherwise read back as another century.
    if (year >= 0 && (year < 1966 || year > 2065)) return false;
  }
  // Any other layout leaves year at -1 and fails. The month tests must precede DaysInMonth.
  // "2024-02-29" is stored as "02-29-24", while "02-29-23" fails because that February has 28
  // days.
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  const int yy = year % 100;
  const char out[8] = {static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10), '-',
                       static_cast<char>('0' + day / 10),   static_cast<char>('0' + day % 10),   '-',
                       static_cast<char>('0' + yy / 10),    static_cast<char>('0' + yy % 10)};
  stored.assign(out, sizeof out);
  return true;
}

bool ParseTaxRate(std::string_view text, std::string& stored) {
  const std::string_view t = TrimmedView(text);
  double v = 0;
  if (!t.empty() && t.back() == '%') {
    // ParseDecimal trims again, which allows the blank in "7.25 %". A lone "%" leaves empty text
    // and fails.
    if (!ParseDecimal(t.substr(0, t.size() - 1), v) || v < 0 || v > 100) return false;
    // The fraction to the digits the percentage was written with: 7.25 % is .0725 exactly.
    stored = NumberTextTrimmed(RoundToPlaces(v / 100, 10));
    return true;
  }
  // The conditional covers the whole line: up to 15 characters are judged by their digits alone,
  // and v is parsed and compared only for longer texts.
  if (t.size() <= kShortDecimal ? !ShortDecimalFromZeroToOne(t) : !ParseDecimal(t, v) || v < 0 || v > 1)
    return false;
  stored.assign(t);
  return true;
}

void AddHeaderProblems(const std::vector<std::string>& unknown, const std::vector<std::string>& twice,
                       ImportProblems& problems) {
  // Each list becomes one message, so however many columns are wrong, a header takes at most two
  // of the places in shown here.
  auto listed = [](const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + ("'" + n + "'");
    return out;
  };
  if (!unknown.empty()) problems.Add("line 1: unknown columns " + listed(unknown));
  if (!twice.empty()) problems.Add("line 1: columns named twice " + listed(twice));
}

// Spaces, punctuation and bytes outside ASCII drop out, so "First name" and "FIRST-NAME" both give
// "FIRSTNAME". "#" is kept, so "ACCT #" and "ACCT" stay different keys. A name with none of the
// kept characters gives an empty key, which the caller has to treat as unknown.
std::string HeaderKey(const std::string& name) {
  std::string key;
  for (unsigned char ch : UpperCase(name))
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '#') key += static_cast<char>(ch);
  return key;
}
