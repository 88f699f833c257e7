/*
 * Plays a queue of scripted events to the program and records the screens it shows. The builder
 * methods append to the back of script and return the terminal, so chained calls queue events in
 * the order written; Read and ReadArrived take them from the front. A signal taken from the queue
 * stays in stopSignal, and while it is set neither method gives out an event.
 */
#include "console/scripted_terminal.h"

#include "console/clock.h"
#include "console/keys.h"

void ScriptedTerminal::Present(const Console& con) {
  ++presents;
  // Counted from this present, not from the last due time: 0.02 puts the next frame 20,000,000 ns
  // from now.
  if (frameSeconds > 0) nextFrameNs = FrameClockNs() + static_cast<int64_t>(frameSeconds * 1e9);
  if (!keepScreens) return;
  std::string now = ScreenText(con);
  // Only the latest screen is compared, so A, A, B, A is kept as A, B, A.
  if (screens.empty() || screens.back() != now) screens.push_back(now);
}

bool ScriptedTerminal::FrameDue() {
  return frameSeconds <= 0 || FrameClockNs() >= nextFrameNs;
}

bool ScriptedTerminal::Shown(const std::string& text) const {
  for (const std::string& s : screens)
    if (s.find(text) != std::string::npos) return true;
  return false;
}

bool ScriptedTerminal::Read(TermEvent& ev, int timeoutMs) {
  // A timed wait passes without taking scripted input: the test clock moves on instead.
  if (timeoutMs > 0) return false;
  if (timeoutMs == 0 && keysOnlyWhenWaited) {
    // The 1,000,001st poll in a row throws. A timed wait returns earlier and leaves the count as
    // it is.
    if (++emptyPolls > 1000000) throw ScriptEnded();
    return false;
  }
  emptyPolls = 0;
  // Tested before the empty script, so a program that is shutting down after a signal gets false
  // instead of ScriptEnded.
  if (stopSignal != 0) return false;
  if (script.empty()) throw ScriptEnded();
  if (script.front().stopSignal != 0) {
    stopSignal = script.front().stopSignal;
    script.pop_front();
    return false;
  }
  ev = script.front().ev;
  script.pop_front();
  return true;
}

bool ScriptedTerminal::ReadArrived(TermEvent& ev) {
  // Signal leaves arrived false, so a queued signal is never dropped here as type-ahead.
  if (stopSignal != 0 || script.empty() || !script.front().arrived) return false;
  ev = script.front().ev;
  script.pop_front();
  return true;
}

ScriptedTerminal& ScriptedTerminal::Key(int code, bool alt) {
  TermEvent ev;
  ev.kind = TermEvent::Key;
  ev.key = code;
  ev.alt = alt;
  script.push_back({ev});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Burst(const std::string& text) {
  for (unsigned char ch : text) {
    Key(ch);
    script.back().arrived = true;
  }
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Signal(int signal) {
  ScriptedEvent e;
  e.stopSignal = signal;
  script.push_back(e);
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Type(const std::string& text) {
  // Unsigned, so byte 0xE9 becomes key 233; a signed char would give -23.
  for (unsigned char ch : text) Key(ch);
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Alt(char letterOrDigit) {
  return Key(-AltScanCode(letterOrDigit), true);
}

ScriptedTerminal& ScriptedTerminal::Press(int row, int col, int button) {
  TermEvent ev;
  ev.kind = TermEvent::MouseDown;
  ev.button = button, ev.row = row, ev.col = col;
  script.push_back({ev});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Release(int row, int col, int button) {
  TermEvent ev;
  ev.kind = TermEvent::MouseUp;
  ev.button = button, ev.row = row, ev.col = col;
  script.push_back({ev});
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Click(int row, int col, int button) {
  // Queues two events, so the program needs two reads to take one click.
  return Press(row, col, button).Release(row, col, button);
}

ScriptedTerminal& ScriptedTerminal::Move(int row, int col) {
  TermEvent ev;
  ev.kind = TermEvent::MouseMove;
  ev.row = row, ev.col = col;
  script.push_back({ev});
  return *this;
}
