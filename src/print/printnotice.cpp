#include "print/printnotice.h"

#include <vector>

#include "console/cp437.h"
#include "console/devices.h"
#include "console/keys.h"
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
  if (result.ok && !result.pdf) {
    // Over the screen for a moment, which then comes back as it was: what the report put on
    // it stays to be read.
    struct {
      decltype(c.mem) mem;
      int row, col, fg, bg, bandTop, bandBottom;
      uint8_t attr;
      bool cursorVisible;
    } before{c.mem, c.row, c.col, c.fg, c.bg, c.bandTop, c.bandBottom, c.attr, c.cursorVisible};
    ClearToStandardFrame(c);
    bool command = !result.where.empty() && result.where[0] == '|';
    ShowCentred(c, command ? " Printed through the command: " : " Printed to the file: ", kBrightWhite, 10);
    ShowWrapped(c, command ? result.where.substr(1) : result.where, 12);
    Pause(c, 2);
    c.mem = before.mem;
    c.row = before.row;
    c.col = before.col;
    c.attr = before.attr;
    c.fg = before.fg;
    c.bg = before.bg;
    c.bandTop = before.bandTop;
    c.bandBottom = before.bandBottom;
    c.cursorVisible = before.cursorVisible;
    return;
  }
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
