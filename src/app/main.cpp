// Quillon's entry: take over the terminal, start up, run the main menu until Exit.
#include <csignal>
#include <cstdio>
#include <string>

#include "app/cli.h"
#include "app/mainmenu.h"
#include "app/program.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "console/curses_terminal.h"

int main(int argc, char** argv) {
  // A file-size limit makes a write fail, reported like a full disk, instead of ending the
  // program between the files of one change.
  std::signal(SIGXFSZ, SIG_IGN);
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
  SetTerminal(prog.con, &term);
  InstallOrderlyStop(prog);
  if (!RunStartup(prog)) {
    term.Close();
    std::fprintf(stderr, "quillon: %s\n", prog.startupFailure.c_str());
    return 1;
  }
  RunMainMenu(prog);
  term.Close();
  std::printf("%s\n", kClosingMessage);
  return 0;
}
