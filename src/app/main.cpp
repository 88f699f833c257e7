// Quillon's entry: take over the terminal, start up, run the main menu until Exit.
#include <cstdio>
#include <string>

#include "app/cli.h"
#include "app/mainmenu.h"
#include "app/program.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "console/curses_terminal.h"

int main(int argc, char** argv) {
  int status = 0;
  std::string switches;
  if (HandleCommandLine(argc, argv, &switches, &status)) return status;
  Program prog;
  prog.commandLine = switches;
  CursesTerminal term;
  std::string why;
  if (!term.Open(why)) {
    std::fprintf(stderr, "quillon: %s\n", why.c_str());
    return 1;
  }
  prog.con.term = &term;
  InstallOrderlyStop(prog);
  RunStartup(prog);
  RunMainMenu(prog);
  term.Close();
  std::printf("%s\n", kClosingMessage);
  return 0;
}
