// The curses terminal. ncursesw draws page 0 of text memory; keys and the mouse are read from
// standard input by this file itself (keypad off) and decoded by the key parser, so that every
// terminal's sequences and a lone Esc are handled the same way. The terminal is given back on
// every way out: Close, the destructor, exit, and the signals that end or stop the program.
#include "console/curses_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock.h"
#include "console/cp437.h"
#include "console/keyparse.h"
#include "console/keys.h"
#include "console/screen.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#if __has_include(<ncursesw/curses.h>)
#include <ncursesw/curses.h>
#else
#include <curses.h>
#endif

namespace {
using SteadyClock = std::chrono::steady_clock;

constexpr int kCells = kScreenRows * kScreenCols;
constexpr int kEscWaitMs = 25;  // a lone Esc is known when nothing follows it this long
constexpr int kPollIdleMs = 20;
constexpr int kSpinGapMs = 2;
// A poll sends the screen at most once per refresh of a 60 Hz display.
constexpr std::chrono::microseconds kFramePeriod{16667};  // polls closer together than this are a loop waiting for a key
const char kMouseOn[] = "\033[?1002h\033[?1006h";
const char kMouseOff[] = "\033[?1006l\033[?1002l";

// What the signal handlers need to give the terminal back, and to take it again after a stop.
// Filled in by Open while the terminal is ours; the handlers use only async-signal-safe calls.
struct TtyRescue {
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t stopping = 0;  // a stop is under way; SIGCONT ends it
  volatile sig_atomic_t stopSignal = 0;  // SIGHUP or SIGTERM asked the program to stop
  int wakeWrite = -1;
  termios shellModes{}, programModes{};
  char leave[512] = {};
  size_t leaveLen = 0;
  char enter[512] = {};
  size_t enterLen = 0;
};
TtyRescue g_rescue;
CursesTerminal* g_openTerminal = nullptr;
bool g_atexitSet = false;

const int kHandledSignals[] = {SIGINT,  SIGTERM, SIGHUP,   SIGQUIT, SIGSEGV, SIGABRT,
                               SIGBUS,  SIGFPE,  SIGWINCH, SIGTSTP, SIGCONT};
struct sigaction g_previous[65];

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w, n -= static_cast<size_t>(w);
  }
}

void LeaveTty() {
  WriteAll(STDOUT_FILENO, g_rescue.leave, g_rescue.leaveLen);
  tcsetattr(STDIN_FILENO, TCSANOW, &g_rescue.shellModes);
}

void EnterTty() {
  tcsetattr(STDIN_FILENO, TCSANOW, &g_rescue.programModes);
  WriteAll(STDOUT_FILENO, g_rescue.enter, g_rescue.enterLen);
}

void WakeReader() {
  if (g_rescue.wakeWrite >= 0) {
    char b = 1;
    ssize_t ignored = write(g_rescue.wakeWrite, &b, 1);
    (void)ignored;
  }
}

// A hang-up or terminate request: noted here and acted on at the next key read or poll, so
// that what Exit saves is saved and no file write is cut off half-way.
void OnStopRequest(int sig) {
  int saved = errno;
  if (g_rescue.stopSignal == 0) g_rescue.stopSignal = sig;
  WakeReader();
  errno = saved;
}

void OnEndingSignal(int sig) {
  if (g_rescue.active) {
    g_rescue.active = 0;
    LeaveTty();
  }
  // Die the way the signal would have killed us (or let the earlier handler have it).
  sigaction(sig, &g_previous[sig], nullptr);
  raise(sig);
}

// After a stop: the terminal taken again and the reader woken to redraw (signal-safe).
void TakeTerminalBack() {
  g_rescue.stopping = 0;
  if (g_rescue.active) {
    EnterTty();
    g_rescue.continued = 1;
    WakeReader();
  }
}

void OnStopSignal(int) {
  int saved = errno;
  if (g_rescue.active) LeaveTty();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  g_rescue.stopping = 1;
  raise(SIGTSTP);  // stops here; SIGCONT takes the terminal again
  sigaction(SIGTSTP, &mine, nullptr);
  // Not stopped after all (an orphaned process group ignores the stop): take it back now.
  if (g_rescue.stopping) TakeTerminalBack();
  errno = saved;
}

void OnContinueSignal(int) {
  int saved = errno;
  TakeTerminalBack();
  errno = saved;
}

void OnResizeSignal(int) {
  int saved = errno;
  g_rescue.resized = 1;
  WakeReader();
  errno = saved;
}

void InstallSignals() {
  for (int sig : kHandledSignals) {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    if (sig == SIGWINCH) {
      sa.sa_handler = OnResizeSignal, sa.sa_flags = SA_RESTART;
    } else if (sig == SIGTSTP) {
      sa.sa_handler = OnStopSignal, sa.sa_flags = SA_RESTART;
    } else if (sig == SIGCONT) {
      sa.sa_handler = OnContinueSignal, sa.sa_flags = SA_RESTART;
    } else if (sig == SIGHUP || sig == SIGTERM) {
      sa.sa_handler = OnStopRequest, sa.sa_flags = SA_RESTART;
    } else {
      sa.sa_handler = OnEndingSignal;
    }
    sigaction(sig, nullptr, &g_previous[sig]);
    // A signal the caller chose to ignore (nohup, a background job) stays ignored.
    if (g_previous[sig].sa_handler == SIG_IGN && sig != SIGWINCH && sig != SIGCONT) continue;
    sigaction(sig, &sa, nullptr);
  }
}

void RemoveSignals() {
  for (int sig : kHandledSignals) sigaction(sig, &g_previous[sig], nullptr);
}

void AtExitClose() {
  if (g_openTerminal) g_openTerminal->Close();
}

// A terminfo string capability, "" when the terminal has none.
std::string Capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
  return s;
}

void AppendTo(char* buf, size_t& len, size_t cap, const std::string& s) {
  size_t n = std::min(s.size(), cap - len);
  std::memcpy(buf + len, s.data(), n);
  len += n;
}

bool Utf8Locale() {
  const char* cs = nl_langinfo(CODESET);
  return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

// The curses colour numbers of the PC colours 0-7 (black, blue, green, cyan, red, magenta,
// brown, light grey).
const short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
// Brightness order of the PC colours, for choosing reverse video on a monochrome terminal.
const int kLightness[8] = {0, 1, 4, 5, 2, 3, 6, 7};

int64_t MsSince(SteadyClock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - t).count();
}

// How a cell shows on the terminal: curses colour numbers (-1: the terminal's own) and the
// video attributes.
struct CellLook {
  short fg = -1, bg = -1;
  bool bold = false, blink = false, reverse = false, underline = false;
  bool operator==(const CellLook& o) const {
    return fg == o.fg && bg == o.bg && bold == o.bold && blink == o.blink &&
           reverse == o.reverse && underline == o.underline;
  }
};

// Everything the terminal keeps between calls.
struct TerminalState {
  bool open = false;
  SCREEN* screen = nullptr;
  KeyParser parser;
  int wakeRead = -1, wakeWrite = -1;

  bool colour = false, colours16 = false, canBlink = false, mouse = false;
  std::string shapeCap;  // Ss (DECSCUSR); empty: the insert cursor is the very visible one
  std::string shapeReset;
  wchar_t glyph[256];
  // The terminal's strings for drawing (from terminfo).
  struct {
    std::string cup, cuf1, sgr0, bold, blink, rev, smul, setaf, setab, civis, cnorm, cvvis;
  } caps;
  bool scrollsAtLastCell = false;  // auto-margins without the eat-newline glitch

  // The page to show and what stdscr holds now.
  std::array<uint8_t, kCells * 2> want{}, drawn{};
  bool drawnValid = false;
  bool wantCursor = false, wantInsert = false;
  int wantRow = 1, wantCol = 1;
  int shownCursor = -1;  // what the terminal shows now: 0 hidden, 1 normal, 2 insert; -1 unknown
  int shapeShown = -1;   // the shape last sent
  // What the terminal is known to have now: its attributes and colours, its cursor cell.
  CellLook look;
  bool lookKnown = false, posKnown = false;
  int posRow = 0, posCol = 0;

  char readBuf[4096];   // the bytes of the last read from the terminal
  bool changed = true;  // the screen changed since the last poll
  int emptyPolls = 0;
  SteadyClock::time_point lastBytes = SteadyClock::now();
  SteadyClock::time_point lastReturn = SteadyClock::now();  // when the last Read returned
  int64_t nextFrameNs = 0;  // when the next frame is due on the frame clock (none before the first)
};
using State = TerminalState;

CellLook LookOf(const State& s, uint8_t at, wchar_t& glyph) {
  CellLook look;
  int fg = at & 15, bg = (at >> 4) & 7;
  if (s.colour) {
    look.bg = kCursesColour[bg];
    if (s.colours16) {
      look.fg = static_cast<short>(kCursesColour[fg & 7] + ((fg & 8) ? 8 : 0));
    } else {
      look.fg = kCursesColour[fg & 7];
      look.bold = (fg & 8) != 0;
    }
  } else {
    // Monochrome: dark text on a lighter ground shows reversed, bright text bold, blue text
    // underlined (as on a monochrome adapter); text in its own ground colour is invisible.
    look.reverse = kLightness[bg] > kLightness[fg & 7];
    look.bold = (fg & 8) != 0;
    look.underline = (fg & 7) == 1 && bg == 0;
    if ((fg & 7) == bg && !(fg & 8)) glyph = L' ';
  }
  look.blink = (at & 128) && s.canBlink;
  return look;
}

void AppendCap(std::string& out, const std::string& cap) { out += cap; }

void AppendUtf8(std::string& out, wchar_t w) {
  uint32_t u = static_cast<uint32_t>(w);
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// The terminal's attributes and colours made those of the cell, sending only what differs
// from what it has now: a cell in the colours of the cell before it costs nothing but its
// character.
void SetLook(State& s, std::string& out, const CellLook& want) {
  if (s.lookKnown && s.look == want) return;
  const CellLook& now = s.look;
  bool reset = !s.lookKnown || (now.bold && !want.bold) || (now.blink && !want.blink) ||
               (now.reverse && !want.reverse) || (now.underline && !want.underline);
  CellLook have = now;
  if (reset) {
    AppendCap(out, s.caps.sgr0);
    have = CellLook{};
  }
  if (want.bold && !have.bold) AppendCap(out, s.caps.bold);
  if (want.blink && !have.blink) AppendCap(out, s.caps.blink);
  if (want.reverse && !have.reverse) AppendCap(out, s.caps.rev);
  if (want.underline && !have.underline) AppendCap(out, s.caps.smul);
  if (want.fg >= 0 && want.fg != have.fg && !s.caps.setaf.empty()) {
    if (const char* seq = tiparm(s.caps.setaf.c_str(), want.fg)) out += seq;
  }
  if (want.bg >= 0 && want.bg != have.bg && !s.caps.setab.empty()) {
    if (const char* seq = tiparm(s.caps.setab.c_str(), want.bg)) out += seq;
  }
  s.look = want;
  s.lookKnown = true;
}

void MoveTo(State& s, std::string& out, int r, int c) {  // 0-based cell
  if (s.posKnown && s.posRow == r && s.posCol == c) return;
  if (s.posKnown && s.posRow == r && s.posCol + 1 == c && !s.caps.cuf1.empty()) {
    out += s.caps.cuf1;  // one cell on: the short way
    s.posCol = c;
    return;
  }
  if (const char* seq = tiparm(s.caps.cup.c_str(), r, c)) out += seq;
  s.posKnown = true, s.posRow = r, s.posCol = c;
}

void EmitShape(State& s, std::string& out, int shape) {
  if (s.shapeCap.empty()) return;
  // Blinking underline for typing over, blinking block for inserting, as on a PC.
  if (const char* seq = tiparm(s.shapeCap.c_str(), shape == 2 ? 1 : 3)) out += seq;
}

bool TooSmall() { return LINES < kScreenRows || COLS < kScreenCols; }

void ShowTooSmall() {
  std::string msg = "Quillon needs a window of at least 80 x 25 characters; this one is " +
                    std::to_string(COLS) + " x " + std::to_string(LINES) +
                    ". Please enlarge it.";
  // Word-wrapped to the window, centred.
  std::vector<std::string> lines;
  std::string line, word;
  size_t width = COLS > 2 ? static_cast<size_t>(COLS) - 2 : 1;
  auto flushWord = [&] {
    if (word.empty()) return;
    if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(line), line.clear();
    while (word.size() > width) lines.push_back(word.substr(0, width)), word.erase(0, width);
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char ch : msg) {
    if (ch == ' ') flushWord();
    else word += ch;
  }
  flushWord();
  if (!line.empty()) lines.push_back(line);
  curs_set(0);
  attrset(A_NORMAL);
  clearok(curscr, TRUE);  // curses does not know what the screen holds: all of it goes
  erase();
  int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < LINES; ++i) {
    int left = std::max(0, (COLS - static_cast<int>(lines[i].size())) / 2);
    mvaddstr(top + static_cast<int>(i), left, lines[i].c_str());
  }
  refresh();
}

// Sends the cells that changed, straight to the terminal: curses set the terminal up and
// knows its capabilities, but its own update puts the colours back to normal after every
// refresh, which would cost each typed character two colour changes.
void Paint(State& s) {
  if (TooSmall()) return;
  std::fflush(stdout);  // anything curses still holds goes first
  std::string out;
  bool full = !s.drawnValid;
  if (full) s.lookKnown = false, s.posKnown = false;
  for (int i = 0; i < kCells; ++i) {
    uint8_t ch = s.want[2 * i], at = s.want[2 * i + 1];
    if (!full && s.drawn[2 * i] == ch && s.drawn[2 * i + 1] == at) continue;
    int r = i / kScreenCols, c = i % kScreenCols;
    // The last cell of the screen is left alone on a terminal that would scroll for it.
    if (r == kScreenRows - 1 && c == kScreenCols - 1 && s.scrollsAtLastCell) continue;
    wchar_t glyph = s.glyph[ch];
    CellLook look = LookOf(s, at, glyph);
    MoveTo(s, out, r, c);
    SetLook(s, out, look);
    AppendUtf8(out, glyph);
    // Past the last column the terminal's idea of the cursor is its own: place it again.
    if (++s.posCol >= kScreenCols) s.posKnown = false;
  }
  s.drawn = s.want;
  s.drawnValid = true;

  int cursor = s.wantCursor ? (s.wantInsert ? 2 : 1) : 0;
  int row = std::clamp(s.wantRow, 1, kScreenRows), col = std::clamp(s.wantCol, 1, kScreenCols);
  if (cursor == 0) {
    if (s.shownCursor != 0) AppendCap(out, s.caps.civis);
  } else {
    MoveTo(s, out, row - 1, col - 1);
    if (!s.shapeCap.empty() && cursor != s.shapeShown) {
      EmitShape(s, out, cursor);
      s.shapeShown = cursor;
    }
    if (cursor != s.shownCursor) {
      // Without shape control the insert cursor is the terminal's very visible one.
      bool veryVisible = s.shapeCap.empty() && cursor == 2 && !s.caps.cvvis.empty();
      AppendCap(out, veryVisible ? s.caps.cvvis : s.caps.cnorm);
    }
  }
  s.shownCursor = cursor;
  if (!out.empty()) {
    WriteAll(STDOUT_FILENO, out.data(), out.size());
    s.changed = true;
  }
}

// Notices a resize or a return from a stop; true when the screen must be drawn again.
bool TakeSignals(State& s) {
  bool redo = false;
  if (g_rescue.resized) {
    g_rescue.resized = 0;
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
      resizeterm(ws.ws_row, ws.ws_col);
    redo = true;
  }
  if (g_rescue.continued) {
    g_rescue.continued = 0;
    redo = true;
  }
  if (redo) {
    s.drawnValid = false;
    s.shownCursor = -1;
    s.shapeShown = -1;
  }
  return redo;
}

// One read of what the terminal sent, into the key parser; false when the terminal is gone.
bool ReadStdin(State& s) {
  ssize_t n = read(STDIN_FILENO, s.readBuf, sizeof s.readBuf);
  if (n > 0) {
    FeedKeyBytes(s.parser, std::string_view(s.readBuf, static_cast<size_t>(n)));
    s.lastBytes = SteadyClock::now();
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN);
}

void DrainWake(State& s) {
  char buf[64];
  while (read(s.wakeRead, buf, sizeof buf) > 0) {
  }
}

// The terminal went away under us: nothing more can be shown or typed. The program stops as
// it does on a hang-up signal.
void HangUp() {
  if (g_rescue.stopSignal == 0) g_rescue.stopSignal = SIGHUP;
}

// While the window is smaller than the screen: say so, swallow what is typed, and wait for a
// resize. Everything is drawn again afterwards.
void WaitForRoom(State& s) {
  if (!TooSmall()) return;
  while (TooSmall()) {
    ShowTooSmall();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {s.wakeRead, POLLIN, 0}};
    int r = poll(fds, 2, -1);
    if (r < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) DrainWake(s);
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[1024];
      ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) HangUp();
    }
    TakeSignals(s);
    if (g_rescue.stopSignal) return;  // the stop is acted on by the key pipeline
  }
  ClearKeyInput(s.parser);
  s.drawnValid = false;
  s.shownCursor = -1;
  s.shapeShown = -1;
}
}  // namespace

struct CursesTerminal::State : TerminalState {};

CursesTerminal::CursesTerminal() : s_(std::make_unique<State>()) {}

CursesTerminal::~CursesTerminal() { Close(); }

namespace {
// The steps of CursesTerminal::Open, in order.

// A terminal on both ends and a UTF-8 character type; the shell's terminal settings kept to
// give back. False, with why, when the program cannot run here.
bool CheckTerminalAndLocale(std::string& why) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    why = "Quillon must be run in a terminal";
    return false;
  }
  // Only the character type comes from the environment: numbers keep their decimal point.
  setlocale(LC_CTYPE, "");
  if (!Utf8Locale()) setlocale(LC_CTYPE, "C.UTF-8");
  if (!Utf8Locale()) setlocale(LC_CTYPE, "C.utf8");
  if (!Utf8Locale()) {
    why = "no UTF-8 locale is available to show the screen's characters";
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &g_rescue.shellModes) != 0) {
    why = std::string("cannot read the terminal settings: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// The pipe a signal handler writes to, to wake a key wait.
bool OpenWakePipe(State& s, std::string& why) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    why = std::string("cannot set up input: ") + std::strerror(errno);
    return false;
  }
  for (int fd : pipeFds) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  s.wakeRead = pipeFds[0], s.wakeWrite = pipeFds[1];
  g_rescue.wakeWrite = s.wakeWrite;
  return true;
}

// Undoes InstallSignals and OpenWakePipe when the terminal cannot be used after all.
void UndoSignalsAndPipe(State& s) {
  RemoveSignals();
  close(s.wakeRead), close(s.wakeWrite);
  s.wakeRead = s.wakeWrite = g_rescue.wakeWrite = -1;
}

std::string TermName() {
  const char* term = std::getenv("TERM");
  return term ? term : "";
}

// Curses on the terminal, which must be able to place the cursor.
bool StartCurses(State& s, std::string& why) {
  s.screen = newterm(nullptr, stdout, stdin);
  if (!s.screen) {
    why = "cannot use the terminal type \"" + TermName() + "\"";
    UndoSignalsAndPipe(s);
    return false;
  }
  set_term(s.screen);
  if (Capability("cup").empty()) {
    // A terminal that cannot place the cursor cannot show a screen of cells.
    why = "the terminal type \"" + TermName() +
          "\" cannot place the cursor; Quillon needs a full-screen terminal";
    endwin();
    delscreen(s.screen);
    s.screen = nullptr;
    tcsetattr(STDIN_FILENO, TCSANOW, &g_rescue.shellModes);
    UndoSignalsAndPipe(s);
    return false;
  }
  return true;
}

// Raw keys, no echo, no cursor; the program's terminal settings kept to take them again.
void SetProgramModes() {
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  curs_set(0);
  tcgetattr(STDIN_FILENO, &g_rescue.programModes);
}

// Colours, the capability strings the painting sends, and a glyph for every character.
void ReadCapabilities(State& s) {
  s.colour = has_colors();
  if (s.colour) {
    start_color();
    s.colours16 = COLORS >= 16;
  }
  s.canBlink = (termattrs() & A_BLINK) != 0;
  s.caps.cup = Capability("cup");
  s.caps.cuf1 = Capability("cuf1");
  s.caps.sgr0 = Capability("sgr0");
  s.caps.bold = Capability("bold");
  s.caps.blink = Capability("blink");
  s.caps.rev = Capability("rev");
  s.caps.smul = Capability("smul");
  s.caps.setaf = Capability("setaf");
  s.caps.setab = Capability("setab");
  s.caps.civis = Capability("civis");
  s.caps.cnorm = Capability("cnorm");
  s.caps.cvvis = Capability("cvvis");
  if (s.caps.setaf.empty() || s.caps.setab.empty()) s.colour = s.colours16 = false;
  s.scrollsAtLastCell = tigetflag(const_cast<char*>("am")) > 0 &&
                        tigetflag(const_cast<char*>("xenl")) <= 0;
  for (int i = 0; i < 256; ++i) {
    wchar_t w = static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(i)));
    s.glyph[i] = wcwidth(w) == 1 ? w : L'?';
  }
}

// Whether the mouse is reported, and how the cursor's shape is set and given back.
void ChooseMouseAndCursorShape(State& s) {
  const std::string t = TermName();
  bool xtermLike = t.find("xterm") != std::string::npos || t.find("screen") != std::string::npos ||
                   t.find("tmux") != std::string::npos || t.find("rxvt") != std::string::npos;
  s.mouse = xtermLike || !Capability("kmous").empty();
  s.shapeCap = Capability("Ss");
  s.shapeReset = Capability("Se");
  // Cursor shapes by DECSCUSR where the terminal is known to take it (screen itself does not).
  bool insideTmux = std::getenv("TMUX") != nullptr;
  if (s.shapeCap.empty() && xtermLike && (insideTmux || t.find("screen") == std::string::npos)) {
    s.shapeCap = "\033[%p1%d q";
  }
  // DECSCUSR 0 gives back the user's own cursor shape (terminfo's Se forces a steady block).
  if (s.shapeCap.find(" q") != std::string::npos) s.shapeReset = "\033[0 q";
  if (!s.shapeCap.empty() && s.shapeReset.empty()) s.shapeReset = "\033[0 q";
}

// The terminal's own key strings, beside the built-in readings.
void LoadKeyStrings(State& s) {
  static const struct {
    const char* cap;
    int key;
  } kKeyCaps[] = {
      {"kf1", Key::F1},   {"kf2", Key::F2},     {"kf3", Key::F3},         {"kf4", Key::F4},
      {"kf5", Key::F5},   {"kf6", Key::F6},     {"kf7", Key::F7},         {"kf8", Key::F8},
      {"kf9", Key::F9},   {"kf10", Key::F10},   {"kf11", -133},           {"kf12", -134},
      {"khome", Key::Home}, {"kend", Key::End}, {"kpp", Key::PgUp},       {"knp", Key::PgDn},
      {"kich1", Key::Ins}, {"kdch1", Key::Del}, {"kcuu1", Key::Up},       {"kcud1", Key::Down},
      {"kcub1", Key::Left}, {"kcuf1", Key::Right}, {"kcbt", Key::ShiftTab},
      {"kLFT5", Key::CtrlLeft}, {"kRIT5", Key::CtrlRight}, {"kEND5", Key::CtrlEnd},
  };
  s.parser = KeyParser{};
  s.parser.pending.reserve(sizeof s.readBuf * 4);  // grows in place: no copy of old input left
  for (const auto& k : kKeyCaps) AddKeySequence(s.parser, Capability(k.cap), k.key);
}

// What puts the terminal back (with a CAN first, to end any sequence cut off mid-way) and
// what takes it again after a stop.
void PrepareLeaveAndEnter(const State& s) {
  g_rescue.leaveLen = g_rescue.enterLen = 0;
  auto addLeave = [](const std::string& x) {
    AppendTo(g_rescue.leave, g_rescue.leaveLen, sizeof g_rescue.leave, x);
  };
  auto addEnter = [](const std::string& x) {
    AppendTo(g_rescue.enter, g_rescue.enterLen, sizeof g_rescue.enter, x);
  };
  addLeave("\030");
  if (s.mouse) addLeave(kMouseOff);
  addLeave(s.shapeReset);
  addLeave(Capability("sgr0"));
  addLeave(Capability("cnorm"));
  addLeave(Capability("rmcup"));
  addEnter(Capability("smcup"));
  addEnter(Capability("civis"));
  if (s.mouse) addEnter(kMouseOn);
}

// A clear screen, the mouse on, and the terminal marked open for the signal handlers and the
// exit.
void ShowOpened(State& s, CursesTerminal* term) {
  erase();
  refresh();
  if (s.mouse) WriteAll(STDOUT_FILENO, kMouseOn, sizeof kMouseOn - 1);
  s.open = true;
  s.drawnValid = false;
  s.shownCursor = 0;
  g_openTerminal = term;
  g_rescue.resized = 0;
  g_rescue.continued = 0;
  g_rescue.active = 1;
  if (!g_atexitSet) {
    std::atexit(AtExitClose);
    g_atexitSet = true;
  }
}
}  // namespace

// 1. the terminal and the locale; 2. the wake pipe and the signals (ours go in first, so
// curses leaves these signals to us); 3. curses; 4. the program's modes; 5. what the terminal
// can do; 6. the mouse and the cursor shape; 7. the key strings; 8. what leaves and takes the
// terminal again; 9. the terminal shown and marked open.
bool CursesTerminal::Open(std::string& why) {
  State& s = *s_;
  if (s.open) return true;
  if (g_openTerminal) {
    why = "the terminal is already in use";
    return false;
  }
  if (!CheckTerminalAndLocale(why)) return false;
  if (!OpenWakePipe(s, why)) return false;
  InstallSignals();
  if (!StartCurses(s, why)) return false;
  SetProgramModes();
  ReadCapabilities(s);
  ChooseMouseAndCursorShape(s);
  LoadKeyStrings(s);
  PrepareLeaveAndEnter(s);
  ShowOpened(s, this);
  return true;
}

void CursesTerminal::Close() {
  State& s = *s_;
  if (!s.open) return;
  s.open = false;
  g_rescue.active = 0;
  if (s.mouse) WriteAll(STDOUT_FILENO, kMouseOff, sizeof kMouseOff - 1);
  if (!s.shapeReset.empty()) WriteAll(STDOUT_FILENO, s.shapeReset.data(), s.shapeReset.size());
  curs_set(1);
  endwin();
  delscreen(s.screen);
  s.screen = nullptr;
  tcsetattr(STDIN_FILENO, TCSANOW, &g_rescue.shellModes);
  RemoveSignals();
  g_rescue.wakeWrite = -1;
  close(s.wakeRead);
  close(s.wakeWrite);
  s.wakeRead = s.wakeWrite = -1;
  if (g_openTerminal == this) g_openTerminal = nullptr;
}

void CursesTerminal::Present(const Console& con) {
  State& s = *s_;
  if (!s.open) return;
  for (int row = 1; row <= kScreenRows; ++row)
    std::copy_n(RowCells(con, row), kScreenCols * 2, s.want.begin() + (row - 1) * kScreenCols * 2);
  s.wantCursor = CursorShown(con);
  s.wantInsert = InsertCursorShown(con);
  s.wantRow = CursorAt(con).row, s.wantCol = CursorAt(con).col;
  s.nextFrameNs = FrameClockNs() + std::chrono::nanoseconds(kFramePeriod).count();
  TakeSignals(s);
  WaitForRoom(s);
  Paint(s);
}

bool CursesTerminal::Read(TermEvent& ev, int timeoutMs) {
  State& s = *s_;
  if (!s.open) return false;
  SteadyClock::time_point start = SteadyClock::now();
  // A poll that finds nothing, again and again, straight after the one before, with the
  // screen standing still, is a loop waiting for a key: let it idle a little instead of
  // spinning. A program that does its work between polls (a run printing, which asks for
  // keys now and then) is not held up.
  bool idle = timeoutMs == 0 && !s.changed && s.emptyPolls >= 2 &&
              start - s.lastReturn < std::chrono::milliseconds(kSpinGapMs);
  s.changed = false;
  struct NoteReturn {
    State& s;
    ~NoteReturn() { s.lastReturn = SteadyClock::now(); }
  } noteReturn{s};
  bool polled = false;
  for (;;) {
    if (g_rescue.stopSignal) return false;  // the key pipeline acts on it
    if (TakeSignals(s)) {
      WaitForRoom(s);
      Paint(s);
    }
    if (TakeKeyEvent(s.parser, ev)) {
      s.emptyPolls = 0;
      return true;
    }
    int wait;
    if (KeyInputUndecided(s.parser)) {
      int64_t left = kEscWaitMs - MsSince(s.lastBytes);
      if (left <= 0) {
        KeyInputPaused(s.parser);
        continue;
      }
      wait = static_cast<int>(left);
    } else if (timeoutMs < 0) {
      wait = -1;
    } else {
      int64_t budget = timeoutMs > 0 ? timeoutMs : (idle ? kPollIdleMs : 0);
      int64_t left = budget - MsSince(start);
      wait = left > 0 ? static_cast<int>(left) : 0;
      if (wait == 0 && polled) {
        ++s.emptyPolls;
        return false;
      }
    }
    polled = true;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {s.wakeRead, POLLIN, 0}};
    int r = poll(fds, 2, wait);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (fds[1].revents & POLLIN) DrainWake(s);
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      if (!ReadStdin(s)) HangUp();
    }
    if (g_rescue.stopSignal) return false;  // the key pipeline acts on it
  }
}

bool CursesTerminal::ReadArrived(TermEvent& ev) {
  State& s = *s_;
  if (!s.open) return false;
  // Everything the terminal has sent so far, without waiting for more.
  for (;;) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) break;
    if (!ReadStdin(s)) {
      HangUp();
      break;
    }
  }
  if (TakeKeyEvent(s.parser, ev)) return true;
  if (!KeyInputUndecided(s.parser)) return false;
  // A sequence or a lone Esc still open: its rest, if any, comes within the Esc wait.
  int64_t left = kEscWaitMs - MsSince(s.lastBytes);
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  if (left > 0 && poll(&fd, 1, static_cast<int>(left)) > 0 && (fd.revents & POLLIN)) {
    if (!ReadStdin(s)) HangUp();
  }
  if (TakeKeyEvent(s.parser, ev)) return true;
  KeyInputPaused(s.parser);
  return TakeKeyEvent(s.parser, ev);
}

void CursesTerminal::WipeInput() {
  State& s = *s_;
  std::memset(s.readBuf, 0, sizeof s.readBuf);
  WipeKeyParser(s.parser);
}

int CursesTerminal::StopRequested() const { return g_rescue.stopSignal; }

void CursesTerminal::Beep() {
  if (s_->open) beep();
}

bool CursesTerminal::FrameDue() {
  State& s = *s_;
  if (!s.open || FrameClockNs() >= s.nextFrameNs) return true;
  // The program draws between its polls: it is at work, not a loop waiting for a key, and
  // its polls must not idle.
  s.changed = true;
  return false;
}

bool CursesTerminal::HasMouse() const { return s_->open && s_->mouse; }

bool CursesTerminal::HasColour() const { return s_->open ? s_->colour : true; }
