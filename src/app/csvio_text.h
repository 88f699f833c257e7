// The values of an export's rows: the stored texts of the data files as CSV values (trailing
// blanks and NULs gone, code page 437 as UTF-8, quoted where needed). A row is built in a
// buffer of its own, value after value with a comma between them and CR LF at its end, and
// added to the CSV whole; most stored texts are plain ASCII and are copied in as they are.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

// A stored text with trailing blanks and NULs and leading blanks gone, as UTF-8. With
// delsAreQuotes a 127 in it is read as the double quote it stands for in the quoted-value
// files.
std::string CsvText(std::string_view stored, bool delsAreQuotes = false);
// A date of the form mm-dd-yy as yyyy-mm-dd, two-digit years 00-65 as 20yy and 66-99 as
// 19yy; any other text as it is.
std::string IsoDateText(const std::string& text);

// The most bytes any of the Put procedures below writes for a stored text of this length.
constexpr size_t CsvValueBound(size_t storedLength) { return 3 * storedLength + 32; }

// Each writes one value at w and returns where it ends. (The usual cases of the text and the
// amount are here, so that a row of many of them has them inline.)
// CsvText of the stored text.
inline char* PutCsvText(char* w, std::string_view stored, bool delsAreQuotes = false);
// A stored date: its CsvText, with isoDates as IsoDateText gives it.
char* PutCsvDate(char* w, std::string_view stored, bool delsAreQuotes, bool isoDates);
// A stored amount text as a plain decimal with its cents ("1250.00"), nothing for a text of
// blanks alone: PlainDecimalText of its value rounded to cents.
inline char* PutCsvAmount(char* w, std::string_view stored);
// A text with its leading and trailing blanks gone and nothing else changed (the bytes as
// they are, a 127 read as a double quote with delsAreQuotes).
char* PutCsvTrimmed(char* w, std::string_view stored, bool delsAreQuotes);
// A text as it is (quoted where needed).
char* PutCsvValue(char* w, std::string_view value);

// The bytes that are their own CSV value and their own UTF-8: printable ASCII but a comma and
// a double quote (a 127 is not printable, so a text that has one takes the long way).
struct CsvPlainBytes {
  bool plain[256] = {};
  constexpr CsvPlainBytes() {
    for (int b = 0x20; b < 0x7F; ++b) plain[b] = b != ',' && b != '"';
  }
};
inline constexpr CsvPlainBytes kCsvPlainBytes{};

// The texts that are not plain, and the amounts not of the usual form.
char* PutCsvTextTheLongWay(char* w, std::string_view stored, bool delsAreQuotes);
char* PutCsvAmountTheLongWay(char* w, std::string_view stored);

char* PutCsvText(char* w, std::string_view stored, bool delsAreQuotes) {
  // Copied as it is checked, leading blanks left out and trailing ones dropped at the end.
  const size_t n = stored.size();
  size_t i = 0;
  while (i < n && stored[i] == ' ') ++i;
  char* o = w;
  char* kept = w;  // the end of the last byte that is not a blank
  for (; i < n; ++i) {
    const char ch = stored[i];
    if (!kCsvPlainBytes.plain[static_cast<unsigned char>(ch)]) return PutCsvTextTheLongWay(w, stored, delsAreQuotes);
    *o++ = ch;
    if (ch != ' ') kept = o;
  }
  return kept;
}

// An amount text of the usual form (blanks, an optional minus, one to twelve digits with at
// most two after an optional point, blanks) laid out at w as PlainDecimalText lays out its
// value rounded to cents, which is exactly those digits: the sign (none on a zero), the whole
// units without leading zeros, the point and two digits. Blanks alone give nothing. Null for
// any other text.
inline char* PutPlainCents(char* w, std::string_view t) {
  const char* p = t.data();
  const char* e = p + t.size();
  while (p < e && *p == ' ') ++p;
  if (p == e) return w;
  while (e[-1] == ' ') --e;
  auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
  // Written as it is read, the sign first; a text that turns out not to be of the form leaves
  // what it wrote for the long way to write over.
  char* o = w;
  const bool negative = *p == '-';
  if (negative) *o++ = '-', ++p;
  const char* const whole = p;
  while (p < e && *p == '0') ++p;
  const char* const firstFigure = o;
  while (p < e && isDigit(*p)) *o++ = *p++;
  const size_t wholeDigits = static_cast<size_t>(p - whole);
  bool zero = o == firstFigure;
  if (zero) *o++ = '0';
  char d1 = '0', d2 = '0';
  size_t places = 0;
  if (p < e) {
    if (*p != '.') return nullptr;
    places = static_cast<size_t>(e - p - 1);
    if (places > 2) return nullptr;
    if (places >= 1) d1 = p[1];
    if (places == 2) d2 = p[2];
    if (!isDigit(d1) || !isDigit(d2)) return nullptr;
  }
  if (wholeDigits + places == 0 || wholeDigits + places > 12) return nullptr;
  zero = zero && d1 == '0' && d2 == '0';
  if (negative && zero) o = w, *o++ = '0';  // no sign on a zero
  *o++ = '.';
  *o++ = d1;
  *o++ = d2;
  return o;
}

char* PutCsvAmount(char* w, std::string_view stored) {
  if (char* end = PutPlainCents(w, stored)) return end;
  return PutCsvAmountTheLongWay(w, stored);
}

// The CSV being written: values are put straight into the string's own bytes, with room
// made first for as many as a row may take. The string is as long as what was written once
// the writer is done with it (at Finish, or when the writer goes).
class CsvOut {
 public:
  explicit CsvOut(std::string& text) : text_(text), used_(text.size()) {}
  ~CsvOut() { Finish(); }
  CsvOut(const CsvOut&) = delete;
  CsvOut& operator=(const CsvOut&) = delete;
  // Where the next bytes go, with room for at least bound of them.
  char* Room(size_t bound) {
    if (text_.size() - used_ < bound) text_.resize(used_ + std::max<size_t>(bound, 1u << 16));
    return text_.data() + used_;
  }
  // The bytes up to end (from the last Room) are written.
  void Wrote(const char* end) { used_ = static_cast<size_t>(end - text_.data()); }
  void Put(std::string_view s) { Wrote(Put(Room(s.size()), s)); }
  static char* Put(char* w, std::string_view s) {
    if (!s.empty()) std::memcpy(w, s.data(), s.size());  // an empty view may hold no pointer
    return w + s.size();
  }
  size_t size() const { return used_; }
  const char* data() const { return text_.data(); }
  void Finish() { text_.resize(used_); }
  // Writing again from the start, the string's bytes kept for it (a text made and used over
  // and over, never finished).
  void Restart() { used_ = 0; }

 private:
  std::string& text_;
  size_t used_;
};
