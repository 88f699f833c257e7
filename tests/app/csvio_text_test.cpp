#include "app/csvio_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/csv.h"
#include "console/format.h"

using namespace std::string_literals;

namespace {
template <typename PutValue>
std::string Written(size_t storedLength, PutValue put) {
  std::string buf(CsvValueBound(storedLength), '\0');
  char* end = put(buf.data());
  EXPECT_LE(static_cast<size_t>(end - buf.data()), buf.size());
  buf.resize(static_cast<size_t>(end - buf.data()));
  return buf;
}

std::string AmountWritten(const std::string& text) {
  return Written(text.size(), [&](char* w) { return PutCsvAmount(w, text); });
}

// What an amount column holds for a stored amount text, as the export has always made it.
std::string AmountAsRounded(const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) return "";
  return PlainDecimalText(RoundToPlaces(NumberValue(text), 2));
}
}  // namespace

// An amount text is its value rounded to cents, whether it is of the usual form or not.
TEST(CsvValues, AmountsAreTheirValueRoundedToCents) {
  for (const char* text :
       {"", "   ", "0", "-0", "-0.00", "12", "12.5", "12.50", "  12.50  ", ".5", "-.05", "5.", "007.10",
        "2.675", "1.005", "-2.345", "12.50*", "1 2.5", "\t3", "+4", "1e3", "1D2", "--1", "abc",
        "999999999999", "-999999999999.99", "1234567890123", "0.0000001", "12..5", "-", "."})
    EXPECT_EQ(AmountWritten(text), AmountAsRounded(text)) << '"' << text << '"';
  // Every cent of a wide range, in the forms a file holds.
  for (long cents = -300000; cents <= 300000; cents += 7) {
    const long whole = std::labs(cents) / 100, part = std::labs(cents) % 100;
    const std::string sign = cents < 0 ? "-" : "";
    for (const std::string& text : {sign + std::to_string(whole) + "." + (part < 10 ? "0" : "") + std::to_string(part),
                                   sign + std::to_string(whole) + "." + std::to_string(part / 10),
                                   sign + std::to_string(whole)})
      ASSERT_EQ(AmountWritten(text), AmountAsRounded(text)) << text;
  }
}

// Texts as CSV values: trimmed, code page 437 as UTF-8, a 127 read as a double quote only
// where the file keeps quotes so, quoted where a value needs it.
TEST(CsvValues, TextsAreTrimmedConvertedAndQuoted) {
  struct Case {
    std::string stored;
    bool dels;
    const char* value;
  } cases[] = {
      {"SMITH,JOHN  ", false, "\"SMITH,JOHN\""},
      {"  PLAIN TEXT\0\0 "s, false, "PLAIN TEXT"},
      {"REN\x82" "E", false, "REN\xC3\xA9" "E"},
      {"SAY \x7fHI\x7f", true, "\"SAY \"\"HI\"\"\""},
      {"SAY \x7fHI\x7f", false, "SAY \xE2\x8C\x82HI\xE2\x8C\x82"},
      {"A \"B\"", false, "\"A \"\"B\"\"\""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written(c.stored.size(), [&](char* w) { return PutCsvText(w, c.stored, c.dels); }), c.value)
        << c.stored;
    std::string viaString;
    AppendCsvValue(viaString, CsvText(c.stored, c.dels));
    EXPECT_EQ(viaString, c.value) << c.stored;
  }
}

TEST(CsvValues, DatesAndTrimmedTexts) {
  struct Case {
    const char* stored;
    bool iso;
    const char* value;
  } dates[] = {
      {"05-12-95", false, "05-12-95"}, {"05-12-95", true, "1995-05-12"}, {"01-02-03 ", true, "2003-01-02"},
      {"12-31-65", true, "2065-12-31"}, {"12-31-66", true, "1966-12-31"}, {"5-12-95", true, "5-12-95"},
      {"05/12/95", true, "05/12/95"},   {"05-12-9\x7f", true, "\"05-12-9\"\"\""},
  };
  for (const Case& c : dates)
    EXPECT_EQ(Written(8, [&](char* w) { return PutCsvDate(w, c.stored, true, c.iso); }), c.value) << c.stored;
  EXPECT_EQ(Written(8, [](char* w) { return PutCsvTrimmed(w, "  12 \0"s, false); }), "12 \0"s);
  EXPECT_EQ(Written(8, [](char* w) { return PutCsvTrimmed(w, " 1,2\x7f ", true); }), "\"1,2\"\"\"");
  EXPECT_EQ(Written(8, [](char* w) { return PutCsvValue(w, "\xEF\xBB\xBFX"); }), "\"\xEF\xBB\xBFX\"");
}

// A value written in place is quoted exactly as the CSV writer quotes it.
TEST(CsvValues, ValuesAreQuotedAsTheRowWriterQuotesThem) {
  for (const std::string& value : {"plain"s, "a,b"s, "say \"hi\""s, "two\r\nlines"s, ""s, "\xEF\xBB\xBF" "mark"s,
                                  "\xEF\xBB"s, "\"\""s, "x\ry"s, "caf\xC3\xA9"s}) {
    std::string expected;
    AppendCsvValue(expected, value);
    EXPECT_EQ(Written(value.size(), [&](char* w) { return PutCsvValue(w, value); }), expected) << value;
    std::string text;
    AppendCsvValue(text, CsvText(value, true));
    EXPECT_EQ(Written(value.size(), [&](char* w) { return PutCsvText(w, value, true); }), text) << value;
  }
}
