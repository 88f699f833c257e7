// The CSV reader row by row, its check of a file's form, and ParseCsv all read a text alike:
// the same rows, lines and values, and the same error at the same line, for a table of texts
// that reach every branch of the reading (quotes doubled and across lines, empty lines, a
// bare CR inside a value, the byte order mark, each limit just under and just over).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/csv.h"

namespace {
struct Case {
  std::string name, text;
  bool ok;
  size_t rows;
  std::string error;
};

std::vector<Case> Cases() {
  const std::string values1000 = "v" + std::string(999, ',');
  const std::string values1001 = "v" + std::string(1000, ',');
  return {
      {"plain rows with CR LF", "a,b\r\n1,2\r\n", true, 2, ""},
      {"LF and no end on the last row", "a,b\n1,2\n3,4", true, 3, ""},
      {"empty lines hold no row", "\r\n\na,b\r\n\r\n\n1,2\r\n\r\n", true, 2, ""},
      {"a byte order mark is skipped", "\xEF\xBB\xBF" "a,b\r\n", true, 1, ""},
      {"a bare CR is part of a value", "a\rb,c\r\nd\r", true, 2, ""},
      {"a quote inside a plain value is kept", "a,b\"c\r\n", true, 1, ""},
      {"doubled quotes and a line end inside quotes", "h\r\n\"x \"\"y\"\"\nz\",w\r\nlast\r\n", true, 3, ""},
      {"a trailing comma is an empty value", "a,\r\n", true, 1, ""},
      {"quoted values on one line", "\"a,b\",c,\"d\"\r\n\"\",\"x\"\n", true, 2, ""},
      {"a quote in a plain value after a quoted one", "\"a\",b\"c\r\n", true, 1, ""},
      {"a bare CR after a closing quote", "h\r\n\"a\"\r", false, 1, "line 2: text after a closing quote"},
      {"a closing quote before text on one line", "h\r\n\"a\"b,c\r\n", false, 1, "line 2: text after a closing quote"},
      {"quoted commas past the value limit", "h\r\n\"" + std::string(1200, ',') + "\"\r\n", true, 2, ""},
      {"an unclosed quote", "a\r\nb\r\n\"open,\r\nmore\r\n", false, 2, "line 3: a quoted value is not closed"},
      {"text after a closing quote on a later line", "a\r\n\"x\ny\"z\r\n", false, 1, "line 3: text after a closing quote"},
      {"1000 values", "h\r\n" + values1000 + "\r\n", true, 2, ""},
      {"1001 values", "h\r\n" + values1001 + "\r\n", false, 0, "line 2: the row has more than 1000 values, the limit of a row"},
      {"a row of 65536 bytes", "h\r\n" + std::string(65536, 'x') + "\r\n", true, 2, ""},
      {"a row of 65537 bytes", "h\r\n" + std::string(65537, 'x') + "\r\n", false, 0,
       "line 2: the row is longer than 65536 bytes, the limit of a row"},
      {"a quoted value over the byte limit", "h\r\n\"" + std::string(70000, 'x') + "\"\r\n", false, 0,
       "line 2: the row is longer than 65536 bytes, the limit of a row"},
      {"an unclosed quote over the byte limit", "h\r\n\"" + std::string(70000, 'x') + "\r\n", false, 1,
       "line 2: a quoted value is not closed"},
  };
}
}  // namespace

TEST(CsvReading, TheReaderTheFormCheckAndParseCsvAgree) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    CsvParse parsed = ParseCsv(c.text);
    EXPECT_EQ(parsed.ok, c.ok);
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_EQ(parsed.rows.size(), c.rows);

    CsvShape shape = CheckCsvShape(c.text);
    EXPECT_EQ(shape.ok, c.ok);
    EXPECT_EQ(shape.error, c.error);
    // A row over a limit leaves ParseCsv no rows; the form check counts the rows before it.
    if (!shape.overLimit) {
      EXPECT_EQ(shape.rows, c.rows);
    } else {
      EXPECT_EQ(shape.rows, 1u);
    }

    CsvReader reader(c.text);
    std::vector<CsvRecord> read;
    std::vector<std::string_view> values;
    int line = 0;
    while (reader.Next(line, values)) read.push_back({line, CsvRow(values.begin(), values.end())});
    EXPECT_EQ(reader.error(), c.error);
    EXPECT_EQ(reader.overLimit(), shape.overLimit);
    EXPECT_EQ(read.size(), shape.rows);
    if (reader.overLimit()) continue;
    ASSERT_EQ(read.size(), parsed.rows.size());
    for (size_t n = 0; n < read.size(); ++n) {
      EXPECT_EQ(read[n].line, parsed.rows[n].line);
      EXPECT_EQ(read[n].values, parsed.rows[n].values);
    }
  }
}

TEST(CsvReading, ValuesAreReadAsWritten) {
  CsvParse p = ParseCsv("h\r\n\"x \"\"y\"\"\nz\",w,\"\",\"a,b\"\r\nlast\r\n");
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(p.rows.size(), 3u);
  EXPECT_EQ(p.rows[1].values, (CsvRow{"x \"y\"\nz", "w", "", "a,b"}));
  EXPECT_EQ(p.rows[2].line, 4);
}
