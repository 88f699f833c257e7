#include "console/quoted.h"

#include <utility>

#include "console/files.h"

std::vector<QuotedLine> ParseQuotedLines(const std::string& bytes) {
  std::vector<QuotedLine> lines;
  size_t i = 0, n = bytes.size();
  while (i < n) {
    QuotedLine line;
    size_t end = bytes.find_first_of("\r\n", i);
    if (end == std::string::npos) end = n;
    size_t p = i;
    while (p < end) {
      while (p < end && (bytes[p] == ' ' || bytes[p] == '\t')) ++p;
      if (p >= end) break;
      if (bytes[p] == '"') {
        size_t close = bytes.find('"', p + 1);
        if (close == std::string::npos || close > end) close = end;
        line.push_back(bytes.substr(p + 1, close - p - 1));
        p = close < end ? close + 1 : end;
        while (p < end && (bytes[p] == ' ' || bytes[p] == '\t')) ++p;
        if (p < end && bytes[p] == ',') ++p;
      } else {
        size_t comma = bytes.find(',', p);
        if (comma == std::string::npos || comma > end) comma = end;
        std::string v = bytes.substr(p, comma - p);
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
        line.push_back(v);
        p = comma < end ? comma + 1 : end;
      }
    }
    lines.push_back(std::move(line));
    i = end;
    if (i < n && bytes[i] == '\r') ++i;
    if (i < n && bytes[i] == '\n') ++i;
  }
  return lines;
}

std::vector<std::string> ParseQuotedValues(const std::string& bytes) {
  std::vector<std::string> all;
  for (QuotedLine& line : ParseQuotedLines(bytes))
    for (std::string& v : line) all.push_back(std::move(v));
  return all;
}

bool ReadQuotedFile(const std::string& path, std::vector<std::string>& values, size_t limit,
                    std::string* reason) {
  std::string bytes;
  values.clear();
  if (!ReadWholeFile(path, bytes, limit, reason)) return false;
  values = ParseQuotedValues(bytes);
  return true;
}

std::string QuotedLineText(const QuotedLine& values) {
  std::string out;
  for (const std::string& v : values) {
    // A double quote or a line end inside a value would end it early, and every value after
    // it would be read one place off: they are written as 127 and as blanks.
    out += '"';
    for (char ch : v) out += ch == '"' ? '\x7f' : (ch == '\r' || ch == '\n') ? ' ' : ch;
    out += '"';
  }
  return out + "\r\n";
}

bool WriteQuotedFile(const std::string& path, const std::vector<std::string>& values,
                     std::string* reason) {
  std::string out;
  for (const std::string& v : values) out += QuotedLineText({v});
  return WriteFileAtomic(path, out, reason);
}

std::string QuotesToDel(const std::string& text) {
  std::string s = text;
  for (char& ch : s)
    if (ch == '"') ch = 127;
  return s;
}

std::string DelToQuotes(const std::string& text) {
  std::string s = text;
  for (char& ch : s)
    if (ch == 127) ch = '"';
  return s;
}
