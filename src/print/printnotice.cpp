#include "print/printnotice.h"

#include <vector>

#include "console/cp437.h"
#include "console/devices.h"
#include "console/msgbx.h"
#include "console/yesno.h"

namespace {
constexpr int kBrightWhite = 15;
constexpr int kNoticeWidth = 74;

// The text (a path or a reason, in UTF-8) centred from row on, as many rows as it needs; a path
// has no blanks to break at, so a long one is cut into pieces of the width.
void ShowWrapped(Console& c, const std::string& text, int row) {
  std::vector<std::string> lines = WrapMessage(Cp437FromUtf8(text), kNoticeWidth);
  for (const std::string& line : lines) {
    if (row > 20) break;
    ShowCentred(c, line, 7, row++);
  }
}
}  // namespace

void ShowPrintResult(Console& c, const PrintResult& result) {
  if (result.ok && !result.pdf) return;
  ClearToStandardFrame(c);
  if (!result.ok) {
    PlayEffect(c, 1);
    ShowCentred(c, " The print job could not be finished: ", kBrightWhite, 10);
    ShowWrapped(c, result.error, 12);
  } else {
    ShowCentred(c, " Printed to the PDF file: ", kBrightWhite, 10);
    ShowWrapped(c, result.where, 12);
  }
  PressAnyKey(c);
}
