#include "console/csv.h"

#include <algorithm>
#include <cstring>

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
  CsvReader reader(text);
  std::vector<std::string_view> values;
  int line = 0;
  while (reader.Next(line, values)) {
    CsvRecord row;
    row.line = line;
    row.values.assign(values.begin(), values.end());
    result.rows.push_back(std::move(row));
  }
  if (reader.failed()) {
    result.ok = false;
    result.error = reader.error();
    // A row over a limit leaves no rows; a quoting error leaves the rows before it.
    if (reader.overLimit()) result.rows.clear();
  }
  return result;
}

// ---- The reader --------------------------------------------------------------------------

namespace {
// The bytes that may end a plain value.
constexpr struct PlainValueEnds {
  bool at[256] = {};
  constexpr PlainValueEnds() { at[','] = at['\n'] = at['\r'] = true; }
  constexpr bool operator[](unsigned char c) const { return at[c]; }
} kEndsPlainValue;
}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
  at_ = text_.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

bool CsvReader::RowEndsAt(size_t i) const {
  return text_[i] == '\n' || (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n');
}

bool CsvReader::Fail(int line, const std::string& reason, bool limit) {
  error_ = "line " + std::to_string(line) + ": " + reason;
  overLimit_ = limit;
  return false;
}

// Passes the empty lines before the next row (an empty line holds no row); false at the end of
// the text and after an error.
bool CsvReader::StartRow() {
  if (failed()) return false;
  const size_t n = text_.size();
  while (at_ < n && RowEndsAt(at_)) {
    at_ += text_[at_] == '\r' ? 2 : 1;
    ++line_;
  }
  return at_ < n;
}

bool CsvReader::Next(int& line, std::vector<std::string_view>& values) {
  values.clear();
  if (!StartRow()) return false;
  line = line_;
  return ReadRow(values);
}

// True when every quote of the line's bytes [from, end) opens a value and closes it before a
// comma or the line's end, with no quote doubled: the line is then one row, read as written.
bool CsvReader::SimpleQuotes(size_t from, size_t end) const {
  const char* p = text_.data();
  for (size_t i = from; i < end;) {
    const void* open = std::memchr(p + i, '"', end - i);
    if (!open) return true;
    const size_t q = static_cast<size_t>(static_cast<const char*>(open) - p);
    if (q != from && p[q - 1] != ',') return false;
    const void* close = std::memchr(p + q + 1, '"', end - q - 1);
    if (!close) return false;
    const size_t c = static_cast<size_t>(static_cast<const char*>(close) - p);
    if (c + 1 != end && p[c + 1] != ',') return false;
    i = c + 1;
  }
  return true;
}

bool CsvReader::Skip() {
  if (!StartRow()) return false;
  // A row on one line whose quotes are simple, within the limits, is passed over whole; any
  // other is read value by value.
  const char* p = text_.data();
  const size_t n = text_.size();
  const void* newline = std::memchr(p + at_, '\n', n - at_);
  const size_t end = newline ? static_cast<size_t>(static_cast<const char*>(newline) - p) : n;
  const size_t contentEnd = newline && end > at_ && p[end - 1] == '\r' ? end - 1 : end;
  const size_t bytes = contentEnd - at_;
  const bool plain = bytes <= kCsvMaxRowBytes && SimpleQuotes(at_, contentEnd) &&
                     (bytes < kCsvMaxValues ||
                      (std::memchr(p + at_, '"', bytes) == nullptr &&
                       static_cast<size_t>(std::count(p + at_, p + contentEnd, ',')) < kCsvMaxValues));
  if (!plain) return ReadRow(skipped_);
  at_ = newline ? end + 1 : n;
  ++line_;
  return true;
}

// The values of the row that begins at at_, up to and past its end. The steps of each value:
// 1. the value, quoted or plain; 2. the row's limits; 3. the comma to the next value, or the
// row's end.
bool CsvReader::ReadRow(std::vector<std::string_view>& values) {
  values.clear();
  unquoted_.clear();
  unquotedValues_.clear();
  const int rowLine = line_;
  const size_t rowStart = at_, n = text_.size();
  const char* p = text_.data();
  for (;;) {
    if (at_ < n && p[at_] == '"') {
      if (!ReadQuoted(values, rowLine)) return false;
    } else {
      // A plain value ends at a comma, a LF or a CR LF (a CR alone is part of it).
      size_t i = at_;
      for (;; ++i) {
        while (i < n && !kEndsPlainValue[static_cast<unsigned char>(p[i])]) ++i;
        if (i >= n || p[i] != '\r' || (i + 1 < n && p[i + 1] == '\n')) break;
      }
      values.emplace_back(p + at_, i - at_);
      at_ = i;
    }
    if (values.size() > kCsvMaxValues)
      return Fail(rowLine, "the row has more than " + std::to_string(kCsvMaxValues) + " values, the limit of a row",
                  true);
    if (at_ - rowStart > kCsvMaxRowBytes)
      return Fail(rowLine, "the row is longer than " + std::to_string(kCsvMaxRowBytes) + " bytes, the limit of a row",
                  true);
    if (at_ >= n) break;
    if (p[at_] == ',') {
      ++at_;
      continue;
    }
    at_ += p[at_] == '\r' ? 2 : 1;
    ++line_;
    break;
  }
  const std::string_view copies(unquoted_);
  for (const Unquoted& u : unquotedValues_) values[u.value] = copies.substr(u.from, u.length);
  return true;
}

// A quoted value at at_: up to its closing quote, its doubled quotes made single and its line
// ends counted; then a comma, the row's end or the end of the text must follow.
bool CsvReader::ReadQuoted(std::vector<std::string_view>& values, int rowLine) {
  const char* p = text_.data();
  const size_t n = text_.size();
  const size_t from = at_ + 1;
  const size_t copyFrom = unquoted_.size();
  bool doubled = false;
  for (size_t i = from;;) {
    const void* quote = std::memchr(p + i, '"', n - i);
    if (!quote) return Fail(rowLine, "a quoted value is not closed", false);
    const size_t q = static_cast<size_t>(static_cast<const char*>(quote) - p);
    line_ += static_cast<int>(std::count(p + i, p + q, '\n'));
    if (q + 1 < n && p[q + 1] == '"') {
      unquoted_.append(p + i, q + 1 - i);  // the text up to the quote, and one quote
      doubled = true;
      i = q + 2;
      continue;
    }
    if (doubled) {
      unquoted_.append(p + i, q - i);
      unquotedValues_.push_back({values.size(), copyFrom, unquoted_.size() - copyFrom});
      values.emplace_back();
    } else {
      values.emplace_back(p + from, q - from);
    }
    at_ = q + 1;
    break;
  }
  if (at_ < n && p[at_] != ',' && !RowEndsAt(at_)) return Fail(line_, "text after a closing quote", false);
  return true;
}

CsvShape CheckCsvShape(std::string_view text) {
  CsvShape shape;
  CsvReader reader(text);
  while (reader.Skip()) ++shape.rows;
  if (reader.failed()) {
    shape.ok = false;
    shape.error = reader.error();
    shape.overLimit = reader.overLimit();
  }
  return shape;
}
