#include "print/printnotice.h"

#include <functional>
#include <vector>

#include "console/cp437.h"
#include "console/devices.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/yesno.h"

namespace {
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

// Runs a notice drawn by `show` on the standard frame, waits for a key (or, given seconds,
// that long or until a key), and puts back the screen it was drawn over.
void NoticeOverScreen(Console& c, const std::function<void()>& show, double seconds = 0) {
  CellBuffer cells;
  SaveArea(c, {1, 1, kScreenRows, kScreenCols}, cells, 0);
  const Point at = CursorAt(c);
  const ColourState colours = KeepColours(c);
  const ScrollBand band = CurrentScrollBand(c);
  ClearToStandardFrame(c);
  show();
  if (seconds > 0)
    Pause(c, seconds);
  else
    PressAnyKey(c);
  RestoreArea(c, {1, 1, kScreenRows, kScreenCols}, cells, 0);
  Locate(c, at);
  PutBackColours(c, colours);
  PutBackScrollBand(c, band);
}
}  // namespace

void ShowPrintNotice(Console& c, const std::string& first, const std::string& second,
                     bool alarm) {
  if (alarm) PlayEffect(c, 1);
  NoticeOverScreen(c, [&] {
    ShowCentred(c, first, kBrightWhiteOnBlack, 10);
    ShowCentred(c, second, 7, 12);
  });
}

bool ShowPrintResult(Console& c, const PrintResult& result) {
  if (result.ok && !result.pdf) {
    // A moment over the screen, which then comes back as it was: what the report put on it
    // stays to be read.
    const bool command = !result.where.empty() && result.where[0] == '|';
    NoticeOverScreen(c, [&] {
      ShowCentred(c, command ? " Printed through the command: " : " Printed to the file: ",
                  kBrightWhiteOnBlack, 10);
      ShowWrapped(c, command ? result.where.substr(1) : result.where, 12);
    }, 2);
    return false;
  }
  if (!result.ok) PlayEffect(c, 1);
  NoticeOverScreen(c, [&] {
    if (!result.ok) {
      ShowCentred(c, " The print job could not be finished: ", kBrightWhiteOnBlack, 10);
      ShowWrapped(c, result.error, 12);
    } else {
      ShowCentred(c, " Printed to the PDF file: ", kBrightWhiteOnBlack, 10);
      ShowWrapped(c, result.where, 12);
    }
  });
  return true;
}
