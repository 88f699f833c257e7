#include "console/quoted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/files.h"
#include "support/harness.h"

using namespace std::string_literals;
using Values = std::vector<std::string>;

TEST(QuotedValues, LineShapes) {
  struct Case {
    std::string bytes;
    std::vector<QuotedLine> lines;
  } cases[] = {
      {"\"57\"\"100000\"\r\n", {{"57", "100000"}}},            // back to back
      {"\"a\",\"b c\" , \"\"\r\n", {{"a", "b c", ""}}},         // commas, blanks, empty value
      {"\"x,y\"\r\n", {{"x,y"}}},                              // a comma inside quotes
      {"\"one\"\n\"two\"\n", {{"one"}, {"two"}}},              // LF line ends
      {"\"one\"\r\n\"two\"", {{"one"}, {"two"}}},              // no final line end
      {"\"open\r\n\"next\"\r\n", {{"open"}, {"next"}}},        // unclosed: to the line end
      {"\"open", {{"open"}}},
      {"12, 3.5 ,\"t\"\r\n", {{"12", "3.5", "t"}}},            // unquoted values
      {"a,,b\r\n", {{"a", "", "b"}}},
      {"\"  lead\"\r\n", {{"  lead"}}},                        // blanks inside quotes stay
      {"\"\"\"\"\r\n", {{"", ""}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseQuotedLines(c.bytes), c.lines) << c.bytes;
  EXPECT_EQ(ParseQuotedValues("\"1\"\"2\"\r\n\"3\"\r\n"), (Values{"1", "2", "3"}));
}

// The value reader (one value at a time) and the line reader take the same values from any
// bytes: random texts of quotes, commas, blanks, tabs, line ends and letters.
TEST(QuotedValues, ValueReaderAgreesWithTheLineReader) {
  const char kAlphabet[] = {'"', '"', ',', ' ', '\t', '\r', '\n', 'a', '7', '.', '\x7f'};
  unsigned seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int round = 0; round < 4000; ++round) {
    std::string bytes;
    size_t length = next() % 40;
    for (size_t i = 0; i < length; ++i) bytes += kAlphabet[next() % sizeof kAlphabet];
    Values flat;
    for (const QuotedLine& line : ParseQuotedLines(bytes)) flat.insert(flat.end(), line.begin(), line.end());
    Values oneByOne;
    QuotedValueReader reader(bytes);
    std::string v;
    while (reader.Next(v)) oneByOne.push_back(v);
    EXPECT_EQ(oneByOne, flat) << bytes;
    EXPECT_EQ(ParseQuotedValues(bytes), flat) << bytes;
  }
}

TEST(QuotedValues, FilesRoundTrip) {
  TempFolder folder;
  Values v = {"Acme Supply", "", "  12.50*", "1,234", "last"};
  ASSERT_TRUE(WriteQuotedFile("custom.dta", v));
  EXPECT_EQ(folder.Read("custom.dta"),
            "\"Acme Supply\"\r\n\"\"\r\n\"  12.50*\"\r\n\"1,234\"\r\n\"last\"\r\n");
  Values back;
  ASSERT_TRUE(ReadQuotedFile("custom.dta", back));
  EXPECT_EQ(back, v);
  EXPECT_EQ(QuotedLineText({"57", "100000"}), "\"57\"\"100000\"\r\n");
  back = {"stale"};
  EXPECT_FALSE(ReadQuotedFile("missing.dta", back));
  EXPECT_TRUE(back.empty());
}

TEST(QuotedValues, ADoubleQuoteInAValueCannotSplitIt) {
  TempFolder folder;
  // A typed double quote or line end would otherwise end the value and shift every value after
  // it by one on the next read.
  ASSERT_TRUE(WriteQuotedFile("cohead.dta", {"Joe's \"Best\" Shop", "a\r\nb", "next"}));
  Values back;
  ASSERT_TRUE(ReadQuotedFile("cohead.dta", back));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(DelToQuotes(back[0]), "Joe's \"Best\" Shop");
  EXPECT_EQ(back[2], "next");
}

TEST(QuotedValues, QuotesAndDelRoundTrip) {
  std::string text = "12\" pipe, \"best\"";
  std::string stored = QuotesToDel(text);
  EXPECT_EQ(stored, "12\x7F pipe, \x7F" "best\x7F");
  EXPECT_EQ(stored.find('"'), std::string::npos);
  EXPECT_EQ(DelToQuotes(stored), text);
  EXPECT_EQ(ParseQuotedValues(QuotedLineText({stored, "x"})), (Values{stored, "x"}));
  EXPECT_EQ(QuotesToDel(""), "");
}
