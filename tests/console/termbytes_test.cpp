// The bytes the curses terminal sends while a line is typed into a field of the record
// screen's colours, counted by quillon_termbytes on a pseudo-terminal: at most 16 a character.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

TEST(TerminalBytes, TypingIntoAFieldCostsAtMostSixteenBytesACharacter) {
  std::string cmd = std::string(QUILLON_TERMBYTES_BINARY) + " 16 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("typed 30 characters"), std::string::npos) << out;
}
