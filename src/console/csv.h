// Comma-separated values as spreadsheets read and write them: a header row, then one row a
// record; a value holding a comma, a double quote or a line end is quoted, with its quotes
// doubled; rows end with CR LF. Text is UTF-8 on the CSV side.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

using CsvRow = std::vector<std::string>;

// One row: the values joined by commas, quoted where needed, ended by CR LF.
std::string CsvRowText(const CsvRow& values);
// One value as a row holds it (quoted where needed), added to the end of out; a row is its
// values so added with a comma between them, then CR LF.
void AppendCsvValue(std::string& out, std::string_view value);

// A row of a CSV text with the line it starts on (from 1).
struct CsvRecord {
  int line = 0;
  CsvRow values;
};
struct CsvParse {
  bool ok = true;
  std::vector<CsvRecord> rows;  // every row, the header included; empty lines are left out
  std::string error;            // "line N: reason" when !ok
};
// The most a row may hold: a row over either limit is an error naming the limit and the line,
// so that no input is ever cut or held in memory without end.
constexpr size_t kCsvMaxValues = 1000;
constexpr size_t kCsvMaxRowBytes = 65536;
// Reads every row. A quoted value may hold commas, doubled quotes and line ends; an unclosed
// quote, or text straight after a closing quote, is an error naming the line. A UTF-8 byte
// order mark at the start is skipped; LF and CR LF both end rows.
CsvParse ParseCsv(const std::string& text);

// The rows of a CSV text one at a time, as ParseCsv reads them, without copying the values:
// each is a view into the text, or, for a quoted value with doubled quotes, into the reader's
// own copy of it with single quotes. The views of a row last until the next row is read; the
// text must outlast the reader.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text);
  // The next row: the line it starts on and its values. False at the end of the text and at
  // an error in it (error() then names it, as ParseCsv's error does).
  bool Next(int& line, std::vector<std::string_view>& values);
  // Passes over the next row, as Next would read it, keeping nothing of it.
  bool Skip();
  bool failed() const { return !error_.empty(); }
  // True when the error is a row over a limit (not a quote).
  bool overLimit() const { return overLimit_; }
  const std::string& error() const { return error_; }

 private:
  bool StartRow();
  bool ReadRow(std::vector<std::string_view>& values);
  bool ReadQuoted(std::vector<std::string_view>& values, int rowLine);
  bool Fail(int line, const std::string& reason, bool limit);
  bool RowEndsAt(size_t i) const;
  bool SimpleQuotes(size_t from, size_t end) const;

  std::string_view text_;
  size_t at_ = 0;
  int line_ = 1;
  std::string error_;
  bool overLimit_ = false;
  // The quoted values with doubled quotes of the row being read: where each stands in the
  // row's values and in unquoted_.
  std::string unquoted_;
  struct Unquoted {
    size_t value, from, length;
  };
  std::vector<Unquoted> unquotedValues_;
  std::vector<std::string_view> skipped_;
};

// The form of a CSV text: its rows counted, and the error ParseCsv would give, found without
// keeping any value.
struct CsvShape {
  bool ok = true;
  std::string error;
  bool overLimit = false;  // the error is a row over a limit
  size_t rows = 0;         // the rows before the error, the header included
};
CsvShape CheckCsvShape(std::string_view text);
