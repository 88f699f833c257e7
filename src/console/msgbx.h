// Small shared notices: a centred one-line text, the standard frame drawn behind many notices,
// and a word-wrapping message box that saves and restores the rows under it.
#pragma once
#include <string>
#include <vector>

#include "console/screen.h"

// Writes the text on that row from column (80 - length) / 2 in the attribute; the cursor stays
// where it is. A text too long for the row is cut at column 80.
void ShowCentred(Console& c, const std::string& text, int attr, int row);

// Colour 7 on 0, the whole screen as the scroll band, and a single-line frame from row 1,
// column 2 to row 21, column 79 with its inside blanked. The cursor is not moved.
void DrawStandardFrame(Console& c);

// A fresh screen for a notice: colour 7 on 0, the whole screen cleared, the standard frame.
void ClearToStandardFrame(Console& c);

// The lines a message box shows: blanks at a line start skipped, each line at most width
// characters, cut back to the last blank when it would split a word; at most 23 lines.
std::vector<std::string> WrapMessage(const std::string& text, int width);

// A non-empty text: the text word-wrapped in a double-framed box centred on the screen from
// the cursor row down, the rows it covers saved first. An empty text: the box shown last is
// removed and exactly what it covered put back. Only one box is shown at a time, so a second
// box first removes the one shown.
void MessageBox(Console& c, const std::string& text, int width);
