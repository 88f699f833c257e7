#include "console/datein.h"

#include "console/devices.h"
#include "console/keys.h"
#include "console/palette.h"
#include "console/txtin.h"

namespace {
// Takes the mouse presses counted so far; true when there was one.
bool TakeClick(Console& c) {
  bool any = false;
  for (int button = 1; button <= 3; ++button) {
    int held = 0, count = 0, x = 0, y = 0;
    ReadMousePresses(c, button, held, count, x, y);
    if (count > 0) any = true;
  }
  return any;
}

// The next key as text; a mouse button pressed meanwhile counts as Enter.
std::string NextKey(Console& c) {
  for (;;) {
    std::string k = InkeyText(c);
    if (!k.empty()) return k;
    if (TakeClick(c)) return "\r";
    if (KeyBufferEmpty(c) && SoftKeyTyping(c).empty()) PumpInput(c, true);
  }
}

// The cell of the first bad part of the mask (1 month, 4 day, 7 year), 0 when it may leave.
// The parts are compared as text, so a month of "1 " passes.
int BadCell(const std::string& mask) {
  if (mask == "  /  /  ") return 0;
  std::string month = mask.substr(0, 2), day = mask.substr(3, 2), year = mask.substr(6, 2);
  if (!(month > "00" && month < "13")) return 1;
  if (!(day > "00" && day < "32")) return 4;
  if (!(year > "00")) return 7;
  return 0;
}
}  // namespace

void DateField(Console& c, std::string& date, int& exitCode, int attribute) {
  exitCode = kFieldNext;
  if (!date.empty() && date.size() != 6) {
    SetColour(c, kWhite, kBlack);
    ShowCursor(c, false);
    return;
  }
  const int row = CursorAt(c).row, col = CursorAt(c).col;
  std::string mask;
  int p = 1;
  auto start = [&](const std::string& d) {
    exitCode = kFieldNext;
    mask = d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
    PutTextAt(c, mask, row, col, attribute);
    ShowCursor(c, true);
    p = 1;
  };
  auto back = [&] {
    --p;
    if (p == 3 || p == 6) --p;
  };
  auto forward = [&] {
    ++p;
    if (p == 3 || p == 6) ++p;
  };
  TakeClick(c);  // a click made before the field opened does not count
  start(date.empty() ? std::string(6, ' ') : date);
  for (;;) {
    bool leave = false, filled = false;
    if (p == 9) {
      leave = filled = true;
    } else {
      Locate(c, row, col + p - 1);
      std::string k = NextKey(c);
      if (k.size() == 2 && k[0] == '\0') {
        switch (-static_cast<int>(static_cast<unsigned char>(k[1]))) {
          case Key::Left:
            if (p > 1) {
              back();
            } else {
              exitCode = kFieldPrevious;
              leave = true;
            }
            break;
          case Key::Right:
            if (p == 8) {
              leave = true;
            } else {
              forward();
            }
            break;
          case Key::Down: leave = true; break;
          case Key::ShiftTab:
          case Key::Up:
            exitCode = kFieldPrevious;
            leave = true;
            break;
          case Key::AltC: start(std::string(6, ' ')); break;
          default: break;
        }
      } else {
        char ch = k[0];
        if (ch == ' ' || (ch >= '0' && ch <= '9')) {
          PutTextAt(c, std::string(1, ch), row, col + p - 1, attribute);
          mask[static_cast<size_t>(p - 1)] = ch;
          forward();
        } else if (ch == Key::Backspace) {
          if (p > 1) {
            back();
          } else {
            exitCode = kFieldPrevious;
            leave = true;
          }
        } else if (ch == Key::Tab || ch == Key::Enter) {
          leave = true;
        } else if (ch == Key::Esc) {
          exitCode = kFieldEscape;
          leave = true;
        }
        // other characters (the "-" of the F2 date among them) are skipped
      }
    }
    if (!leave) continue;
    int bad = BadCell(mask);
    if (bad == 0) {
      // The field took its last cell from a soft key (F2): the Enter that key types belongs to
      // this field, not to whatever reads keys next.
      if (filled && !SoftKeyTyping(c).empty() && SoftKeyTyping(c)[0] == '\r')
        DropTypedCharacter(c);
      break;
    }
    p = bad;
    Locate(c, row, col + p - 1);
    PlayErrorTune(c);
    exitCode = kFieldNext;
  }
  date = mask.substr(0, 2) + mask.substr(3, 2) + mask.substr(6, 2);
  SetColour(c, kWhite, kBlack);
  ShowCursor(c, false);
}
