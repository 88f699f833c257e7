#include "console/csv.h"

void AppendCsvValue(std::string& out, std::string_view v) {
  // A value that begins with a byte order mark is quoted, so that no reader takes the mark
  // for the file's own.
  bool plain = v.substr(0, 3) != "\xEF\xBB\xBF";
  for (size_t i = 0; plain && i < v.size(); ++i) {
    const char ch = v[i];
    plain = ch != ',' && ch != '"' && ch != '\r' && ch != '\n';
  }
  if (plain) {
    out += v;
    return;
  }
  out += '"';
  for (char ch : v) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

std::string CsvRowText(const CsvRow& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    AppendCsvValue(out, values[i]);
  }
  out += "\r\n";
  return out;
}

CsvParse ParseCsv(const std::string& text) {
  CsvParse result;
  size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  int line = 1;
  const size_t n = text.size();
  while (i < n) {
    CsvRecord row;
    row.line = line;
    // An empty line holds no row.
    if (text[i] == '\n' || (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
      i += text[i] == '\r' ? 2 : 1;
      ++line;
      continue;
    }
    const size_t rowStart = i;
    bool rowEnded = false;
    while (!rowEnded) {
      std::string value;
      if (i < n && text[i] == '"') {
        ++i;
        bool closed = false;
        while (i < n) {
          char ch = text[i];
          if (ch == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
              value += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          if (ch == '\n') ++line;
          value += ch;
          ++i;
        }
        if (!closed) {
          result.ok = false;
          result.error = "line " + std::to_string(row.line) + ": a quoted value is not closed";
          return result;
        }
        bool rowEnd = i < n && (text[i] == '\n' || (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n'));
        if (i < n && text[i] != ',' && !rowEnd) {
          result.ok = false;
          result.error = "line " + std::to_string(line) + ": text after a closing quote";
          return result;
        }
      } else {
        while (i < n && text[i] != ',' && text[i] != '\n' &&
               !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
          value += text[i];
          ++i;
        }
      }
      row.values.push_back(value);
      if (row.values.size() > kCsvMaxValues || i - rowStart > kCsvMaxRowBytes) {
        result.ok = false;
        result.error = "line " + std::to_string(row.line) +
                       (row.values.size() > kCsvMaxValues
                            ? ": the row has more than " + std::to_string(kCsvMaxValues) + " values, the limit of a row"
                            : ": the row is longer than " + std::to_string(kCsvMaxRowBytes) + " bytes, the limit of a row");
        result.rows.clear();
        return result;
      }
      if (i >= n) {
        rowEnded = true;
      } else if (text[i] == ',') {
        ++i;
      } else {
        i += text[i] == '\r' ? 2 : 1;
        ++line;
        rowEnded = true;
      }
    }
    result.rows.push_back(std::move(row));
  }
  return result;
}
