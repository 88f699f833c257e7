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

bool ShowPrintResult(Console& c, const PrintResult& result) {
  if (result.ok && !result.pdf) return false;
  // The notice covers the screen only while it waits: the key that ends it gives back the
  // screen, colours, scroll band and cursor of the report, for whatever the report shows next.
  CellBuffer under;
  SaveArea(c, 1, 1, kScreenRows, kScreenCols, under);
  const int row = c.row, col = c.col, fg = c.fg, bg = c.bg, top = c.bandTop, bottom = c.bandBottom;
  const uint8_t attr = c.attr;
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
  RestoreArea(c, 1, 1, kScreenRows, kScreenCols, under);
  c.fg = fg, c.bg = bg, c.attr = attr, c.bandTop = top, c.bandBottom = bottom;
  c.row = row, c.col = col;
  return true;
}
