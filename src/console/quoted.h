// Quoted-value text files: values between double quotes, one or more to a line, lines ended by
// CR LF. Quoted values on a line may be separated by a comma or follow each other directly;
// an unquoted value ends at a comma or the end of the line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "console/quoted_views.h"

using QuotedLine = std::vector<std::string>;

// Every value of the bytes in order, line by line. An unclosed quote takes the rest of its
// line; a last line without its line end still counts.
std::vector<QuotedLine> ParseQuotedLines(const std::string& bytes);
// All values of all lines, in order.
std::vector<std::string> ParseQuotedValues(const std::string& bytes);
// The same values taken one at a time, for a reader that wants only as many as it uses: the
// bytes must outlive the reader.
class QuotedValueReader {
 public:
  explicit QuotedValueReader(std::string_view bytes) : views_(bytes) {}
  // The next value into value; false at the end of the bytes (value then unchanged).
  bool Next(std::string& value) {
    std::string_view v;
    if (!views_.Next(v)) return false;
    value.assign(v);
    return true;
  }

 private:
  QuotedViewReader views_;  // the values as views, copied out one at a time
};
// Reads a file, at most limit bytes of it; false when it is missing or unreadable (values then
// empty), with the reason when asked for.
[[nodiscard]] bool ReadQuotedFile(const std::string& path, std::vector<std::string>& values,
                                  size_t limit = kWholeFileLimit, std::string* reason = nullptr);
// One line of quoted values written back to back, ended by CR LF. A double quote inside a
// value is written as 127 (read it back with DelToQuotes), a CR or LF as a blank.
std::string QuotedLineText(const QuotedLine& values);
// Each value on a line of its own; the file is rewritten whole (false, with the reason in
// *reason, when it could not be).
[[nodiscard]] bool WriteQuotedFile(const std::string& path, const std::vector<std::string>& values,
                                   std::string* reason = nullptr);
// Free text cannot hold a double quote in these files: 127 stands in for it.
std::string QuotesToDel(const std::string& text);
std::string DelToQuotes(const std::string& text);
void TurnDelsToQuotes(std::string& text);  // the same, in place
