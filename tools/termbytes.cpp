// quillon_termbytes: counts the bytes the curses terminal sends for typing into a field.
// It runs the curses terminal on a pseudo-terminal of 80 x 25 (a child process), types a
// scripted line into a text field on a screen like the record screen, one key at a time, and
// reads back everything the terminal is sent after each key. It prints the bytes per typed
// character and ends with status 1 when any key cost more than the budget (16 by default,
// or the argument); -v shows the bytes of each key.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/curses_terminal.h"
#include "console/keys.h"
#include "console/palette.h"
#include "console/screen.h"
#include "console/txtin.h"

namespace {
const char kTyped[] = "Okafor Electric & Sons, Dublin";

// The program side: a screen with headings in black on white and fields in white on black,
// then the field being typed into (in its attribute), until Esc.
int RunField(int attribute) {
  CursesTerminal term;
  std::string why;
  if (!term.Open(why)) {
    std::fprintf(stderr, "quillon_termbytes: %s\n", why.c_str());
    return 2;
  }
  Console con;
  SetTerminal(con, &term);
  SetColour(con, kWhite, kBlack);
  ClearScreen(con);
  for (int r = 3; r <= 22; ++r) {
    PutTextAt(con, "      HEADING " + std::to_string(r) + ": ", r, 6, MakeAttribute(0, 7));
    PutTextAt(con, "}", r, 60, 7);
  }
  Locate(con, 5, 27);
  std::string text;
  int exitCode = 0;
  for (;;) {
    TextField(con, text, 40, {}, exitCode, attribute);
    if (exitCode == kFieldEscape) break;
    Locate(con, 5, 27);
  }
  term.Close();
  return 0;
}

bool g_show = false;  // -v: the bytes of each key, escaped

// Reads what the terminal sends until it has been quiet for a while.
size_t Drain(int master, int quietMs) {
  size_t total = 0;
  char buf[4096];
  std::string seen;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, quietMs) <= 0) break;
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    total += static_cast<size_t>(n);
    seen.append(buf, static_cast<size_t>(n));
  }
  if (g_show) {
    for (unsigned char ch : seen) {
      if (ch == 27) std::printf("\\e");
      else if (ch < 32 || ch >= 127) std::printf("\\x%02x", ch);
      else std::putchar(ch);
    }
    std::printf("\n");
  }
  return total;
}

// Types the line into a field of the attribute; the bytes each key cost, or empty when the
// field did not run to its end.
std::vector<size_t> TypeLine(int attribute) {
  winsize ws{};
  ws.ws_row = 25, ws.ws_col = 80;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) {
    std::perror("quillon_termbytes: forkpty");
    return {};
  }
  if (pid == 0) _exit(RunField(attribute));
  Drain(master, 500);  // the first screen, drawn whole
  std::vector<size_t> perKey;
  for (const char* p = kTyped; *p; ++p) {
    if (write(master, p, 1) != 1) break;
    perKey.push_back(Drain(master, 150));
  }
  (void)!write(master, "\x1b", 1);
  Drain(master, 300);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  if (perKey.size() != sizeof kTyped - 1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {};
  return perKey;
}
}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  if (argc > arg && std::string(argv[arg]) == "-v") g_show = true, ++arg;
  size_t budget = argc > arg ? std::strtoul(argv[arg], nullptr, 10) : 16;
  setenv("TERM", "xterm-256color", 0);
  setenv("LANG", "C.UTF-8", 1);
  // The record screen's fields (light grey on black) and the look-up prompt's (on blue).
  const struct {
    const char* name;
    int attribute;
  } kFields[] = {{"record screen field (7 on 0)", 0x07}, {"look-up field (7 on 1)", 0x17}};
  int status = 0;
  for (const auto& f : kFields) {
    std::vector<size_t> perKey = TypeLine(f.attribute);
    if (perKey.empty()) {
      std::fprintf(stderr, "quillon_termbytes: the %s did not run to its end\n", f.name);
      return 2;
    }
    size_t most = 0, sum = 0;
    for (size_t n : perKey) most = std::max(most, n), sum += n;
    std::printf("%s: typed %zu characters: %zu bytes, %.1f per character, at most %zu\n",
                f.name, perKey.size(), sum, double(sum) / perKey.size(), most);
    if (most > budget) {
      std::printf("over the budget of %zu bytes a character\n", budget);
      status = 1;
    }
  }
  return status;
}
