// The curses terminal as a user meets it: quillon_keyecho runs in a real (tmux) terminal,
// keys are typed into it and its screen is read back.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "console/cp437.h"
#include "console/curses_terminal.h"
#include "tools/tmux_driver.h"

namespace {
std::string TrimEnd(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// keyecho inside a small shell script that shows the screen it started from, then tells
// whether the terminal settings came back as they were and waits for Enter before it ends.
class CursesTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TmuxInstalled()) << "tmux is not installed (tools/setup.sh installs it)";
    char pattern[] = "/tmp/quillon-curses-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    std::string script =
        "printf 'shell before\\n'; s=$(stty -g); " + ShellQuote(QUILLON_KEYECHO_BINARY) +
        "; rc=$?; if [ \"$(stty -g)\" = \"$s\" ]; then echo \"terminal restored, status $rc\";"
        " else echo \"terminal NOT restored, status $rc\"; fi; read line; exit $rc";
    std::string why;
    ASSERT_TRUE(StartTmux(tmux, script, folder, why)) << why;
    ASSERT_TRUE(WaitForText(tmux, "Keys read: 0")) << CapturePane(tmux);
  }
  void TearDown() override {
    KillTmux(tmux);
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  // Sends one key (or click) and waits until keyecho has read it; returns the KeyCode line.
  std::string Press(const std::function<void()>& send) {
    send();
    ++keysRead;
    std::string count = "Keys read: " + std::to_string(keysRead);
    if (!WaitForText(tmux, count)) {
      ADD_FAILURE() << "no " << count << " on\n" << CapturePane(tmux);
      return "";
    }
    std::vector<std::string> rows = PaneRows(tmux);
    return rows.size() > 3 ? TrimEnd(rows[3]) : "";
  }

  // After keyecho has ended: the shell's screen, the settings, mouse reporting and cursor are back.
  void ExpectTerminalGivenBack(int status) {
    std::string restored = "terminal restored, status " + std::to_string(status);
    ASSERT_TRUE(WaitForText(tmux, restored)) << CapturePane(tmux);
    std::string screen = CapturePane(tmux);
    EXPECT_NE(screen.find("shell before"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Quillon key echo"), std::string::npos) << screen;
    EXPECT_EQ(PaneFormat(tmux, "#{alternate_on}"), "0");
    EXPECT_EQ(PaneFormat(tmux, "#{mouse_button_flag}#{mouse_sgr_flag}#{mouse_any_flag}"), "000");
    EXPECT_EQ(PaneFormat(tmux, "#{cursor_flag}"), "1");
    SendKeys(tmux, {"Enter"});
    int exitStatus = 0;
    ASSERT_TRUE(WaitForExit(tmux, exitStatus));
    EXPECT_EQ(exitStatus, status);
  }

  TmuxSession tmux;
  std::string folder;
  int keysRead = 0;
};

TEST_F(CursesTerminalTest, KeysArriveAsPcKeyCodes) {
  struct Case {
    std::vector<std::string> keys;  // tmux key names
    std::string text;               // or literal text
    std::string bytes;              // or raw bytes
    std::string shows;
  };
  const Case cases[] = {
      {{"F1"}, "", "", "KeyCode: -59"},
      {{"F10"}, "", "", "KeyCode: -68"},
      {{"Up"}, "", "", "KeyCode: -72"},
      {{"Down"}, "", "", "KeyCode: -80"},
      {{"Left"}, "", "", "KeyCode: -75"},
      {{"Right"}, "", "", "KeyCode: -77"},
      {{"Home"}, "", "", "KeyCode: -71"},
      {{"End"}, "", "", "KeyCode: -79"},
      {{"PPage"}, "", "", "KeyCode: -73"},
      {{"NPage"}, "", "", "KeyCode: -81"},
      {{"IC"}, "", "", "KeyCode: -82"},
      {{"DC"}, "", "", "KeyCode: -83"},
      {{"BTab"}, "", "", "KeyCode: -15"},
      {{"C-Left"}, "", "", "KeyCode: -115"},
      {{"C-Right"}, "", "", "KeyCode: -116"},
      {{"M-u"}, "", "", "KeyCode: -22  (Alt)"},
      {{"M-1"}, "", "", "KeyCode: -120  (Alt)"},
      {{"Enter"}, "", "", "KeyCode: 13"},
      {{"BSpace"}, "", "", "KeyCode: 8"},
      {{"Escape"}, "", "", "KeyCode: 27"},  // a lone Esc, decided by the pause after it
      {{}, "a", "", "KeyCode: 97"},
      {{}, "\xc3\xa9", "", "KeyCode: 130"},  // é
      {{}, "\xc2\xa3", "", "KeyCode: 156"},  // £
      {{}, "", "\x1b[<0;10;5M\x1b[<0;10;5m", "KeyCode: 1000"},
      {{}, "", "\x1b[<2;80;25M\x1b[<2;80;25m", "KeyCode: 1001"},
  };
  for (const Case& c : cases) {
    std::string shown = Press([&] {
      if (!c.keys.empty()) SendKeys(tmux, c.keys);
      if (!c.text.empty()) SendText(tmux, c.text);
      if (!c.bytes.empty()) SendBytes(tmux, c.bytes);
    });
    EXPECT_EQ(shown, c.shows);
    if (c.shows == "KeyCode: 1001") {
      std::vector<std::string> rows = PaneRows(tmux);
      ASSERT_GT(rows.size(), 4u);
      EXPECT_EQ(TrimEnd(rows[4]), "Click at row 25, column 80");
    }
  }
}

// The state of SGR colour and blink at each visible character of a capture with escapes.
struct Shown {
  std::string glyph;
  int fg = -1, bg = -1;
  bool blink = false;
};

std::vector<std::vector<Shown>> ParseColouredRows(const std::string& s) {
  std::vector<std::vector<Shown>> rows(1);
  int fg = -1, bg = -1;
  bool blink = false;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
      size_t end = s.find('m', i);
      if (end == std::string::npos) break;
      std::vector<int> p;
      std::string cur;
      for (char ch : s.substr(i + 2, end - i - 2) + ";") {
        if (ch == ';') p.push_back(cur.empty() ? 0 : std::stoi(cur)), cur.clear();
        else cur += ch;
      }
      for (size_t k = 0; k < p.size(); ++k) {
        int v = p[k];
        if (v == 0) fg = bg = -1, blink = false;
        else if (v == 5) blink = true;
        else if (v == 25) blink = false;
        else if (v >= 30 && v <= 37) fg = v - 30;
        else if (v >= 90 && v <= 97) fg = v - 90 + 8;
        else if (v == 39) fg = -1;
        else if (v >= 40 && v <= 47) bg = v - 40;
        else if (v >= 100 && v <= 107) bg = v - 100 + 8;
        else if (v == 49) bg = -1;
        else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
          (v == 38 ? fg : bg) = p[k + 2];
          k += 2;
        }
      }
      i = end + 1;
      continue;
    }
    size_t len = std::max<size_t>(1, Utf8Length(static_cast<unsigned char>(s[i])));
    rows.back().push_back({s.substr(i, len), fg, bg, blink});
    i += len;
  }
  return rows;
}

TEST_F(CursesTerminalTest, Cp437GlyphsInPcColours) {
  std::vector<std::string> rows = PaneRows(tmux);
  ASSERT_GE(rows.size(), 18u);
  EXPECT_EQ(TrimEnd(rows[1]), "Glyphs: \xe2\x98\xba \xe2\x99\xa5 \xe2\x96\xba \xe2\x86\x91 "
                              "\xe2\x95\x90 \xe2\x95\x91 \xe2\x96\x91 \xe2\x96\x80");  // ☺ ♥ ► ↑ ═ ║ ░ ▀
  // The whole code page, 32 codes a row from column 5 (code 0 shows as a blank).
  for (int r = 0; r < 8; ++r) {
    std::string codes;
    for (int i = 0; i < 32; ++i) codes += static_cast<char>(r * 32 + i);
    EXPECT_EQ(TrimEnd(rows[10 + r]), TrimEnd("    " + Utf8FromCp437(codes))) << "codes from " << r * 32;
  }

  // PC colour order in the terminal's palette: PC 1 blue is ANSI 4, PC 4 red is ANSI 1,
  // PC 14 yellow is bright yellow (11), and the blink bit blinks.
  std::vector<std::vector<Shown>> coloured = ParseColouredRows(CapturePane(tmux, true));
  ASSERT_GE(coloured.size(), 2u);
  std::map<std::string, Shown> at;
  for (const Shown& s : coloured[1]) at[s.glyph] = s;
  const struct {
    const char* glyph;
    int fg, bg;
    bool blink;
  } want[] = {
      {"\xe2\x98\xba", 11, 4, false},  // ☺ yellow on blue
      {"\xe2\x99\xa5", 9, 0, false},   // ♥ light red
      {"\xe2\x96\xba", 10, 0, false},  // ► light green
      {"\xe2\x86\x91", 15, 1, false},  // ↑ bright white on red
      {"\xe2\x95\x90", 14, 0, false},  // ═ light cyan
      {"\xe2\x95\x91", 13, 0, false},  // ║ light magenta
      {"\xe2\x96\x91", 7, 0, false},   // ░ light grey
      {"\xe2\x96\x80", 11, 0, true},   // ▀ blinking yellow
  };
  for (const auto& w : want) {
    ASSERT_TRUE(at.count(w.glyph)) << w.glyph;
    EXPECT_EQ(at[w.glyph].fg, w.fg) << w.glyph;
    EXPECT_EQ(at[w.glyph].bg, w.bg) << w.glyph;
    EXPECT_EQ(at[w.glyph].blink, w.blink) << w.glyph;
  }
}

TEST_F(CursesTerminalTest, SmallWindowWaitsForRoomThenRedraws) {
  ResizeWindow(tmux, 60, 20);
  ASSERT_TRUE(WaitForText(tmux, "Quillon needs a window of at least 80 x 25 characters; this one "
                                "is 60 x 20. Please enlarge it."))
      << CapturePane(tmux);
  // Keys typed meanwhile are ignored; a second resize shows they have been read and dropped.
  SendKeys(tmux, {"F1"});
  SendText(tmux, "x");
  ResizeWindow(tmux, 79, 25);
  ASSERT_TRUE(WaitForText(tmux, "this one is 79 x 25. Please enlarge it.")) << CapturePane(tmux);
  ResizeWindow(tmux, 80, 25);
  ASSERT_TRUE(WaitForText(tmux, "Quillon key echo")) << CapturePane(tmux);
  std::vector<std::string> rows = PaneRows(tmux);
  ASSERT_GE(rows.size(), 18u);
  EXPECT_EQ(TrimEnd(rows[3]), "KeyCode: (none yet)");
  EXPECT_EQ(TrimEnd(rows[5]), "Keys read: 0");
  EXPECT_NE(rows[1].find("\xe2\x98\xba"), std::string::npos);  // the screen is drawn whole
  EXPECT_NE(rows[17].find("\xce\xb1\xc3\x9f"), std::string::npos);  // αß
  EXPECT_EQ(CapturePane(tmux).find("enlarge"), std::string::npos);
  EXPECT_EQ(Press([&] { SendKeys(tmux, {"F2"}); }), "KeyCode: -60");
}

TEST_F(CursesTerminalTest, TwoEscapesLeaveAndGiveTheTerminalBack) {
  EXPECT_EQ(PaneFormat(tmux, "#{alternate_on}#{mouse_button_flag}#{mouse_sgr_flag}"), "111");
  SendKeys(tmux, {"Escape", "Escape"});  // both in one write: two Escs, not Alt+Esc
  ExpectTerminalGivenBack(0);
}

TEST_F(CursesTerminalTest, EndingSignalsGiveTheTerminalBack) {
  int keyecho = FindProcess(tmux, "quillon_keyecho");
  ASSERT_GT(keyecho, 0);
  ASSERT_EQ(kill(keyecho, SIGTERM), 0);
  ExpectTerminalGivenBack(128 + SIGTERM);
}
}  // namespace

// The terminal owns curses, its pipe and the saved modes: a copy would close them twice.
static_assert(!std::is_copy_constructible_v<CursesTerminal> &&
              !std::is_copy_assignable_v<CursesTerminal>);
