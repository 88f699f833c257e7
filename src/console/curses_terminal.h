// The terminal people use: ncursesw shows page 0 of text memory as code page 437 glyphs in
// the terminal's colours and reads keys and the mouse, turning terminal escape sequences into
// the PC scan codes the screens compare against.
#pragma once
#include <memory>
#include <string>

#include "console/terminal.h"

class CursesTerminal : public Terminal {
 public:
  CursesTerminal();
  ~CursesTerminal() override;
  // One terminal, one owner: the state (curses, the wake-up pipe, the saved modes) is not
  // shared or handed over.
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;
  // Takes over the terminal; false with the reason when it cannot.
  bool Open(std::string& why);
  // Gives the terminal back as it was. Safe to call more than once.
  void Close();
  // For the companion program: the terminal is given back before it starts, and taken again
  // (the whole screen redrawn) if it could not be started.
  void Release() override { Close(); }
  void Resume() override {
    std::string why;
    Open(why);
  }

  void Present(const Console& con) override;
  bool Read(TermEvent& ev, int timeoutMs) override;
  void Beep() override;
  bool HasMouse() const override;
  bool HasColour() const override;
  bool FrameDue() override;
  bool ReadArrived(TermEvent& ev) override;
  void WipeInput() override;
  int StopRequested() const override;

 private:
  struct State;
  std::unique_ptr<State> s_;
};
