// Quillon's entry: the curses terminal, then the program itself.
#include <clocale>
#include <cstdio>
#include <string>

#include "console/curses_terminal.h"
#include "console/keys.h"
#include "console/format.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  Program prog;
  // Arguments are joined by one blank with none in front, so /B and /X give "/B /X".
  for (int i = 1; i < argc; ++i) prog.commandLine += std::string(i > 1 ? " " : "") + argv[i];
  CursesTerminal term;
  std::string why;
  if (!term.Open(why)) {
    std::fprintf(stderr, "quillon: %s\n", why.c_str());
    return 1;
  }
  // The console calls below draw through this pointer, so it is set only once the terminal is
  // open.
  prog.con.term = &term;
  MouseReset(prog.con);
  ChooseMenuColours(prog.con, prog.commandLine);
  SetColour(prog.con, 7, 0);
  ClearScreen(prog.con);
  PrintAt(prog.con, 1, 1, "Quillon 5.7 key test - press keys, Esc twice to leave");
  int escapes = 0;
  while (escapes < 2) {
    int row = 0, col = 0;
    int k = WaitKeyOrClick(prog.con, row, col);
    // Another key or a click sets the count back to 0: Esc, A, Esc leaves it at 1 and the loop
    // runs on.
    escapes = k == 27 ? escapes + 1 : 0;
    // The blanks at the end wipe digits left by a longer code.
    PrintAt(prog.con, 3, 1, "KeyCode:" + NumberText(static_cast<int32_t>(k)) + "          ");
    if (k >= 1000)
      PrintAt(prog.con, 4, 1, "Click at" + NumberText(static_cast<int32_t>(row)) + "," +
                                  NumberText(static_cast<int32_t>(col)) + "      ");
  }
  term.Close();
  return 0;
}
