// The values of an export's rows: the stored texts of the data files as CSV values (trailing
// blanks and NULs gone, code page 437 as UTF-8, quoted where needed). A row is built in a
// buffer of its own, value after value with a comma between them and CR LF at its end, and
// added to the CSV whole; most stored texts are plain ASCII and are copied in as they are.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

// A stored text with trailing blanks and NULs and leading blanks gone, as UTF-8. With
// delsAreQuotes a 127 in it is read as the double quote it stands for in the quoted-value
// files.
std::string CsvText(std::string_view stored, bool delsAreQuotes = false);
// A date of the form mm-dd-yy as yyyy-mm-dd, two-digit years 00-65 as 20yy and 66-99 as
// 19yy; any other text as it is.
std::string IsoDateText(const std::string& text);

// The most bytes any of the Put procedures below writes for a stored text of this length.
constexpr size_t CsvValueBound(size_t storedLength) { return 3 * storedLength + 32; }

// Each writes one value at w and returns where it ends.
// CsvText of the stored text.
char* PutCsvText(char* w, std::string_view stored, bool delsAreQuotes = false);
// A stored date: its CsvText, with isoDates as IsoDateText gives it.
char* PutCsvDate(char* w, std::string_view stored, bool delsAreQuotes, bool isoDates);
// A stored amount text as a plain decimal with its cents ("1250.00"), nothing for a text of
// blanks alone: PlainDecimalText of its value rounded to cents.
char* PutCsvAmount(char* w, std::string_view stored);
// A text with its leading and trailing blanks gone and nothing else changed (the bytes as
// they are, a 127 read as a double quote with delsAreQuotes).
char* PutCsvTrimmed(char* w, std::string_view stored, bool delsAreQuotes);
// A text as it is (quoted where needed).
char* PutCsvValue(char* w, std::string_view value);

// The CSV being written: values are put straight into the string's own bytes, with room
// made first for as many as a row may take. The string is as long as what was written once
// the writer is done with it (at Finish, or when the writer goes).
class CsvOut {
 public:
  explicit CsvOut(std::string& text) : text_(text), used_(text.size()) {}
  ~CsvOut() { Finish(); }
  CsvOut(const CsvOut&) = delete;
  CsvOut& operator=(const CsvOut&) = delete;
  // Where the next bytes go, with room for at least bound of them.
  char* Room(size_t bound) {
    if (text_.size() - used_ < bound) text_.resize(used_ + std::max<size_t>(bound, 1u << 16));
    return text_.data() + used_;
  }
  // The bytes up to end (from the last Room) are written.
  void Wrote(const char* end) { used_ = static_cast<size_t>(end - text_.data()); }
  void Put(std::string_view s) { Wrote(Put(Room(s.size()), s)); }
  static char* Put(char* w, std::string_view s) {
    std::memcpy(w, s.data(), s.size());
    return w + s.size();
  }
  size_t size() const { return used_; }
  const char* data() const { return text_.data(); }
  void Finish() { text_.resize(used_); }
  // Writing again from the start, the string's bytes kept for it (a text made and used over
  // and over, never finished).
  void Restart() { used_ = 0; }

 private:
  std::string& text_;
  size_t used_;
};
