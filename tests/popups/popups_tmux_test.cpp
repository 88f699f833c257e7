// F1, F5 and F8 in the real program under tmux, with tmux's own terminal type and with
// xterm-256color: each pop-up comes over the main menu, the look-up display and the record
// screen, and the screen underneath is back after it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tools/tmux_driver.h"

namespace {
// The parameter is the TERM value the program is started with. A test gets its own temporary
// folder and its own tmux session, so the data base and memo files it writes are not there for the
// next test.
class PopUpsInTmux : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TmuxInstalled()) << "tmux is not installed (tools/setup.sh installs it)";
    // mkdtemp writes the real name over the X's, so this has to be a char array of its own and not
    // a pointer to a literal.
    char pattern[] = "/tmp/quillon-popups-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    std::string why;
    // TERM is set for the program alone. The shell stays 0.3 seconds after it and then ends with
    // the program's own exit code.
    std::string command = "TERM=" + std::string(GetParam()) + " " + ShellQuote(QUILLON_BINARY) +
                          "; rc=$?; sleep 0.3; exit $rc";
    ASSERT_TRUE(StartTmux(tmux, command, folder, why)) << why;
  }
  // GoogleTest calls this after a failed SetUp too, when folder can still be empty. The session is
  // ended first, so the program no longer writes into the folder being removed.
  void TearDown() override {
    KillTmux(tmux);
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  // The ASSERT leaves only this helper: after a missing text the test is marked as failed but goes
  // on with its next keys.
  void See(const std::string& text) {
    ASSERT_TRUE(WaitForText(tmux, text)) << "no \"" << text << "\" on\n" << CapturePane(tmux);
  }
  // The window without what moves by itself: the clock and the free memory.
  std::string Steady() {
    std::string s = CapturePane(tmux);
    s = std::regex_replace(s, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"), "TIME");
    return std::regex_replace(s, std::regex("Free Ram: +[0-9]+"), "FREE");
  }
  // Waits until the window shows the screen again.
  void BackTo(const std::string& screen) {
    std::string now;
    for (int i = 0; i < 100; ++i) {
      now = Steady();
      if (now == screen) return;
      usleep(100000);
    }
    FAIL() << "the screen did not come back; expected\n" << screen << "\nbut saw\n" << now;
  }
  void ToTheMenu() {
    // Answers the start-up screens by what they show, not in a fixed order: up to 40 looks, a
    // quarter of a second apart.
    for (int i = 0; i < 40; ++i) {
      std::string s = CapturePane(tmux);
      if (s.find("Top of database") != std::string::npos) return;
      if (s.find("Co. header?") != std::string::npos) {
        SendKeys(tmux, {"Escape"});
      } else if (s.find("Press Any Key") != std::string::npos ||
                 s.find("...") != std::string::npos) {
        SendText(tmux, " ");
      }
      usleep(250000);
    }
    See("Top of database");
  }
  // Help, calculator and memo pad over whatever is on the window now.
  void AllThreePopUps(const std::string& helpPage) {
    // Taken before the first pop-up and compared after all three, so the caller must have waited
    // until its screen is complete.
    std::string screen = Steady();
    SendKeys(tmux, {"F1"});
    See(helpPage);
    SendText(tmux, "x");
    BackTo(screen);
    SendKeys(tmux, {"F5"});
    See("╡ Calculator ╞");
    SendText(tmux, "12.5+3");
    SendKeys(tmux, {"Enter"});
    See("15.50");
    SendText(tmux, "q");
    BackTo(screen);
    SendKeys(tmux, {"F8"});
    See("Now enter a file spec.");
    // Opens the pad without a file, and the Escape at the save prompt below writes none, so the
    // next call meets the same prompts.
    SendKeys(tmux, {"Escape"});
    See("ESC - Quit");
    SendText(tmux, "note");
    SendKeys(tmux, {"Escape"});
    See("Type in fileName to Save or <Esc> to abort.");
    SendKeys(tmux, {"Escape"});
    See("Press Any Key To Continue...");
    SendText(tmux, "x");
    BackTo(screen);
  }
  std::string File(const std::string& name) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::string folder;
  TmuxSession tmux;
};

// One session for all of it: the record written for SMITH, JOHN is the one that the look-up by SMI
// finds later.
TEST_P(PopUpsInTmux, OverTheMenuTheRecordScreenAndTheLookUpDisplay) {
  ToTheMenu();
  AllThreePopUps("page 0");
  SendKeys(tmux, {"M-u"});
  See("Galvanex Data-base");
  AllThreePopUps("page 7");
  SendKeys(tmux, {"Escape"});

  SendKeys(tmux, {"M-c"});
  See("Write a customer data-base record.");
  SendKeys(tmux, {"Enter"});
  See("when finished.");
  SendText(tmux, "01-02-93");
  SendKeys(tmux, {"Enter"});
  SendText(tmux, "32001");
  SendKeys(tmux, {"Enter"});
  SendText(tmux, "SMITH, JOHN");
  See("SMITH, JOHN");
  AllThreePopUps("page 2");
  SendText(tmux, "X");  // typing goes on where it was
  See("SMITH, JOHNX");
  SendKeys(tmux, {"Escape"});
  See("IS INFORMATION CORRECT?");
  SendText(tmux, "y");
  See("Select Option:");
  SendKeys(tmux, {"Escape"});
  See("Top of database: Record #  1");

  SendKeys(tmux, {"M-l"});
  See("Read a db record by customer name.");
  SendKeys(tmux, {"Enter"});
  See("Enter customer or company name.");
  SendText(tmux, "SMI");
  SendKeys(tmux, {"Enter"});
  See("Scan down <<<< / up >>>> / Invoice <F10>");
  AllThreePopUps("page 1");
}

TEST_P(PopUpsInTmux, AMemoIsWrittenSavedAndOpenedAgain) {
  ToTheMenu();
  SendKeys(tmux, {"F8"});
  See("Now enter a file spec.");
  SendKeys(tmux, {"Enter"});
  See("ESC - Quit");
  // The text is 77 characters long. Its first 58 end at "and", and the next word would take the
  // line to 62, so the saved file has the break there.
  SendText(tmux, "Ring the supplier about the late order of brass hinges and ask for a new date");
  See("ask for a new date");
  SendKeys(tmux, {"Escape"});
  See("Type in fileName to Save or <Esc> to abort.");
  SendKeys(tmux, {"Enter"});
  See("SAVED... Memopad.pad");
  See("Press Any Key To Continue...");
  SendText(tmux, "x");
  See("Top of database");
  EXPECT_EQ(File("Memopad.pad"),
            "Ring the supplier about the late order of brass hinges and\r\nask for a new date\r\n");
  // The second opening finds the file saved by the first half; the two Escapes at the end leave it
  // without another save.
  SendKeys(tmux, {"F8"});
  See("Now enter a file spec.");
  SendKeys(tmux, {"Enter"});
  See("1 file(s) found");
  SendKeys(tmux, {"Enter"});
  See("ask for a new date");
  SendKeys(tmux, {"Escape"});
  See("Memopad.pad");
  SendKeys(tmux, {"Escape"});
  See("Press Any Key To Continue...");
  SendText(tmux, "x");
  See("Top of database");
}

INSTANTIATE_TEST_SUITE_P(Terminals, PopUpsInTmux,
                         ::testing::Values("tmux-256color", "xterm-256color"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Test names may hold only letters, digits and underscores:
                           // "tmux-256color" becomes "tmux_256color".
                           std::string n = info.param;
                           for (char& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });
}  // namespace
