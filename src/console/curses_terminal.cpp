// Placeholder until the curses back end lands.
#include "console/curses_terminal.h"

struct CursesTerminal::State {};
CursesTerminal::CursesTerminal() : s_(new State) {}
CursesTerminal::~CursesTerminal() { delete s_; }
bool CursesTerminal::Open(std::string& why) { why = "no terminal yet"; return false; }
void CursesTerminal::Close() {}
void CursesTerminal::Present(const Console&) {}
bool CursesTerminal::Read(TermEvent&, int) { return false; }
void CursesTerminal::Beep() {}
bool CursesTerminal::HasMouse() const { return false; }
bool CursesTerminal::HasColour() const { return true; }
