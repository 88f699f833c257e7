// Comma-separated values as spreadsheets read and write them: a header row, then one row a
// record; a value holding a comma, a double quote or a line end is quoted, with its quotes
// doubled; rows end with CR LF. Text is UTF-8 on the CSV side.
#pragma once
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
