#include "console/keys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "console/terminal.h"

namespace {
// The PC keyboard rows as scan codes see them: position = scan code.
const char kKeyboardRows[] = "1234567890     QWERTYUIOP    ASDFGHJKL     ZXCVBNM";

int TrapFor(int key) {
  switch (key) {
    case Key::F1: return kTrapF1;
    case Key::F5: return kTrapF5;
    case Key::F8: return kTrapF8;
    default: return -1;
  }
}
}  // namespace

// The steps of the pipeline that work on the console's keyboard buffer, traps and mouse.
struct KeyPipeline {
  static void RunTrap(Console& c, int t);
  static void Take(Console& c, const TermEvent& ev);
  static int PopKey(Console& c);
  static void ZeroKeys(Console& c);
  static void Pump(Console& c, bool block, bool frameDue);
  static int PollAfterFrameCheck(Console& c, bool frameDue);
};

void KeyPipeline::RunTrap(Console& c, int t) {
  Trap& trap = c.traps[t];
  if (trap.running) {
    trap.pending = true;  // held until its own pop-up closes
    return;
  }
  do {
    trap.pending = false;
    trap.running = true;
    const CursorState cursor = KeepCursor(c);
    // The interrupted screen goes on in its own colours, scroll band and message box.
    const ColourState colours = KeepColours(c);
    const ScrollBand band = CurrentScrollBand(c);
    MessageBoxState box = KeepMessageBox(c);
    try {
      if (trap.handler) trap.handler();
    } catch (...) {
      trap.running = false;
      throw;
    }
    trap.running = false;
    PutBackCursor(c, cursor);
    PutBackColours(c, colours);
    PutBackScrollBand(c, band);
    PutBackMessageBox(c, std::move(box));
  } while (trap.pending);
  // The screen underneath is shown again at once, not only when the interrupted screen next
  // waits for a key of its own.
  Flush(c);
}

void KeyPipeline::Take(Console& c, const TermEvent& ev) {
  MouseState& m = c.mouse;
  switch (ev.kind) {
    case TermEvent::Key: {
      int t = TrapFor(ev.key);
      if (t >= 0 && c.traps[t].enabled) {
        RunTrap(c, t);
        return;
      }
      c.keys.push_back(ev.key);
      c.keyAlt.push_back(ev.alt);
      return;
    }
    case TermEvent::MouseDown:
    case TermEvent::MouseUp:
    case TermEvent::MouseMove:
      if (!c.mousePresent) return;
      m.row = std::clamp(ev.row, m.limitTop, m.limitBottom);
      m.col = std::clamp(ev.col, m.limitLeft, m.limitRight);
      if (ev.kind != TermEvent::MouseMove && ev.button >= 1 && ev.button <= 3) {
        int bit = 1 << (ev.button - 1);
        if (ev.kind == TermEvent::MouseDown) {
          m.buttons |= bit;
          ++m.presses[ev.button - 1];
          m.pressRow[ev.button - 1] = m.row, m.pressCol[ev.button - 1] = m.col;
        } else {
          m.buttons &= ~bit;
        }
      }
      return;
    case TermEvent::None:
      return;
  }
}

// Takes the first key of the buffer. Its place is zeroed before it is given up, so that the
// buffer's memory never keeps what was typed (a security code among it).
int KeyPipeline::PopKey(Console& c) {
  int k = c.keys.front();
  c.lastKeyAlt = c.keyAlt.front();
  c.keys.front() = 0;
  c.keyAlt.front() = false;
  c.keys.pop_front();
  c.keyAlt.pop_front();
  return k;
}

void KeyPipeline::ZeroKeys(Console& c) {
  for (int& k : c.keys) k = 0;
  c.keys.clear();
  c.keyAlt.clear();
  std::fill(c.typing.begin(), c.typing.end(), '\0');
  c.typing.clear();
}

int AltScanCode(char ch) {
  char u = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (u >= '1' && u <= '9') return 120 + (u - '1');
  if (u == '0') return 129;
  if (u < 'A' || u > 'Z') return 0;
  // The search starts past the digits, but the position counts from the start of the row string: R
  // is at index 18, so its scan code is 19, matching Key::AltR.
  const char* p = std::strchr(kKeyboardRows + 10, u);
  return p ? static_cast<int>(p - kKeyboardRows) + 1 : 0;
}

void ActOnStopRequest(Console& c) {
  Terminal* term = c.term;
  int sig = term ? term->StopRequested() : 0;
  if (sig == 0) return;
  if (c.onStop) c.onStop(sig);
  term->Release();
  std::exit(128 + sig);
}

void PumpInput(Console& c, bool block) {
  KeyPipeline::Pump(c, block, block || !c.term || c.term->FrameDue());
}

// PumpInput once the terminal has said whether a frame is due (the screen is sent first when
// one is, or when the poll blocks).
void KeyPipeline::Pump(Console& c, bool block, bool frameDue) {
  Terminal* term = c.term;
  if (frameDue) Flush(c);
  if (!term) return;
  // A terminal gives no event while a stop is asked for, so a poll that finds one acts on it
  // after the read; a wait acts on it before it starts waiting as well.
  if (block) ActOnStopRequest(c);
  do {
    TermEvent ev;
    if (!c.term->Read(ev, block ? -1 : 0)) {
      ActOnStopRequest(c);
      return;
    }
    // An event that changed nothing (a trap's key, a mouse report that moved nothing) does not
    // end a wait.
    const size_t keysBefore = c.keys.size();
    const int buttons = c.mouse.buttons, row = c.mouse.row, col = c.mouse.col;
    KeyPipeline::Take(c, ev);
    if (c.keys.size() != keysBefore || c.mouse.buttons != buttons || c.mouse.row != row ||
        c.mouse.col != col)
      return;
  } while (block);
}

bool WaitInput(Console& c, double seconds) {
  Flush(c);
  ActOnStopRequest(c);
  if (!c.keys.empty()) return true;
  double end = ClockSeconds(c.clock) + seconds;
  while (c.keys.empty()) {
    double left = end - ClockSeconds(c.clock);
    if (left <= 0) break;
    TermEvent ev;
    int ms = static_cast<int>(std::ceil(left * 1000));
    if (TerminalOf(c) && TerminalOf(c)->Read(ev, ms)) {
      KeyPipeline::Take(c, ev);
    } else if (c.clock.virtualTime || !TerminalOf(c)) {
      ClockSleep(c.clock, left);
    }
    ActOnStopRequest(c);
  }
  return !c.keys.empty();
}

bool AwaitEvent(Console& c, double seconds) {
  Flush(c);
  if (!TerminalOf(c)) return false;
  ActOnStopRequest(c);
  int ms = seconds < 0 ? -1 : static_cast<int>(std::ceil(seconds * 1000));
  if (c.clock.virtualTime && ms > 0) ms = 0;  // the test clock stands still: a poll
  TermEvent ev;
  bool got = TerminalOf(c)->Read(ev, ms);
  if (got) KeyPipeline::Take(c, ev);
  ActOnStopRequest(c);
  return got;
}

int KeyWaiting(Console& c) {
  if (c.keys.empty()) PumpInput(c, false);
  return c.keys.empty() ? 0 : c.keys.front();
}

bool AltKeyDown(Console& c) {
  if (c.keys.empty()) PumpInput(c, false);
  return !c.keyAlt.empty() && c.keyAlt.front();
}

void DiscardKeyBuffer(Console& c) { KeyPipeline::ZeroKeys(c); }

void DiscardTypeAhead(Console& c) {
  KeyPipeline::ZeroKeys(c);
  if (!TerminalOf(c)) return;
  // What the terminal has received and not handed over yet was typed ahead too. Mouse reports
  // among it still count, so that the buttons held stay known; a trapped key is serviced, as it
  // would have been the moment it was pressed.
  TermEvent ev;
  while (TerminalOf(c)->ReadArrived(ev)) {
    if (ev.kind == TermEvent::Key) {
      int t = TrapFor(ev.key);
      if (t >= 0 && c.traps[t].enabled) KeyPipeline::Take(c, ev);
      ev.key = 0;
    } else {
      KeyPipeline::Take(c, ev);
    }
  }
  KeyPipeline::ZeroKeys(c);  // a trap's pop-up may have left keys behind
  ActOnStopRequest(c);
}

void WipeKeyMemory(Console& c) {
  KeyPipeline::ZeroKeys(c);
  if (TerminalOf(c)) TerminalOf(c)->WipeInput();
}

int WaitKeyOrClick(Console& c, int& row, int& col) {
  DiscardTypeAhead(c);
  return NextKeyOrClick(c, row, col);
}

int NextKeyOrClick(Console& c) {
  int row = 0, col = 0;
  return NextKeyOrClick(c, row, col);
}

int NextKeyOrClick(Console& c, int& row, int& col) {
  if (c.mousePresent) {
    // A button already held when the wait starts counts only after it is released.
    while (c.mouse.buttons != 0 && c.keys.empty()) PumpInput(c, true);
  }
  for (;;) {
    if (!c.keys.empty()) return KeyPipeline::PopKey(c);
    if (c.mousePresent) {
      int b = c.mouse.buttons;
      if (b == 1 || b == 2 || b == 4) {
        row = c.mouse.row, col = c.mouse.col;
        return b == 1 ? Key::MouseLeft : b == 2 ? Key::MouseRight : Key::MouseMiddle;
      }
    }
    PumpInput(c, true);
  }
}

int WaitKeyOrClick(Console& c) {
  int row = 0, col = 0;
  return WaitKeyOrClick(c, row, col);
}

std::string InkeyText(Console& c) {
  if (c.typing.empty()) {
    if (c.keys.empty()) PumpInput(c, false);
    if (c.keys.empty()) return "";
    int k = KeyPipeline::PopKey(c);
    if (k > 0 && k < 256) return std::string(1, static_cast<char>(k));
    if (k >= 1000) return "";
    auto soft = c.softKeys.find(-k);
    if (soft == c.softKeys.end() || soft->second.empty())
      return std::string(1, '\0') + static_cast<char>(-k);
    c.typing = soft->second;
  }
  std::string one(1, c.typing.front());
  c.typing.erase(0, 1);
  return one;
}

std::string WaitKeyText(Console& c) {
  for (;;) {
    std::string k = InkeyText(c);
    if (!k.empty()) return k;
    // An empty result may come from a mouse code taken off the buffer, so this blocks only when
    // nothing else is left to read.
    if (c.keys.empty() && c.typing.empty()) PumpInput(c, true);
  }
}

void SetSoftKey(Console& c, int fnNumber, const std::string& text) {
  // The map is keyed by scan code: F3 is stored under 61, which InkeyText finds by negating
  // Key::F3.
  if (fnNumber >= 1 && fnNumber <= 10) c.softKeys[58 + fnNumber] = text;
}

void ClearSoftKey(Console& c, int fnNumber) { c.softKeys.erase(58 + fnNumber); }

void SetTrap(Console& c, TrapKey key, std::function<void()> handler) {
  c.traps[key].handler = std::move(handler);
}

// An enabled trap without a handler still swallows its key.
void EnableTraps(Console& c, bool on) {
  for (Trap& t : c.traps) t.enabled = on;
}

bool MouseReset(Console& c) {
  c.mousePresent = TerminalOf(c) && TerminalOf(c)->HasMouse();
  c.mouse = MouseState{};
  return c.mousePresent;
}

void ShowPointer(Console& c) {
  if (c.mousePresent) c.mouse.pointerShown = true;
}

void HidePointer(Console& c) {
  if (c.mousePresent) c.mouse.pointerShown = false;
}

void ReadMouse(Console& c, int& x, int& y, int& buttons) {
  x = y = buttons = 0;
  if (!c.mousePresent) return;
  // Cells count from 1 and are reported as 8 by 8 units from 0, so column 80 gives x = 632;
  // MouseCellCol turns that back into 80.
  x = (c.mouse.col - 1) * 8, y = (c.mouse.row - 1) * 8, buttons = c.mouse.buttons;
}

void ReadMousePresses(Console& c, int button, int& buttons, int& count, int& x, int& y) {
  buttons = count = x = y = 0;
  if (!c.mousePresent || button < 1 || button > 3) return;
  int i = button - 1;
  buttons = c.mouse.buttons;
  count = c.mouse.presses[i];
  // Reading the count resets it, so each call reports the presses since the previous one for that
  // button.
  c.mouse.presses[i] = 0;
  x = (c.mouse.pressCol[i] - 1) * 8, y = (c.mouse.pressRow[i] - 1) * 8;
}

void SetPointerLimits(Console& c, int top, int left, int bottom, int right) {
  if (!c.mousePresent) return;
  c.mouse.limitTop = top, c.mouse.limitLeft = left;
  c.mouse.limitBottom = bottom, c.mouse.limitRight = right;
}

void SetTextPointer(Console& c, int character, int colour) {
  if (!c.mousePresent) return;
  c.mouse.pointerChar = character, c.mouse.pointerColour = colour;
}

bool KeyBufferEmpty(const Console& c) { return c.keys.empty(); }

const std::deque<int>& BufferedKeys(const Console& c) { return c.keys; }

void PutKeyInBuffer(Console& c, int key, bool alt) {
  c.keys.push_back(key);
  c.keyAlt.push_back(alt);
}

bool LastKeyAlt(const Console& c) { return c.lastKeyAlt; }

const std::string& SoftKeyTyping(const Console& c) { return c.typing; }

void StopSoftKeyTyping(Console& c) { c.typing.clear(); }

void DropTypedCharacter(Console& c) {
  if (!c.typing.empty()) c.typing.erase(0, 1);
}

bool TrapRunning(const Console& c, TrapKey key) { return c.traps[key].running; }

KeyBufferState KeepKeyBuffer(const Console& c) {
  return {c.keys, c.keyAlt, c.typing, c.lastKeyAlt};
}

void PutBackKeyBuffer(Console& c, KeyBufferState kept) {
  c.keys = std::move(kept.keys), c.keyAlt = std::move(kept.keyAlt);
  c.typing = std::move(kept.typing), c.lastKeyAlt = kept.lastKeyAlt;
}

void SetStopHandler(Console& c, std::function<void(int signal)> handler) {
  c.onStop = std::move(handler);
}

bool MousePresent(const Console& c) { return c.mousePresent; }

void SetMousePresent(Console& c, bool present) { c.mousePresent = present; }

const MouseState& MouseNow(const Console& c) { return c.mouse; }

void PutBackMouse(Console& c, const MouseState& kept) { c.mouse = kept; }

int MouseCellRow(int y) { return y / 8 + 1; }
int MouseCellCol(int x) { return x / 8 + 1; }

void Pause(Console& c, double seconds) {
  // Mouse events do not end the pause; only a buffered key makes WaitInput return true, so the
  // pops below always have an entry.
  if (WaitInput(c, seconds)) {
    c.keys.pop_front();
    c.keyAlt.pop_front();
  }
}

void WaitTicks(Console& c, int ticks) {
  if (ticks <= 0) return;
  Flush(c);
  // At 18.2 ticks a second, 91 ticks last 5 seconds.
  ClockSleep(c.clock, ticks / 18.2);
}

int InkeyCode(Console& c) {
  if (c.keys.empty()) PumpInput(c, false);
  return c.keys.empty() ? 0 : KeyPipeline::PopKey(c);
}

int InkeyCodeAfterFrameCheck(Console& c, bool frameDue) {
  return KeyPipeline::PollAfterFrameCheck(c, frameDue);
}

int KeyPipeline::PollAfterFrameCheck(Console& c, bool frameDue) {
  if (c.keys.empty()) Pump(c, false, frameDue || !c.term);
  return c.keys.empty() ? 0 : PopKey(c);
}
