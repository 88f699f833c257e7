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
// A date being edited: the mask as shown (mm/dd/yy), the cell the cursor is on (1 to 8, 9
// when the last cell is filled), and how the field is being left.
struct DateEdit {
  DateEdit(Console& con, Point at, int attr, int& exit)
      : c(con), row(at.row), col(at.col), attribute(attr), exitCode(exit) {}
  Console& c;
  int row, col, attribute;
  int& exitCode;
  std::string mask;
  int p = 1;
};

// The mask shown afresh from a six-character date, the cursor on its first cell.
void StartMask(DateEdit& e, const std::string& d) {
  e.exitCode = kFieldNext;
  e.mask = d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
  PutTextAt(e.c, e.mask, e.row, e.col, e.attribute);
  ShowCursor(e.c, true);
  e.p = 1;
}

// The cursor one cell back or on, over the slashes.
void StepBack(DateEdit& e) {
  --e.p;
  if (e.p == 3 || e.p == 6) --e.p;
}

void StepForward(DateEdit& e) {
  ++e.p;
  if (e.p == 3 || e.p == 6) ++e.p;
}

// Left or Backspace: a cell back, or out to the previous field from the first cell. True
// when the field is left.
bool BackOrPrevious(DateEdit& e) {
  if (e.p > 1) {
    StepBack(e);
    return false;
  }
  e.exitCode = kFieldPrevious;
  return true;
}

// A key with a scan code; true when it leaves the field.
bool TakeScanKey(DateEdit& e, int scan) {
  switch (scan) {
    case Key::Left: return BackOrPrevious(e);
    case Key::Right:
      if (e.p == 8) return true;
      StepForward(e);
      return false;
    case Key::Down: return true;
    case Key::ShiftTab:
    case Key::Up: e.exitCode = kFieldPrevious; return true;
    case Key::AltC: StartMask(e, std::string(6, ' ')); return false;
    default: return false;
  }
}

// A character key; true when it leaves the field. Other characters than digits, the blank
// and the editing keys (the "-" of the F2 date among them) are skipped.
bool TakeCharacter(DateEdit& e, char ch) {
  if (ch == ' ' || (ch >= '0' && ch <= '9')) {
    PutTextAt(e.c, std::string(1, ch), e.row, e.col + e.p - 1, e.attribute);
    e.mask[static_cast<size_t>(e.p - 1)] = ch;
    StepForward(e);
    return false;
  }
  if (ch == Key::Backspace) return BackOrPrevious(e);
  if (ch == Key::Tab || ch == Key::Enter) return true;
  if (ch == Key::Esc) {
    e.exitCode = kFieldEscape;
    return true;
  }
  return false;
}
}  // namespace

// 1. the mask shown; then until the field is left with a good date: 2. a key taken; 3. on
// leaving, the date checked and the cursor sent back to a bad part with the error tune.
void DateField(Console& c, std::string& date, int& exitCode, int attribute) {
  exitCode = kFieldNext;
  if (!date.empty() && date.size() != 6) {
    SetColour(c, kWhite, kBlack);
    ShowCursor(c, false);
    return;
  }
  DateEdit e(c, CursorAt(c), attribute, exitCode);
  TakeClick(c);  // a click made before the field opened does not count
  StartMask(e, date.empty() ? std::string(6, ' ') : date);
  for (;;) {
    bool leave = false, filled = false;
    if (e.p == 9) {
      leave = filled = true;
    } else {
      Locate(c, e.row, e.col + e.p - 1);
      std::string k = NextKey(c);
      if (k.size() == 2 && k[0] == '\0')
        leave = TakeScanKey(e, -static_cast<int>(static_cast<unsigned char>(k[1])));
      else
        leave = TakeCharacter(e, k[0]);
    }
    if (!leave) continue;
    int bad = BadCell(e.mask);
    if (bad == 0) {
      // The field took its last cell from a soft key (F2): the Enter that key types belongs to
      // this field, not to whatever reads keys next.
      if (filled && !SoftKeyTyping(c).empty() && SoftKeyTyping(c)[0] == '\r')
        DropTypedCharacter(c);
      break;
    }
    e.p = bad;
    Locate(c, e.row, e.col + e.p - 1);
    PlayErrorTune(c);
    exitCode = kFieldNext;
  }
  date = e.mask.substr(0, 2) + e.mask.substr(3, 2) + e.mask.substr(6, 2);
  SetColour(c, kWhite, kBlack);
  ShowCursor(c, false);
}
