// Drives a real terminal for tests: a private tmux server runs one command in a detached
// 80 x 25 window; the test types into it and reads the window's text back, as a user would
// see it. Waits are deadlines for robustness, not timing checks.
#pragma once
#include <string>
#include <vector>

struct TmuxSession {
  std::string socket;      // the private server's -L name
  std::string statusFile;  // where the command's exit status is written as it ends
  bool started = false;
  TmuxSession() = default;
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;
  ~TmuxSession();  // kills the server
};

bool TmuxInstalled();
// Runs `command` (a shell command line) in folder with LANG=C.UTF-8 and a 256-colour TERM.
// The pane stays after the command ends, so its text and exit status can still be read.
bool StartTmux(TmuxSession& t, const std::string& command, const std::string& folder,
               std::string& why);
void KillTmux(TmuxSession& t);

void SendKeys(TmuxSession& t, const std::vector<std::string>& keys);  // tmux names: F1, M-u...
void SendText(TmuxSession& t, const std::string& text);               // typed literally
void SendBytes(TmuxSession& t, const std::string& bytes);             // raw (mouse reports)
void ResizeWindow(TmuxSession& t, int cols, int rows);

// The window's text, one line per row; colours adds the SGR sequences, history the lines
// scrolled off the top.
std::string CapturePane(TmuxSession& t, bool colours = false, bool history = false);
std::vector<std::string> PaneRows(TmuxSession& t);
std::string PaneFormat(TmuxSession& t, const std::string& format);  // "#{alternate_on}"...
// Waits until the text shows (white space of any length and line ends count as one blank,
// so a wrapped message is found too).
bool WaitForText(TmuxSession& t, const std::string& text, double seconds = 15);
// Waits for the command to end; status is its exit status (128 + n for signal n).
bool WaitForExit(TmuxSession& t, int& status, double seconds = 15);
int PanePid(TmuxSession& t);
// A process started (directly or not) by the pane's command, by name; 0 when there is none.
int FindProcess(TmuxSession& t, const std::string& name);

std::string ShellQuote(const std::string& s);
