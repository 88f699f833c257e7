/*
 * Draws notices into text memory, with the mouse pointer hidden meanwhile. MessageBox wraps its
 * text through WrapMessage and keeps the covered rows in the Console. The next call, with or
 * without text, puts them back first, undoing whatever else was drawn on those rows since.
 */
#include "console/msgbx.h"

#include <algorithm>

#include "console/keys.h"
#include "console/palette.h"

namespace {
constexpr int kMaxBoxLines = 23;
constexpr int kShadowAttr = kGreyOnBlack;
// Widest box whose frame and two-column shadow still fit on the 80 columns.
constexpr int kMaxBoxWidth = 74;

// Writes with the pointer hidden and puts it back as it was.
struct PointerHidden {
  Console& c;
  bool shown;
  // The state is read before HidePointer runs, so a pointer already hidden stays hidden
  // afterwards.
  explicit PointerHidden(Console& con) : c(con), shown(MouseNow(con).pointerShown) {
    HidePointer(c);
  }
  ~PointerHidden() {
    if (shown) ShowPointer(c);
  }
};
}  // namespace

void ShowCentred(Console& c, const std::string& text, int attr, int row) {
  if (text.empty()) return;
  PointerHidden hidden(c);
  int len = static_cast<int>(text.size());
  int col = std::max(1, (kScreenCols - len) / 2);
  // PutTextAt runs on into the next row past column 80, hence the cut.
  PutTextAt(c, text.substr(0, static_cast<size_t>(kScreenCols - col + 1)), row, col, attr);
}

void DrawStandardFrame(Console& c) {
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  PointerHidden hidden(c);
  const std::string inner(76, ' ');
  PutTextAt(c, "\xDA" + std::string(76, '\xC4') + "\xBF", 1, 2, PrintAttribute(c));
  for (int row = 2; row <= 20; ++row)
    PutTextAt(c, "\xB3" + inner + "\xB3", row, 2, PrintAttribute(c));
  PutTextAt(c, "\xC0" + std::string(76, '\xC4') + "\xD9", 21, 2, PrintAttribute(c));
}

std::vector<std::string> WrapMessage(const std::string& text, int width) {
  std::vector<std::string> lines;
  width = std::max(width, 1);
  size_t pos = 0, len = text.size(), w = static_cast<size_t>(width);
  while (lines.size() < kMaxBoxLines) {
    while (pos < len && text[pos] == ' ') ++pos;
    if (pos >= len) break;
    size_t cut = std::min(pos + w, len);
    if (cut < len && text[cut] != ' ') {
      // At width 8, "HELLO WORLD" has cut 8 inside WORLD and its blank at 5, giving HELLO, then
      // WORLD. A word longer than the width is split.
      size_t blank = text.rfind(' ', cut - 1);
      if (blank != std::string::npos && blank > pos) cut = blank;
    }
    lines.push_back(text.substr(pos, cut - pos));
    pos = cut;
  }
  return lines;
}

void MessageBox(Console& c, const std::string& text, int width) {
  PointerHidden hidden(c);
  if (c.boxShown) {
    // This must be the rectangle SaveArea was given: the cells go back in order, with no positions
    // kept.
    RestoreArea(c, {c.boxTop, 1, std::min(c.boxBottom + 1, kScreenRows), kScreenCols}, c.boxSaved);
    c.boxShown = false;
    c.boxSaved.clear();
  }
  if (text.empty()) return;

  width = std::clamp(width, 1, kMaxBoxWidth);
  std::vector<std::string> lines = WrapMessage(text, width);
  int n = static_cast<int>(lines.size());
  int top = CursorAt(c).row;
  // The cap serves the saved rectangle only; the frame still ends at top + n + 1, and cells below
  // the screen are dropped.
  int bottom = std::min(top + n + 1, 24);
  SaveArea(c, {top, 1, std::min(bottom + 1, kScreenRows), kScreenCols}, c.boxSaved);
  c.boxTop = top, c.boxBottom = bottom;

  // Width 74 gives left 1, the frame's right edge at column 78 and the shadow in 79 and 80.
  int left = 40 - (width + 4) / 2;
  int frame = MenuColour(c, MenuPart::kFrame), ink = MenuColour(c, MenuPart::kItem);
  const std::string rule(static_cast<size_t>(width + 2), '\xCD');
  PutTextAt(c, "\xC9" + rule + "\xBB", top, left, frame);
  for (int i = 1; i <= n; ++i) {
    PutTextAt(c, "\xBA" + std::string(static_cast<size_t>(width + 2), ' ') + "\xBA", top + i,
              left, frame);
    PutTextAt(c, lines[static_cast<size_t>(i - 1)], top + i, left + 2, ink);
  }
  PutTextAt(c, "\xC8" + rule + "\xBC", top + n + 1, left, frame);

  FillAttribute(c, {top + 1, left + width + 4, top + n + 1, left + width + 5}, kShadowAttr);
  FillAttribute(c, {top + n + 2, left + 2, top + n + 2, left + width + 5}, kShadowAttr);
  c.boxShown = true;
}

void ClearToStandardFrame(Console& c) {
  SetColour(c, kWhite, kBlack);
  // ClearScreen blanks just the scroll band, so the band must be the whole screen first.
  ResetScrollBand(c);
  ClearScreen(c);
  DrawStandardFrame(c);
}
