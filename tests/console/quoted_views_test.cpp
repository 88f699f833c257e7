#include "console/quoted_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/quoted.h"

namespace {
std::vector<std::string> Viewed(const std::string& bytes) {
  std::vector<std::string_view> views;
  QuotedValueViews(bytes, views);
  return std::vector<std::string>(views.begin(), views.end());
}

// The values the line reader takes, all lines one after another.
std::vector<std::string> LineByLine(const std::string& bytes) {
  std::vector<std::string> flat;
  for (const QuotedLine& line : ParseQuotedLines(bytes)) flat.insert(flat.end(), line.begin(), line.end());
  return flat;
}
}  // namespace

// The views are the values the line reader takes, value for value: the shapes of
// lines the files hold, then every text of up to six bytes of quotes, commas, blanks, tabs,
// line ends and a letter.
TEST(QuotedValueViews, TakeTheValuesTheReaderTakes) {
  for (const std::string bytes : {"\"57\"\"100000\"\r\n", "\"a\",\"b c\" , \"\"\r\n", "\"open\r\n\"next\"\r\n",
                                  "12, 3.5 ,\"t\"\r\n", "a,,b\r\n", "\"\"\"\"\r\n", "\r\n\r\n\"x\"", "\n\r\"y\"\n",
                                  "\"q\" z,\"r\"\r\n", "  \t \r\n", "\"\xFF" "100001\"\r\n\"\x7f\"\r\n"})
    EXPECT_EQ(Viewed(bytes), LineByLine(bytes)) << bytes;
  const char kAlphabet[] = {'"', ',', ' ', '\t', '\r', '\n', 'a'};
  const size_t k = sizeof kAlphabet;
  for (size_t length = 0; length <= 6; ++length) {
    size_t count = 1;
    for (size_t i = 0; i < length; ++i) count *= k;
    for (size_t n = 0; n < count; ++n) {
      std::string bytes;
      for (size_t i = 0, m = n; i < length; ++i, m /= k) bytes += kAlphabet[m % k];
      ASSERT_EQ(Viewed(bytes), LineByLine(bytes)) << bytes;
    }
  }
}

TEST(QuotedValueViews, PointIntoTheBytesAndStartAfresh) {
  const std::string bytes = "\"one\"\"two\"\r\n";
  std::vector<std::string_view> views = {"stale"};
  QuotedValueViews(bytes, views);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0].data(), bytes.data() + 1);
  EXPECT_EQ(views[1], "two");
}
