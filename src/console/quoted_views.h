// The values of a quoted-value text as views into its bytes, for a reader that goes through a
// whole file once and copies out only what it keeps: the same values, in the same order, as
// ParseQuotedValues gives, without a string for each.
#pragma once
#include <string_view>
#include <vector>

// The bytes that end a quoted value: its closing quote, or a line end.
struct QuotedValueEnds {
  bool ends[256] = {};
  constexpr QuotedValueEnds() { ends[0x22] = ends[0x0D] = ends[0x0A] = true; }  // quote, CR, LF
};
inline constexpr QuotedValueEnds kQuotedValueEnds{};

// The values one at a time; the bytes must outlive the reader and the views.
class QuotedViewReader {
 public:
  explicit QuotedViewReader(std::string_view bytes) : bytes_(bytes) {}
  // The next value into value; false at the end of the bytes. A 127 in a value stands for a
  // double quote, as in the files.
  bool Next(std::string_view& value) { return Take(bytes_.data(), bytes_.size(), pos_, value); }
  // The next count values into values; false when the bytes end first (the values then taken
  // are gone by, as with Next).
  bool Next(std::string_view* values, size_t count) {
    const char* b = bytes_.data();
    const size_t n = bytes_.size();
    size_t p = pos_;
    bool whole = true;
    for (size_t k = 0; k < count && whole; ++k) whole = Take(b, n, p, values[k]);
    pos_ = p;
    return whole;
  }

  // The value that the bytes b[0, n) hold from b[p] on into value, p then past it; false at
  // their end.
  [[gnu::always_inline]] static inline bool Take(const char* b, size_t n, size_t& p, std::string_view& value);

 private:
  static bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
  static bool IsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }
  // Where the first double quote, CR or LF at or after b[p] is, or n.
  static size_t QuoteOrLineEnd(const char* b, size_t p, size_t n) {
    while (p < n && !kQuotedValueEnds.ends[static_cast<unsigned char>(b[p])]) ++p;
    return p;
  }

  std::string_view bytes_;
  size_t pos_ = 0;  // where the next value is looked for
};

// Every value of the bytes in order into values (cleared first).
void QuotedValueViews(std::string_view bytes, std::vector<std::string_view>& values);

// One pass over the bytes, line by line. A quoted value runs to its closing quote (an
// unclosed one to the end of its line) and may be followed by blanks and one comma; an
// unquoted one ends at a comma or the line's end, its trailing blanks left off. A line ends at
// CR LF, CR or LF. (Here, so that a reader taking many values a file has it inline.)
bool QuotedViewReader::Take(const char* b, size_t n, size_t& p, std::string_view& value) {
  // Blanks and line ends before the value (the quote that opens it is the usual next byte).
  for (;;) {
    if (p >= n) return false;
    const char c = b[p];
    if (c == '"') break;
    if (IsBlank(c) || c == '\n') {
      ++p;
    } else if (c == '\r') {
      ++p;
      if (p < n && b[p] == '\n') ++p;
    } else {
      // An unquoted value, to a comma or the line's end.
      size_t comma = p;
      while (comma < n && b[comma] != ',' && !IsLineEnd(b[comma])) ++comma;
      size_t last = comma;
      while (last > p && IsBlank(b[last - 1])) --last;
      value = std::string_view(b + p, last - p);
      p = comma < n && b[comma] == ',' ? comma + 1 : comma;
      return true;
    }
  }
  const size_t close = QuoteOrLineEnd(b, p + 1, n);
  value = std::string_view(b + p + 1, close - p - 1);
  if (close >= n || b[close] != '"') {
    p = close;  // unclosed: the line ends here
    return true;
  }
  p = close + 1;
  while (p < n && IsBlank(b[p])) ++p;
  if (p < n && b[p] == ',') ++p;
  return true;
}
