#include "console/quoted_views.h"

namespace {
// The bytes that end a quoted value: its closing quote, or a line end.
struct QuotedValueEnds {
  bool ends[256] = {};
  constexpr QuotedValueEnds() { ends[0x22] = ends[0x0D] = ends[0x0A] = true; }  // quote, CR, LF
};
constexpr QuotedValueEnds kEnds;
}  // namespace

size_t QuotedViewReader::QuoteOrLineEnd(const char* b, size_t p, size_t n) {
  while (p < n && !kEnds.ends[static_cast<unsigned char>(b[p])]) ++p;
  return p;
}

void QuotedValueViews(std::string_view bytes, std::vector<std::string_view>& values) {
  values.clear();
  const char* b = bytes.data();
  const size_t n = bytes.size();
  size_t p = 0;
  std::string_view v;
  while (QuotedViewReader::Take(b, n, p, v)) values.push_back(v);
}
