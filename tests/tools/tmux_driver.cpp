/*
 * Runs a program in a tmux window of 80 by 25 that no one sees, types into it and reads its screen
 * back, for tests that need a real terminal. StartTmux comes first: it fills in the session's
 * socket and status file, which the other calls rely on. Requests to tmux go through Tmux to
 * RunTmux, which starts one tmux client and collects its output. The waiting calls ask again and
 * again until the screen or the exit status is there or time is up. KillTmux, also called by the
 * destructor, ends the server and waits for the program's processes, which it finds through /proc.
 */
#include "tools/tmux_driver.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {
// Declared ahead because KillTmux uses them; they are defined further down, where the namespace is
// opened again.
std::vector<std::pair<int, std::string>> PaneProcesses(TmuxSession& t);
bool Running(int pid);
constexpr const char* kSession = "quillon";

// The environment tmux (and so the pane) gets: ours without the locale, terminal and
// enclosing-tmux settings, plus a UTF-8 locale.
std::vector<std::string> TmuxEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    // The old settings are left out, not just followed by new ones: with a name twice in the list,
    // a lookup commonly finds the first. The prefix TMUX also covers TMUX_PANE.
    if (v.rfind("LANG=", 0) == 0 || v.rfind("LC_", 0) == 0 || v.rfind("TERM=", 0) == 0 ||
        v.rfind("TMUX", 0) == 0 || v.rfind("LANGUAGE=", 0) == 0)
      continue;
    env.push_back(v);
  }
  env.push_back("LANG=C.UTF-8");
  env.push_back("TERM=xterm-256color");
  return env;
}

// Runs tmux with args; its standard output goes to out. Returns the exit status, -1 when it
// could not run.
int RunTmux(const std::vector<std::string>& args, std::string* out) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  std::vector<std::string> env = TmuxEnvironment();
  std::vector<char*> argv, envp;
  std::vector<std::string> all = {"tmux"};
  all.insert(all.end(), args.begin(), args.end());
  // argv and envp only point into the strings of all and env, so both lists must be complete
  // before this and stay untouched until the exec.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]), close(pipeFds[1]);
    return -1;
  }
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) dup2(devnull, STDIN_FILENO), dup2(devnull, STDERR_FILENO);
    close(pipeFds[0]), close(pipeFds[1]);
    execvpe("tmux", argv.data(), envp.data());
    // _exit, so that the child does not run the test program's exit handlers or write out its
    // buffered output a second time. 127 is what a shell reports for a command not found.
    _exit(127);
  }
  // While the parent holds this end open the read below would never see the end of the output.
  close(pipeFds[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  // Read to the end before waiting: a child with more output than the pipe holds would block on
  // its write and never exit.
  while ((n = read(pipeFds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buf, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Tmux(TmuxSession& t, std::vector<std::string> args, std::string* out = nullptr) {
  // These options belong to tmux itself and must stand before the command. The socket name gives
  // the test a server of its own, and /dev/null as configuration keeps the user's settings out.
  args.insert(args.begin(), {"-u", "-L", t.socket, "-f", "/dev/null"});
  return RunTmux(args, out);
}

// Turns each run of blanks and line ends into one space and drops those at both ends. The space is
// written only when another character follows, so "  A \n  B " gives "A B".
std::string Squeeze(const std::string& s) {
  std::string out;
  bool blank = false;
  for (char ch : s) {
    if (ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += ch;
  }
  return out;
}

template <typename Check>
bool Until(double seconds, Check check) {
  // The check comes before the look at the clock, so it runs at least once, even with a limit of
  // 0. The steady clock is not moved when the system time is set.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (check()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
}
}  // namespace

TmuxSession::~TmuxSession() { KillTmux(*this); }

bool TmuxInstalled() {
  std::string out;
  return RunTmux({"-V"}, &out) == 0 && out.rfind("tmux", 0) == 0;
}

bool StartTmux(TmuxSession& t, const std::string& command, const std::string& folder,
               std::string& why) {
  static std::atomic<int> counter{0};
  // The process number keeps test programs running side by side apart, the counter the sessions
  // within one of them.
  std::string id = std::to_string(getpid()) + "-" + std::to_string(++counter);
  t.socket = "quillon-test-" + id;
  t.statusFile = (std::filesystem::temp_directory_path() / ("quillon-tmux-status-" + id)).string();
  std::filesystem::remove(t.statusFile);
  // The command gets a shell of its own, so that an exit in it does not skip the echo. The status
  // goes to a .part file that is then renamed, so whoever finds the final name finds the whole
  // number in it.
  std::string wrapped = "sh -c " + ShellQuote(command) + "; echo $? > " +
                        ShellQuote(t.statusFile + ".part") + " && mv " +
                        ShellQuote(t.statusFile + ".part") + " " + ShellQuote(t.statusFile);
  std::string out;
  // The options stand before new-session in the same call, so the pane is created under them.
  // remain-on-exit keeps the last screen and the pane's state readable after the program has
  // ended; escape-time 0 stops tmux from holding back an Esc to see whether more follows.
  int rc = Tmux(t, {"set", "-g", "escape-time", "0", ";",
                    "set", "-g", "status", "off", ";",
                    "set", "-g", "remain-on-exit", "on", ";",
                    "set", "-g", "default-terminal", "screen-256color", ";",
                    "set", "-g", "default-shell", "/bin/sh", ";",
                    "set", "-g", "history-limit", "200", ";",
                    "new-session", "-d", "-s", kSession, "-x", "80", "-y", "25", "-c", folder,
                    wrapped},
                &out);
  if (rc != 0) {
    why = "tmux could not start the session (status " + std::to_string(rc) + ")";
    return false;
  }
  // Set before the size is checked, so that a session refused for its size is still taken down by
  // KillTmux.
  t.started = true;
  std::string size = PaneFormat(t, "#{window_width}x#{window_height}");
  if (size != "80x25") {
    why = "the tmux window is " + size + ", not 80x25";
    return false;
  }
  return true;
}

void KillTmux(TmuxSession& t) {
  if (!t.started) return;
  // The program takes a hang-up as a request to stop in order and still writes its files:
  // wait for it to end, so that the test's folder is not removed under it.
  std::vector<std::pair<int, std::string>> running = PaneProcesses(t);
  // The processes had to be listed before this, since the walk starts from the pane's process
  // number, which only the running server can tell.
  Tmux(t, {"kill-server"});
  t.started = false;
  // One limit of ten seconds for all the processes together, not for each.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (const auto& [pid, comm] : running)
    while (Running(pid) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // With an error code a failed removal does not throw, which matters because the destructor comes
  // through here.
  std::error_code ec;
  std::filesystem::remove(t.statusFile, ec);
  std::filesystem::remove(t.statusFile + ".part", ec);
}

// Each entry is a key in tmux's own naming, such as Enter or F1; SendText is for plain text.
void SendKeys(TmuxSession& t, const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", kSession};
  args.insert(args.end(), keys.begin(), keys.end());
  Tmux(t, args);
}

void SendText(TmuxSession& t, const std::string& text) {
  // With -l the text is taken literally: "Enter" is typed as five letters instead of pressing the
  // key.
  Tmux(t, {"send-keys", "-t", kSession, "-l", text});
}

void SendBytes(TmuxSession& t, const std::string& bytes) {
  std::vector<std::string> args = {"send-keys", "-t", kSession, "-H"};
  char hex[4];
  // unsigned char keeps bytes from 80 up at two digits. As a signed char 9B would print as
  // ffffff9b, and the buffer would cut that to fff.
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    args.push_back(hex);
  }
  Tmux(t, args);
}

void ResizeWindow(TmuxSession& t, int cols, int rows) {
  Tmux(t, {"resize-window", "-t", kSession, "-x", std::to_string(cols), "-y",
           std::to_string(rows)});
}

std::string CapturePane(TmuxSession& t, bool colours, bool history) {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", kSession};
  if (colours) args.push_back("-e");
  // A start of "-" means the oldest line kept, so the lines that scrolled off come before the
  // visible ones.
  if (history) args.insert(args.end(), {"-S", "-"});
  std::string out;
  Tmux(t, args, &out);
  return out;
}

// Row 0 is the top one. tmux leaves out the blanks at the end of a row, so rows may be shorter
// than 80 columns.
std::vector<std::string> PaneRows(TmuxSession& t) {
  std::vector<std::string> rows;
  std::istringstream in(CapturePane(t));
  std::string line;
  while (std::getline(in, line)) rows.push_back(line);
  return rows;
}

std::string PaneFormat(TmuxSession& t, const std::string& format) {
  std::string out;
  Tmux(t, {"display-message", "-p", "-t", kSession, format}, &out);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

bool WaitForText(TmuxSession& t, const std::string& text, double seconds) {
  // Both sides are squeezed, so the number of blanks does not matter and the text may run on from
  // one row to the next, as long as the break falls between words.
  std::string want = Squeeze(text);
  return Until(seconds, [&] { return Squeeze(CapturePane(t)).find(want) != std::string::npos; });
}

bool WaitForExit(TmuxSession& t, int& status, double seconds) {
  // The command's shell writes its status to a file as it ends: tmux's own record of it
  // (#{pane_dead_status}) is not always filled in, so either one counts.
  status = -1;
  auto fromFile = [&] {
    std::ifstream in(t.statusFile);
    std::string text;
    // A file that is missing or has no first line yet counts as not ended.
    if (!in || !std::getline(in, text) || text.empty()) return false;
    status = std::atoi(text.c_str());
    return true;
  };
  return Until(seconds, [&] {
    if (fromFile()) return true;
    // Gives "0:" while the program runs and, say, "1:3" once it has ended with status 3. A bare
    // "1:" tells that it ended but not how, so the polling goes on until the file or tmux supplies
    // the number.
    std::string s = PaneFormat(t, "#{pane_dead}:#{pane_dead_status}");
    if (s.rfind("1:", 0) != 0) return false;
    if (fromFile()) return true;  // written just before the shell ended
    if (s.size() <= 2) return false;
    status = std::atoi(s.c_str() + 2);
    return true;
  });
}

int PanePid(TmuxSession& t) { return std::atoi(PaneFormat(t, "#{pane_pid}").c_str()); }

namespace {
// Every process started (directly or not) by the pane's command, with its name.
// A file of /proc, empty when it cannot be read: the process it tells of may end between the
// listing and the read, and a read of a gone process's file fails (ESRCH) instead of ending.
std::string ProcText(const std::filesystem::path& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[4096];
  // Reads until nothing more comes instead of asking for the size, which /proc commonly gives as
  // 0.
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

std::vector<std::pair<int, std::string>> PaneProcesses(TmuxSession& t) {
  // Every process's parent, then a walk down from the pane's shell.
  std::vector<std::pair<int, int>> parentOf;  // pid, ppid
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    std::string pid = entry.path().filename();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat = ProcText(entry.path() / "stat");
    // The name stands in parentheses and may itself hold blanks or a parenthesis. In "42 (a) b) S
    // 7" only the last one leads to the state S and the parent 7.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    int ppid = 0;
    rest >> state >> ppid;
    parentOf.emplace_back(std::atoi(pid.c_str()), ppid);
  }
  std::vector<std::pair<int, std::string>> found;
  // The pane's own process is just the starting point and is not in the result. The walk uses the
  // one listing taken above, where each process has a single parent, so none is found twice.
  std::vector<int> todo = {PanePid(t)};
  while (!todo.empty()) {
    int parent = todo.back();
    todo.pop_back();
    for (const auto& [pid, ppid] : parentOf) {
      if (ppid != parent) continue;
      std::string comm = ProcText("/proc/" + std::to_string(pid) + "/comm");
      comm = comm.substr(0, comm.find('\n'));
      found.emplace_back(pid, comm);
      todo.push_back(pid);
    }
  }
  return found;
}

// True while the process is alive (a zombie counts as ended).
bool Running(int pid) {
  std::string stat = ProcText("/proc/" + std::to_string(pid) + "/stat");
  size_t close = stat.rfind(')');
  // The state letter is two places after the parenthesis, as in ") Z". A process that is gone
  // gives an empty text, with no parenthesis, and so counts as ended.
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}
}  // namespace

// The kernel keeps only the first 15 characters of a process name, so name has to begin with what
// /proc shows rather than equal it. Returns 0 when none fits.
int FindProcess(TmuxSession& t, const std::string& name) {
  for (const auto& [pid, comm] : PaneProcesses(t))
    if (!comm.empty() && name.compare(0, comm.size(), comm) == 0) return pid;
  return 0;
}

std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char ch : s) {
    // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
    // and a new one opened: it's becomes 'it'\''s'.
    if (ch == '\'') out += "'\\''";
    else out += ch;
  }
  return out + "'";
}
