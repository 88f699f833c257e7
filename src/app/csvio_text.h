// The values of an export's rows: the stored texts of the data files as CSV values (trailing
// blanks and NULs gone, code page 437 as UTF-8, quoted where needed). A row is built in a
// buffer of its own, value after value with a comma between them and CR LF at its end, and
// added to the CSV whole; most stored texts are plain ASCII and are copied in as they are.
#pragma once
#include <string>
#include <string_view>
#include <vector>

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

// Where a row is built: room for at least `bound` bytes at Begin().
class CsvRowBuffer {
 public:
  char* Begin(size_t bound) {
    if (bytes_.size() < bound) bytes_.resize(bound);
    return bytes_.data();
  }
  // The row written from Begin() to end, added to out.
  void AddTo(std::string& out, const char* end) const {
    out.append(bytes_.data(), static_cast<size_t>(end - bytes_.data()));
  }

 private:
  std::vector<char> bytes_;
};
