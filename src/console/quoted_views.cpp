#include "console/quoted_views.h"

namespace {
bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool IsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }
}  // namespace

// One pass over the bytes, line by line. A quoted value runs to its closing quote (an
// unclosed one to the end of its line) and may be followed by blanks and one comma; an
// unquoted one ends at a comma or the line's end, its trailing blanks left off. A line ends at
// CR LF, CR or LF.
void QuotedValueViews(std::string_view bytes, std::vector<std::string_view>& values) {
  values.clear();
  const char* b = bytes.data();
  const size_t n = bytes.size();
  size_t p = 0;
  while (p < n) {
    while (p < n && IsBlank(b[p])) ++p;
    if (p >= n) break;
    if (IsLineEnd(b[p])) {
      if (b[p] == '\r') ++p;
      if (p < n && b[p] == '\n') ++p;
      continue;
    }
    if (b[p] == '"') {
      size_t close = p + 1;
      while (close < n && b[close] != '"' && !IsLineEnd(b[close])) ++close;
      values.emplace_back(b + p + 1, close - p - 1);
      if (close >= n || b[close] != '"') {
        p = close;  // unclosed: the line ends here
        continue;
      }
      p = close + 1;
      while (p < n && IsBlank(b[p])) ++p;
      if (p < n && b[p] == ',') ++p;
      continue;
    }
    size_t comma = p;
    while (comma < n && b[comma] != ',' && !IsLineEnd(b[comma])) ++comma;
    size_t last = comma;
    while (last > p && IsBlank(b[last - 1])) --last;
    values.emplace_back(b + p, last - p);
    p = comma < n && b[comma] == ',' ? comma + 1 : comma;
  }
}
