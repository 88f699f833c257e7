#include "popups/screens/givenback.h"

InterruptedScreen KeepInterruptedScreen(const Console& c) {
  InterruptedScreen k;
  k.cursor = KeepCursor(c);
  k.colours = KeepColours(c);
  k.band = CurrentScrollBand(c);
  k.mousePresent = MousePresent(c);
  k.mouse = MouseNow(c);
  k.keys = KeepKeyBuffer(c);
  return k;
}

void GiveBackInterruptedScreen(Console& c, const InterruptedScreen& k) {
  PutBackCursor(c, k.cursor);
  PutBackColours(c, k.colours);
  PutBackScrollBand(c, k.band);
  SetMousePresent(c, k.mousePresent);
  // The pointer's shape, limits and shown state come back (it stays where the mouse is now);
  // presses made while the pop-up was open were the pop-up's and do not reach the screen.
  MouseState m = k.mouse;
  m.row = MouseNow(c).row, m.col = MouseNow(c).col, m.buttons = MouseNow(c).buttons;
  PutBackMouse(c, m);
  // The keys typed for the screen underneath before the pop-up opened are still its keys; the
  // pop-up's own waits do not throw them away.
  PutBackKeyBuffer(c, k.keys);
}
