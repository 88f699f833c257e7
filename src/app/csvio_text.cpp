#include "app/csvio_text.h"

#include <cctype>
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

bool IsPlain(char ch) { return kCsvPlainBytes.plain[static_cast<unsigned char>(ch)]; }

bool IsPlainAscii(std::string_view s) {
  for (char ch : s)
    if (!IsPlain(ch)) return false;
  return true;
}

// A printable ASCII text (a 127 in it read as a double quote with delsAreQuotes) quoted, its
// quotes doubled, as AppendCsvValue quotes a value with a comma or a quote in it: its UTF-8
// is itself. Null for a text with any other byte.
char* PutQuotedAscii(char* w, std::string_view t, bool delsAreQuotes) {
  char* o = w;
  *o++ = '"';
  for (char ch : t) {
    if (ch == '\x7f' && delsAreQuotes) ch = '"';
    if (!IsPlain(ch) && ch != ',' && ch != '"') return nullptr;
    if (ch == '"') *o++ = '"';
    *o++ = ch;
  }
  *o++ = '"';
  return o;
}

// Most values are a few bytes: copied byte by byte rather than through a call.
char* Put(char* w, std::string_view s) {
  if (s.size() > 16) {
    std::memcpy(w, s.data(), s.size());
    return w + s.size();
  }
  for (char ch : s) *w++ = ch;
  return w;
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
  // The rules of AppendCsvValue: quoted when the value holds a comma, a double quote or a line
  // end, or begins with a byte order mark (so that no reader takes it for the file's own).
  bool plain = value.substr(0, 3) != "\xEF\xBB\xBF";
  for (size_t i = 0; plain && i < value.size(); ++i) {
    const char ch = value[i];
    plain = ch != ',' && ch != '"' && ch != '\r' && ch != '\n';
  }
  if (plain) return Put(w, value);
  *w++ = '"';
  for (char ch : value) {
    if (ch == '"') *w++ = '"';
    *w++ = ch;
  }
  *w++ = '"';
  return w;
}

char* PutCsvTextTheLongWay(char* w, std::string_view stored, bool delsAreQuotes) {
  const std::string_view t = Trimmed(stored);
  if (IsPlainAscii(t)) return Put(w, t);
  if (char* end = PutQuotedAscii(w, t, delsAreQuotes)) return end;
  return PutCsvValue(w, CsvText(t, delsAreQuotes));
}

char* PutCsvDate(char* w, std::string_view stored, bool delsAreQuotes, bool isoDates) {
  if (!isoDates) return PutCsvText(w, stored, delsAreQuotes);
  const std::string_view t = Trimmed(stored);
  if (!IsPlainAscii(t)) {
    std::string text = CsvText(t, delsAreQuotes);
    return PutCsvValue(w, isoDates ? IsoDateText(text) : text);
  }
  if (!IsDateForm(t)) return Put(w, t);
  const bool twentieth = (t[6] - '0') * 10 + (t[7] - '0') > 65;
  const char iso[10] = {twentieth ? '1' : '2', twentieth ? '9' : '0', t[6], t[7], '-', t[0], t[1], '-', t[3], t[4]};
  return Put(w, std::string_view(iso, sizeof iso));
}

char* PutCsvAmountTheLongWay(char* w, std::string_view stored) {
  if (stored.find_first_not_of(' ') == std::string_view::npos) return w;
  return Put(w, PlainDecimalText(RoundToPlaces(NumberValue(stored), 2)));
}

char* PutCsvTrimmed(char* w, std::string_view stored, bool delsAreQuotes) {
  const size_t start = stored.find_first_not_of(' ');
  if (start == std::string_view::npos) return w;
  const std::string_view t = stored.substr(start, stored.find_last_not_of(' ') - start + 1);
  if (IsPlainAscii(t)) return Put(w, t);
  return PutCsvValue(w, delsAreQuotes ? Unquoted(t, true) : std::string(t));
}
