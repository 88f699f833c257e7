// What a pop-up gives back to the screen it interrupted besides the cells it covered: the
// cursor (place, shape, shown or not), the colours, the scroll band and the mouse pointer.
#pragma once
#include "console/screen.h"

struct InterruptedScreen {
  int row = 1, col = 1;
  bool cursorVisible = false, insertCursor = false;
  uint8_t attr = 7;
  int fg = 7, bg = 0;
  int bandTop = 1, bandBottom = kScreenRows;
  bool mousePresent = false;
  MouseState mouse;
};

InterruptedScreen KeepInterruptedScreen(const Console& c);
void GiveBackInterruptedScreen(Console& c, const InterruptedScreen& kept);
