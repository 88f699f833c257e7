// The terminal the tests drive: keys and mouse events come from a script, one at a time as
// the program asks for them. When the script runs dry the run ends by throwing ScriptEnded,
// and the test then looks at the cells of text memory and at the files.
#pragma once
#include <deque>
#include <exception>
#include <string>
#include <vector>

#include "console/terminal.h"

struct ScriptEnded : std::exception {
  const char* what() const noexcept override { return "the key script ran dry"; }
};

class ScriptedTerminal : public Terminal {
 public:
  void Present(const Console& con) override;
  bool Read(TermEvent& ev, int timeoutMs) override;
  void Beep() override { ++beeps; }
  bool HasMouse() const override { return mouse; }
  bool HasColour() const override { return colour; }

  // Script builders.
  ScriptedTerminal& Key(int code, bool alt = false);
  ScriptedTerminal& Type(const std::string& text);  // one key per character
  ScriptedTerminal& Alt(char letterOrDigit);        // Alt+letter / Alt+digit
  ScriptedTerminal& Press(int row, int col, int button = 1);
  ScriptedTerminal& Release(int row, int col, int button = 1);
  ScriptedTerminal& Click(int row, int col, int button = 1);  // press and release
  ScriptedTerminal& Move(int row, int col);

  // Every screen shown (each flush that changed it) while keepScreens is on, so that notices
  // cleared again before the run ends can still be checked.
  bool keepScreens = false;
  std::vector<std::string> screens;
  bool Shown(const std::string& text) const;

  std::deque<TermEvent> script;
  bool mouse = true;
  bool colour = true;
  int beeps = 0;
  int presents = 0;
};
