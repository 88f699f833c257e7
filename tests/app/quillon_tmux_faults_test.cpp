// The real program under tmux, as a user meets the faults: the pane killed at the option screen
// after a record was confirmed, a terminate request at the main menu, and a name typed fast at
// the look-up prompt.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/tmux_driver.h"

namespace {
// Each test gets its own temporary folder and tmux session. The folder outlives the session, so
// KillTmux followed by StartTmux on the same folder stands for the next start of the program.
class QuillonFaultsInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TmuxInstalled()) << "tmux is not installed (tools/setup.sh installs it)";
    // mkdtemp writes the unique name over the X's in place, so the pattern has to be a writable
    // array and not a string literal. The folder member is set after that succeeds, and TearDown
    // relies on this.
    char pattern[] = "/tmp/quillon-tmux-faults-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    // Settings that keep start-up to the start screen and the information screen.
    Write("cohead.dta", "\"ACME\"\r\n\"1 MAIN ST\"\r\n\"SPRINGFIELD\"\r\n\"555-0100\"\r\n");
    Write("closing.dat", "\"THANK YOU\"\r\n");
    Write("colordef.dat", "\"9\"\r\n");
    Write("taxdef.dat", "\"0.06\"\r\n");
    Write("dontread.dta", "\"\"\r\n");
  }
  void TearDown() override {
    // The session goes first, because the program in it works on files in the folder. TearDown
    // also runs after a failed SetUp; the folder name is still empty then and there is nothing to
    // remove.
    KillTmux(tmux);
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << bytes;
  }
  // A file that does not exist reads as an empty string, so a size check reports it as 0 bytes.
  std::string File(const std::string& name) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Doubles as the synchronisation: keys are sent once the screen that takes them has appeared,
  // and a time-out prints the pane.
  void See(const std::string& text) {
    ASSERT_TRUE(WaitForText(tmux, text)) << "no \"" << text << "\" on\n" << CapturePane(tmux);
  }
  // Starts the program and takes it to the main menu.
  void StartToMenu() {
    std::string why;
    ASSERT_TRUE(StartTmux(tmux, ShellQuote(QUILLON_BINARY), folder, why)) << why;
    See("Press Any Key To Continue...");
    SendText(tmux, " ");
    See("Click on Happy Face Icon on Main Menu to see this screen.");
    SendText(tmux, " ");
    // Matches whatever the record count is, so this serves an empty folder and a restart alike.
    See("Top of database: Record #");
  }
  // Expects the main menu and finishes at the option screen; a caller that wants the menu back has
  // to send Escape. The name has no Enter after it: the Escape that follows ends the entry.
  void NewRecord(const std::string& date, const std::string& account, const std::string& name) {
    SendKeys(tmux, {"M-c"});
    See("Write a customer data-base record.");
    SendKeys(tmux, {"Enter"});
    See("when finished.");
    SendText(tmux, date + "\r" + account + "\r" + name);
    SendKeys(tmux, {"Escape"});
    See("IS INFORMATION CORRECT?");
    SendText(tmux, "y");
    See("Select Option:");
  }
  std::string folder;
  TmuxSession tmux;
};
}  // namespace

TEST_F(QuillonFaultsInTmux, ARecordConfirmedThenThePaneKilledAtTheOptionScreenIsKept) {
  StartToMenu();
  NewRecord("12-20-26", "32001", "OKAFOR");
  KillTmux(tmux);  // the window closed at the option screen
  std::string records = File("record.dta");
  // One record is 768 bytes. The size is asserted first because substr throws when its start lies
  // past the end of the string.
  ASSERT_EQ(records.size(), 768u);
  EXPECT_EQ(records.substr(19, 6), "OKAFOR");
  EXPECT_EQ(File("toprec.dta"), "\"1\"\"0\"\r\n");
  // The next start finds it.
  StartToMenu();
  See("Top of database: Record #  1  -");
}

TEST_F(QuillonFaultsInTmux, ATerminateRequestAtTheMenuSavesTheIndexForTheNextStart) {
  StartToMenu();
  NewRecord("12-20-26", "32001", "OKAFOR");
  SendKeys(tmux, {"Escape"});
  See("Top of database: Record #  1  -");
  // The signal goes to the program's own process and not to the session, so the pane survives to
  // report the exit status.
  int pid = FindProcess(tmux, "quillon");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(WaitForExit(tmux, status)) << CapturePane(tmux);
  EXPECT_EQ(status, 128 + SIGTERM);
  // One customer, one index entry of eight bytes.
  EXPECT_EQ(File("nameindx.dat").size(), 8u);
  KillTmux(tmux);

  std::string why;
  ASSERT_TRUE(StartTmux(tmux, ShellQuote(QUILLON_BINARY), folder, why)) << why;
  See("Press Any Key To Continue...");
  SendText(tmux, " ");
  See("Click on Happy Face Icon on Main Menu to see this screen.");
  EXPECT_EQ(CapturePane(tmux, false, true).find("Customer Index Does Not Exist."),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder + "/nameindx.dat"));  // loaded, then removed
}

TEST_F(QuillonFaultsInTmux, ANameTypedFastAtTheLookUpPromptNeverOpensCloneOrDelete) {
  StartToMenu();
  NewRecord("12-20-26", "32001", "SMITHSON");
  SendKeys(tmux, {"Escape"});
  See("Top of database: Record #  1  -");
  // The typed texts run on past the stored SMITHSON, two of them with a C and a D among the extra
  // letters. Those letters must not reach the option screen as commands, and the record must still
  // be found, whatever the case typed.
  for (const char* typed : {"SMITHSONIAN", "Smithson Dc", "SMITHSONCD"}) {
    SendKeys(tmux, {"M-l"});
    See("Read a db record by customer name.");
    SendKeys(tmux, {"Enter"});
    See("Enter customer or company name.");
    SendText(tmux, typed);  // one write: every letter arrives at once
    See("Scan down <<<< / up >>>> / Invoice <F10>");
    // The checks below look for screens that must be absent, so a stray letter first gets time to
    // open one.
    usleep(300000);
    std::string screen = CapturePane(tmux);
    EXPECT_EQ(screen.find("Clone entire record"), std::string::npos) << typed << "\n" << screen;
    EXPECT_EQ(screen.find("Please Enter Security Code"), std::string::npos) << typed;
    EXPECT_NE(screen.find("RECORD # 1 "), std::string::npos) << typed << "\n" << screen;
    SendKeys(tmux, {"Escape"});
    See("Top of database: Record #  1  -");
  }
}
