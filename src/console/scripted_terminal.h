// The terminal the tests drive: keys and mouse events come from a script, one at a time as
// the program asks for them. When the script runs dry the run ends by throwing ScriptEnded,
// and the test then looks at the cells of text memory and at the files.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <vector>

#include "console/terminal.h"

struct ScriptEnded : std::exception {
  const char* what() const noexcept override { return "the key script ran dry"; }
};

// One scripted event. An event that has arrived was already waiting in the terminal when the
// program took the event before it (typed fast, or pasted): discarding type-ahead drops it.
struct ScriptedEvent {
  TermEvent ev;
  bool arrived = false;
  int stopSignal = 0;  // not an event: a hang-up or terminate request reaches the program here
};

class ScriptedTerminal : public Terminal {
 public:
  void Present(const Console& con) override;
  bool Read(TermEvent& ev, int timeoutMs) override;
  bool ReadArrived(TermEvent& ev) override;
  int StopRequested() const override { return stopSignal; }
  void Beep() override { ++beeps; }
  void EffectPlayed(int effect) override { effectsPlayed.push_back(effect); }
  void BellRung() override { ++bells; }
  bool HasMouse() const override { return mouse; }
  bool HasColour() const override { return colour; }
  bool FrameDue() override;

  // Script builders.
  ScriptedTerminal& Key(int code, bool alt = false);
  ScriptedTerminal& Type(const std::string& text);  // one key per character
  // Keys typed in one burst right after the event before them: they have all arrived by the
  // time the program reads the next key.
  ScriptedTerminal& Burst(const std::string& text);
  // A hang-up (SIGHUP) or terminate request (SIGTERM) arrives at this point of the script.
  ScriptedTerminal& Signal(int signal);
  ScriptedTerminal& Alt(char letterOrDigit);        // Alt+letter / Alt+digit
  ScriptedTerminal& Press(int row, int col, int button = 1);
  ScriptedTerminal& Release(int row, int col, int button = 1);
  using Terminal::Release;  // the hand-over to another program, as well as the button
  ScriptedTerminal& Click(int row, int col, int button = 1);  // press and release
  ScriptedTerminal& Move(int row, int col);

  // Every screen shown (each flush that changed it) while keepScreens is on, so that notices
  // cleared again before the run ends can still be checked.
  bool keepScreens = false;
  std::vector<std::string> screens;
  bool Shown(const std::string& text) const;

  std::deque<ScriptedEvent> script;
  int stopSignal = 0;
  bool mouse = true;
  bool colour = true;
  int beeps = 0;      // bells heard
  int bells = 0;      // bells rung, heard or not
  std::vector<int> effectsPlayed;  // effect numbers (and -1 for the error tune) in order
  int presents = 0;
  // The display's refresh period as a poll for keys meets it: 0 (the tests) sends the screen
  // at every poll; a period (the benchmarks, as a real screen does) at most once per period.
  double frameSeconds = 0;
  // A poll finds nothing, and the script's keys are typed only when the program waits for a
  // key: for runs whose number of polls is not known beforehand (the benchmarks' jobs).
  // A run that only polls, a million times over with nothing else asked for, is waiting for
  // a key that will never come: it ends as a dry script does.
  bool keysOnlyWhenWaited = false;
  long emptyPolls = 0;
  // When the next frame is due on the frame clock (FrameClockNs): a period after the last
  // screen sent, none before the first.
  int64_t nextFrameNs = 0;
};
