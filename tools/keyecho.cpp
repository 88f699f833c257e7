// quillon_keyecho: tries a terminal with Quillon's own screen and key pipeline. It shows the
// KeyCode of every key pressed, the cell of every click, sample glyphs in a few colours and
// the whole of code page 437; Insert switches the cursor between its two shapes. Two Esc
// presses in a row leave.
#include <cstdio>
#include <string>

#include "console/curses_terminal.h"
#include "console/keys.h"
#include "console/palette.h"
#include "console/screen.h"

namespace {
// Sample glyphs and their attributes: smiley, heart, pointer, arrow, double lines, shade, block.
const struct {
  uint8_t code;
  uint8_t attr;
} kSamples[] = {
    {1, 0x1E}, {3, 0x0C}, {16, 0x0A}, {24, 0x4F}, {205, 0x0B}, {186, 0x0D}, {176, 0x07}, {223, 0x8E},
};

void Pad(Console& con, int row, const std::string& text) {
  std::string line = text;
  line.resize(kScreenCols, ' ');
  PutTextAt(con, line, row, 1, 0x07);
}

void DrawStatic(Console& con) {
  SetColour(con, kWhite, kBlack);
  ClearScreen(con);
  PutTextAt(con, " Quillon key echo: press keys or click; Esc twice in a row leaves ", 1, 1, 0x1F);
  PutTextAt(con, "Glyphs:", 2, 1, 0x07);
  int col = 9;
  for (const auto& g : kSamples) {
    PutTextAt(con, std::string(1, static_cast<char>(g.code)), 2, col, g.attr);
    col += 2;
  }
  Pad(con, 4, "KeyCode: (none yet)");
  Pad(con, 6, "Keys read: 0");
  PutTextAt(con, "Code page 437 (rows of 32 codes from 0):", 10, 1, 0x07);
  for (int r = 0; r < 8; ++r) {
    std::string cells;
    for (int i = 0; i < 32; ++i) cells += static_cast<char>(r * 32 + i);
    PutTextAt(con, cells, 11 + r, 5, 0x0F);
  }
  PutTextAt(con, "Insert switches the cursor shape.", 20, 1, 0x07);
}
}  // namespace

int main() {
  CursesTerminal term;
  std::string why;
  if (!term.Open(why)) {
    std::fprintf(stderr, "quillon_keyecho: %s\n", why.c_str());
    return 1;
  }
  Console con;
  SetTerminal(con, &term);
  MouseReset(con);
  DrawStatic(con);
  int escapes = 0, count = 0;
  ShowCursor(con, true);
  while (escapes < 2) {
    Locate(con, 4, 20);
    int row = 0, col = 0;
    int k = NextKeyOrClick(con, row, col);  // every key is shown, however fast it came
    escapes = k == Key::Esc ? escapes + 1 : 0;
    ++count;
    std::string code = "KeyCode: " + std::to_string(k);
    if (LastKeyAlt(con)) code += "  (Alt)";
    Pad(con, 4, code);
    Pad(con, 6, "Keys read: " + std::to_string(count));
    if (k >= Key::MouseLeft)
      Pad(con, 5, "Click at row " + std::to_string(row) + ", column " + std::to_string(col));
    else
      Pad(con, 5, "");
    if (k == Key::Ins) SetInsertCursor(con, !InsertCursorShown(con));
  }
  ShowCursor(con, false);
  Flush(con);
  term.Close();
  return 0;
}
