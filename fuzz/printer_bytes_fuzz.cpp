// The bytes of a print job as the PDF destination reads them: any bytes give at least one page
// of at most 80 columns, only printable characters on it, no more rows than the page has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "print/pdf_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the forms length, usable or not.
  int formsLength = static_cast<int>(data[0]) * 6 - 60;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto pages = InterpretPrinterBytes(bytes, formsLength);
  if (pages.empty()) std::abort();
  for (const PrintedPage& page : pages) {
    if (page.lines < 1 || page.lines > 1200) std::abort();
    if (static_cast<int>(page.rows.size()) > page.lines) std::abort();
    for (const std::string& row : page.rows) {
      if (row.size() > static_cast<size_t>(kPrinterColumns)) std::abort();
      for (unsigned char ch : row) {
        if (ch < 32 || ch == 127) std::abort();
      }
    }
  }
  return 0;
}
