// What a pop-up gives back to the screen it interrupted besides the cells it covered: the
// cursor (place, shape, shown or not), the colours, the scroll band, the mouse pointer and the
// keys that were waiting for that screen when the pop-up opened.
#pragma once
#include <deque>
#include <string>

#include "console/screen.h"

struct InterruptedScreen {
  CursorState cursor;
  ColourState colours;
  ScrollBand band;
  bool mousePresent = false;
  MouseState mouse;
  KeyBufferState keys;
};

InterruptedScreen KeepInterruptedScreen(const Console& c);
void GiveBackInterruptedScreen(Console& c, const InterruptedScreen& kept);
