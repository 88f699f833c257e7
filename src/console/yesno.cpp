/*
 * Console prompts that block until answered: one maps a key or a click to an answer code, the
 * other waits on row 25 and then puts the cursor back.
 */
#include "console/yesno.h"

#include <cctype>

#include "console/devices.h"
#include "console/keys.h"
#include "console/palette.h"

int YesNoPrompt(Console& c) {
  ShowCursor(c, false);
  int r = CursorAt(c).row, col = CursorAt(c).col;
  DrawFrame(c, {r - 1, col - 1, r + 1, col + 14}, 2, PaletteAttribute(kMagenta, kBlack));
  PutTextAt(c, " (Y)es / (N)o ", r, col, PrintAttribute(c));
  for (;;) {
    ShowPointer(c);
    int mr = 0, mc = 0;
    int k = WaitKeyOrClick(c, mr, mc);
    HidePointer(c);
    int ch;
    // Values from 1000 up are handled as clicks, which count only on the text row: with col = 10,
    // columns 11-16 answer Y and 18-24 answer N; other clicks just wait again, without the tune.
    if (k >= 1000) {
      if (mr != r) continue;
      if (mc >= col + 1 && mc <= col + 6) {
        ch = 'Y';
      } else if (mc >= col + 8 && mc <= col + 14) {
        ch = 'N';
      } else {
        continue;
      }
    } else {
      ch = std::toupper(k < 0 ? -k : k);
    }
    if (ch == 'Y') return kYes;
    if (ch == 'N') return kNo;
    if (ch == 27) return kCancelled;
    PlayEffect(c, 1);
  }
}

void PressAnyKey(Console& c) {
  const Point at = CursorAt(c);
  PutTextAt(c, " Press Any Key To Continue... ", 25, 48, PrintAttribute(c));
  WaitKeyOrClick(c);
  PutTextAt(c, std::string(31, ' '), 25, 48, PrintAttribute(c));
  Locate(c, at);
}
