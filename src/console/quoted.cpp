#include "console/quoted.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "console/files.h"

namespace {
bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// The value that starts at b[p] (not a blank), in a line that ends at b[end]: its first byte
// and length into from and length; returns where the next value is looked for. A quoted value
// runs to its closing quote (an unclosed one to the end of the line) and may be followed by
// blanks and one comma; an unquoted one ends at a comma, its trailing blanks left off.
size_t TakeValue(const char* b, size_t p, size_t end, size_t& from, size_t& length) {
  if (b[p] == '"') {
    const void* q = std::memchr(b + p + 1, '"', end - p - 1);
    const size_t close = q ? static_cast<size_t>(static_cast<const char*>(q) - b) : end;
    from = p + 1;
    length = close - p - 1;
    p = close < end ? close + 1 : end;
    while (p < end && IsBlank(b[p])) ++p;
    if (p < end && b[p] == ',') ++p;
    return p;
  }
  size_t comma = p;
  while (comma < end && b[comma] != ',') ++comma;
  size_t last = comma;
  while (last > p && IsBlank(b[last - 1])) --last;
  from = p;
  length = last - p;
  return comma < end ? comma + 1 : end;
}

// Where the line that b[p] is in ends: its CR or LF, or n.
size_t LineEndFrom(const char* b, size_t p, size_t n) {
  while (p < n && b[p] != '\r' && b[p] != '\n') ++p;
  return p;
}

// Past the line end (CR LF, CR or LF) at b[end], if there is one.
size_t PastLineEnd(const char* b, size_t end, size_t n) {
  if (end < n && b[end] == '\r') ++end;
  if (end < n && b[end] == '\n') ++end;
  return end;
}

// Takes the values of the bytes one after another, line by line: value(text) for each, then
// lineEnd() at the end of each line.
template <typename Value, typename LineEnd>
void ParseQuoted(const std::string& bytes, Value&& value, LineEnd&& lineEnd) {
  const size_t n = bytes.size();
  const char* b = bytes.data();
  size_t i = 0;
  while (i < n) {
    const size_t end = LineEndFrom(b, i, n);
    size_t p = i;
    while (p < end) {
      while (p < end && IsBlank(b[p])) ++p;
      if (p >= end) break;
      size_t from = 0, length = 0;
      p = TakeValue(b, p, end, from, length);
      value(bytes.substr(from, length));
    }
    lineEnd();
    i = PastLineEnd(b, end, n);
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
