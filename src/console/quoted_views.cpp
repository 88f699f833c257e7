#include "console/quoted_views.h"

void QuotedValueViews(std::string_view bytes, std::vector<std::string_view>& values) {
  values.clear();
  QuotedViewReader reader(bytes);
  std::string_view v;
  while (reader.Next(v)) values.push_back(v);
}
