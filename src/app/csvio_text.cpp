#include "app/csvio_text.h"

#include <cctype>
#include <charconv>
#include <cstring>

#include "console/cp437.h"
#include "console/csv.h"
#include "console/format.h"
#include "console/quoted.h"

namespace {
// The text without trailing blanks and NULs and without leading blanks.
std::string_view Trimmed(std::string_view s) {
  size_t end = s.size();
  while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\0')) --end;
  size_t start = 0;
  while (start < end && s[start] == ' ') ++start;
  return s.substr(start, end - start);
}

// True when the text is its own CSV value and its own UTF-8: printable ASCII without a comma
// or a double quote (a 127 is not printable, so a text that has one takes the long way).
bool IsPlainAscii(std::string_view s) {
  for (char ch : s) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b >= 0x7F || ch == ',' || ch == '"') return false;
  }
  return true;
}

char* Put(char* w, std::string_view s) {
  std::memcpy(w, s.data(), s.size());
  return w + s.size();
}

// The text as a string, a 127 in it read as a double quote when asked.
std::string Unquoted(std::string_view s, bool delsAreQuotes) {
  std::string text(s);
  if (delsAreQuotes) TurnDelsToQuotes(text);
  return text;
}

bool IsDateForm(std::string_view t) {
  auto digits = [&](size_t at) {
    return std::isdigit(static_cast<unsigned char>(t[at])) && std::isdigit(static_cast<unsigned char>(t[at + 1]));
  };
  return t.size() == 8 && digits(0) && t[2] == '-' && digits(3) && t[5] == '-' && digits(6);
}

// The cents of an amount text of the usual form (blanks, an optional minus, at most twelve
// digits with at most two after an optional point, blanks), whose value rounded to cents is
// exactly those digits: false for any other text.
bool PlainCents(std::string_view t, bool& negative, unsigned long long& cents) {
  size_t i = 0, n = t.size();
  while (i < n && t[i] == ' ') ++i;
  while (n > i && t[n - 1] == ' ') --n;
  negative = i < n && t[i] == '-';
  if (negative) ++i;
  unsigned long long whole = 0;
  int digits = 0, places = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char ch = t[i];
    if (ch >= '0' && ch <= '9') {
      if (++digits > 12 || (point && ++places > 2)) return false;
      whole = whole * 10 + static_cast<unsigned>(ch - '0');
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  cents = places == 2 ? whole : places == 1 ? whole * 10 : whole * 100;
  return true;
}
}  // namespace

std::string CsvText(std::string_view stored, bool delsAreQuotes) {
  std::string text = Unquoted(stored, delsAreQuotes);
  return Utf8FromCp437(Trimmed(text));
}

std::string IsoDateText(const std::string& text) {
  if (!IsDateForm(text)) return text;
  int yy = std::stoi(text.substr(6, 2));
  return std::string(yy <= 65 ? "20" : "19") + text.substr(6, 2) + "-" + text.substr(0, 2) + "-" + text.substr(3, 2);
}

char* PutCsvValue(char* w, std::string_view value) {
  std::string quoted;
  AppendCsvValue(quoted, value);
  return Put(w, quoted);
}

char* PutCsvText(char* w, std::string_view stored, bool delsAreQuotes) {
  const std::string_view t = Trimmed(stored);
  if (IsPlainAscii(t)) return Put(w, t);
  return PutCsvValue(w, CsvText(t, delsAreQuotes));
}

char* PutCsvDate(char* w, std::string_view stored, bool delsAreQuotes, bool isoDates) {
  const std::string_view t = Trimmed(stored);
  if (!IsPlainAscii(t)) {
    std::string text = CsvText(t, delsAreQuotes);
    return PutCsvValue(w, isoDates ? IsoDateText(text) : text);
  }
  if (!isoDates || !IsDateForm(t)) return Put(w, t);
  const bool twentieth = (t[6] - '0') * 10 + (t[7] - '0') > 65;
  w = Put(w, twentieth ? "19" : "20");
  w = Put(w, t.substr(6, 2));
  *w++ = '-';
  w = Put(w, t.substr(0, 2));
  *w++ = '-';
  return Put(w, t.substr(3, 2));
}

char* PutCsvAmount(char* w, std::string_view stored) {
  if (stored.find_first_not_of(' ') == std::string_view::npos) return w;
  bool negative = false;
  unsigned long long cents = 0;
  if (!PlainCents(stored, negative, cents))
    return Put(w, PlainDecimalText(RoundToPlaces(NumberValue(stored), 2)));
  // Laid out as PlainDecimalText lays out its cents: the sign, the whole units, the point and
  // two digits (no sign on a zero).
  if (negative && cents != 0) *w++ = '-';
  w = std::to_chars(w, w + 20, cents / 100).ptr;
  *w++ = '.';
  *w++ = static_cast<char>('0' + cents % 100 / 10);
  *w++ = static_cast<char>('0' + cents % 10);
  return w;
}

char* PutCsvTrimmed(char* w, std::string_view stored, bool delsAreQuotes) {
  const size_t start = stored.find_first_not_of(' ');
  if (start == std::string_view::npos) return w;
  const std::string_view t = stored.substr(start, stored.find_last_not_of(' ') - start + 1);
  if (IsPlainAscii(t)) return Put(w, t);
  return PutCsvValue(w, delsAreQuotes ? Unquoted(t, true) : std::string(t));
}
