#include "console/quoted.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "console/files.h"

namespace {
// Takes the values of the bytes one after another, line by line: value(text) for each, then
// lineEnd() at the end of each line.
template <typename Value, typename LineEnd>
void ParseQuoted(const std::string& bytes, Value&& value, LineEnd&& lineEnd) {
  const size_t n = bytes.size();
  const char* b = bytes.data();
  size_t i = 0;
  while (i < n) {
    size_t end = i;
    while (end < n && b[end] != '\r' && b[end] != '\n') ++end;
    size_t p = i;
    while (p < end) {
      while (p < end && (b[p] == ' ' || b[p] == '\t')) ++p;
      if (p >= end) break;
      if (b[p] == '"') {
        size_t close = p + 1;
        while (close < end && b[close] != '"') ++close;
        value(bytes.substr(p + 1, close - p - 1));
        p = close < end ? close + 1 : end;
        while (p < end && (b[p] == ' ' || b[p] == '\t')) ++p;
        if (p < end && b[p] == ',') ++p;
      } else {
        size_t comma = p;
        while (comma < end && b[comma] != ',') ++comma;
        size_t last = comma;
        while (last > p && (b[last - 1] == ' ' || b[last - 1] == '\t')) --last;
        value(bytes.substr(p, last - p));
        p = comma < end ? comma + 1 : end;
      }
    }
    lineEnd();
    i = end;
    if (i < n && b[i] == '\r') ++i;
    if (i < n && b[i] == '\n') ++i;
  }
}
}  // namespace

std::vector<QuotedLine> ParseQuotedLines(const std::string& bytes) {
  std::vector<QuotedLine> lines;
  QuotedLine line;
  ParseQuoted(
      bytes, [&](std::string&& v) { line.push_back(std::move(v)); },
      [&] {
        lines.push_back(std::move(line));
        line.clear();
      });
  return lines;
}

std::vector<std::string> ParseQuotedValues(const std::string& bytes) {
  std::vector<std::string> all;
  // Nearly every value is quoted: the quotes tell how many there are.
  all.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '"')) / 2 + 1);
  QuotedValueReader reader(bytes);
  std::string v;
  while (reader.Next(v)) all.push_back(std::move(v));
  return all;
}

// The rules of ParseQuoted above, one value at a time.
bool QuotedValueReader::Next(std::string& value) {
  const char* b = bytes_.data();
  const size_t n = bytes_.size();
  for (;;) {
    if (!inLine_) {
      if (pos_ >= n) return false;
      size_t end = pos_;
      while (end < n && b[end] != '\r' && b[end] != '\n') ++end;
      lineEnd_ = end;
      inLine_ = true;
    }
    const size_t end = lineEnd_;
    size_t p = pos_;
    while (p < end && (b[p] == ' ' || b[p] == '\t')) ++p;
    if (p >= end) {
      // The line is done: past its CR LF to the next one.
      p = end;
      if (p < n && b[p] == '\r') ++p;
      if (p < n && b[p] == '\n') ++p;
      pos_ = p;
      inLine_ = false;
      continue;
    }
    if (b[p] == '"') {
      const void* q = std::memchr(b + p + 1, '"', end - p - 1);
      size_t close = q ? static_cast<size_t>(static_cast<const char*>(q) - b) : end;
      value.assign(b + p + 1, close - p - 1);
      p = close < end ? close + 1 : end;
      while (p < end && (b[p] == ' ' || b[p] == '\t')) ++p;
      if (p < end && b[p] == ',') ++p;
    } else {
      size_t comma = p;
      while (comma < end && b[comma] != ',') ++comma;
      size_t last = comma;
      while (last > p && (b[last - 1] == ' ' || b[last - 1] == '\t')) --last;
      value.assign(b + p, last - p);
      p = comma < end ? comma + 1 : end;
    }
    pos_ = p;
    return true;
  }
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
  TurnDelsToQuotes(s);
  return s;
}

void TurnDelsToQuotes(std::string& text) {
  for (char& ch : text)
    if (ch == 127) ch = '"';
}
