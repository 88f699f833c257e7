// The real program in a real terminal: started in an empty folder under tmux, driven by keys
// as a user would, its screens read back from the window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/tmux_driver.h"

namespace {
class QuillonInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TmuxInstalled()) << "tmux is not installed (tools/setup.sh installs it)";
    char pattern[] = "/tmp/quillon-run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    KillTmux(tmux);
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  void Start() {
    std::string why;
    // A shell around the program keeps its last words on the pane after it ends.
    ASSERT_TRUE(StartTmux(tmux, ShellQuote(QUILLON_BINARY) + "; rc=$?; sleep 0.3; exit $rc",
                          folder, why))
        << why;
  }
  // Waits for a text and fails the test with the screen when it does not come.
  void See(const std::string& text) {
    ASSERT_TRUE(WaitForText(tmux, text)) << "no \"" << text << "\" on\n" << CapturePane(tmux, false, true);
  }
  std::string File(const std::string& name) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::string folder;
  TmuxSession tmux;
};
}  // namespace

TEST_F(QuillonInTmux, EmptyFolderToTheMenuAndOutThroughExit) {
  Start();
  // Each start-up notice is cut short with a key.
  See("NO SECURITY CODE FOUND...Use default value `736' for editing...");
  SendText(tmux, " ");
  See("No Invoice closing remark found - Default will be utilized...");
  SendText(tmux, " ");
  See("No color preference - Default will be utilized...");
  SendText(tmux, " ");
  See("Press Any Key To Continue...");
  See("Version 5.7");
  SendText(tmux, " ");
  See("(E)dit or (N)ew Co. header?");
  SendKeys(tmux, {"Escape"});
  See("Click on Happy Face Icon on Main Menu to see this screen.");
  SendText(tmux, " ");
  See("Top of database: Record # 0");
  See("☺  Look-up  Create  Search  sOrts  Invoice  Accts  Utils  iNvty  Reports  Exit");

  SendKeys(tmux, {"M-u"});
  See("│ Galvanex Data-base");
  See("╒═════════════════════╒");  // the Utils box starts at column 23
  SendKeys(tmux, {"Escape"});
  ASSERT_TRUE(WaitForText(tmux, "Press <F1> for menu-sensitive help."));
  for (int i = 0; i < 50 && CapturePane(tmux).find("Galvanex") != std::string::npos; ++i)
    usleep(100000);
  EXPECT_EQ(CapturePane(tmux).find("Galvanex"), std::string::npos) << CapturePane(tmux);

  SendKeys(tmux, {"M-e"});
  See("PRESS <ENTER> TO EXIT AND CLOSE FILES");
  SendKeys(tmux, {"Enter"});
  See("Are you sure you want to exit the program?");
  See("(Y)es / (N)o");
  SendText(tmux, "y");
  int status = -2;
  ASSERT_TRUE(WaitForExit(tmux, status)) << CapturePane(tmux);
  EXPECT_EQ(status, 0);
  // The closing words stay in the terminal once the program has given it back.
  EXPECT_NE(CapturePane(tmux, false, true).find("You may now turn system off or enter Dos commands."),
            std::string::npos);
  EXPECT_EQ(File("cohead.dta"), "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
  EXPECT_EQ(File("toprec.dta"), "\"0\"\"0\"\r\n");
}
