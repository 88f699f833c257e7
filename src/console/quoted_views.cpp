/*
 * Calls Take until it returns false, with p carrying the position from value to value.
 */
#include "console/quoted_views.h"

void QuotedValueViews(std::string_view bytes, std::vector<std::string_view>& values) {
  values.clear();
  const char* b = bytes.data();
  const size_t n = bytes.size();
  size_t p = 0;
  std::string_view v;
  while (QuotedViewReader::Take(b, n, p, v)) values.push_back(v);
}
