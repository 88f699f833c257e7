// The figure layout of a number template: any template text and any value. The quick layout
// gives every byte its plain form gives, added after what the line already holds, and the
// number text of the value is the same by either form; so is the template read once, and
// the figure put over its bytes.
// Input: byte 0 chooses how bytes 1-8 make the value (their bits as a double, or a whole
// number of cents, tenths of a cent or units, as the reports' figures are); the rest is the
// template.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/format.h"
#include "fuzz_support.h"

namespace {
double ValueOf(uint8_t how, const uint8_t* bytes) {
  int64_t whole;
  std::memcpy(&whole, bytes, sizeof whole);
  switch (how % 4) {
    case 0: {
      double bits;
      std::memcpy(&bits, bytes, sizeof bits);
      return bits;
    }
    case 1: return static_cast<double>(whole % 100000000000LL) / 100;
    case 2: return static_cast<double>(whole % 100000000000LL) / 1000;
    default: return static_cast<double>(whole >> (how % 61));
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  const double value = ValueOf(data[0], data + 1);
  const std::string tmpl = AsBytes(data + 9, size - 9);

  std::string quick = "before", plain = "before";
  AppendFormatNumber(quick, tmpl, value);
  AppendFormatNumberReference(plain, tmpl, value);
  Require(quick == plain, "the quick layout differs from the plain one");
  Require(FormatNumber(tmpl, value) == plain.substr(6), "FormatNumber differs from its line");
  // The template read once: the same line, and the same figure where it is put in place.
  const NumberTemplate held(tmpl);
  std::string heldLine = "before";
  AppendFormatNumber(heldLine, held, value);
  Require(heldLine == plain, "the template read once gives another line");
  std::string room(tmpl.size() + 2, '@');
  if (PutFittingFigure(room.data() + 1, held, value))
    Require(room.substr(1, tmpl.size()) == plain.substr(6), "the figure put in place differs");
  Require(room.front() == '@' && room.back() == '@', "the figure was put beyond its template");

  std::string text = "n", plainText = "n";
  AppendNumberText(text, value);
  AppendNumberTextReference(plainText, value);
  Require(text == plainText, "the quick number text differs from the plain one");
  const auto count = static_cast<int32_t>(static_cast<uint32_t>(data[1]) | static_cast<uint32_t>(data[2]) << 8 |
                                          static_cast<uint32_t>(data[3]) << 16 |
                                          static_cast<uint32_t>(data[4]) << 24);
  std::string countText, countPlain;
  AppendNumberText(countText, count);
  AppendNumberTextReference(countPlain, static_cast<double>(count));
  Require(countText == countPlain, "a whole count's text differs from its double's");
  char put[16];
  Require(std::string(put, PutNumberText(put, count)) == countText,
          "a whole count's text put in place differs");
  return 0;
}
