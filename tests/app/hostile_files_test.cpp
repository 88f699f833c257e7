// Start-up over a data folder whose files are not what they seem: FIFOs, devices, folders and
// sparse giants in the places of the files it reads, a security code file that cannot be read,
// temporaries left by a run that was cut off, and a second Quillon on the same folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/settingsfiles.h"
#include "app/startup.h"
#include "console/datafolder.h"
#include "console/keys.h"
#include "console/securitycode.h"
#include "support/harness.h"
#include "support/time_limit.h"

namespace {
// Start-up as far as the information screen: a key for the start screen, Esc for the company
// header dialog if it comes, and the script runs dry at the information screen.
int StartUpFinishes() {
  Harness h;
  h.term.Key('x').Key(Key::Esc).Key(Key::Esc);
  h.Run([&] { RunStartup(h.prog); });
  return 0;
}

// Every file start-up reads, in the current folder.
const char* const kStartupFiles[] = {"dontread.dta", "pagesize.dat", "closing.dat",
                                     "colordef.dat", "STOCK.DAT",    "quillon.bsv",
                                     "cohead.dta",   "toprec.dta",   "taxdef.dat",
                                     "custom.dta"};
}  // namespace

TEST(HostileStartup, AFifoInPlaceOfAnyFileDoesNotHoldStartUp) {
  for (const char* name : kStartupFiles) {
    TempFolder folder;
    ASSERT_EQ(mkfifo(name, 0644), 0);
    EXPECT_TRUE(FinishesWithin(20, StartUpFinishes)) << name;
  }
}

TEST(HostileStartup, DevZeroInPlaceOfAnyFileIsNotReadWithoutEnd) {
  for (const char* name : kStartupFiles) {
    TempFolder folder;
    ASSERT_EQ(symlink("/dev/zero", name), 0);
    EXPECT_TRUE(FinishesWithin(20, StartUpFinishes, 1024)) << name;
  }
}

TEST(HostileStartup, SparseSettingsFilesAndStartScreenAreReadOnlyAsFarAsTheirFormatGoes) {
  for (const char* name : {"custom.dta", "cohead.dta", "closing.dat", "quillon.bsv"}) {
    TempFolder folder;
    int fd = open(name, O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "\"FIRST\"\r\n", 9), 9);
    ASSERT_EQ(ftruncate(fd, 3LL << 30), 0);  // 3 GB, nearly all holes
    close(fd);
    EXPECT_TRUE(FinishesWithin(60, StartUpFinishes, 1024)) << name;
  }
  Harness h;
  int fd = open("closing.dat", O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(write(fd, "\"THANK YOU\"\r\n", 13), 13);
  ASSERT_EQ(ftruncate(fd, 1LL << 30), 0);
  close(fd);
  h.Run([&] { LoadClosingRemarkFile(h.prog); });
  EXPECT_EQ(h.prog.settings.closingRemark, "THANK YOU");
}

TEST(HostileStartup, AnUnreadableSecurityCodeFileClosesEditingInsteadOfOpeningItToTheDefault) {
  enum Kind { Folder, DeviceLink, FolderLink, BrokenLink, Fifo };
  for (Kind kind : {Folder, DeviceLink, FolderLink, BrokenLink, Fifo}) {
    Harness h;
    switch (kind) {
      case Folder: std::filesystem::create_directory("dontread.dta"); break;
      case DeviceLink: ASSERT_EQ(symlink("/dev/null", "dontread.dta"), 0); break;
      case FolderLink: ASSERT_EQ(symlink("/", "dontread.dta"), 0); break;
      case BrokenLink: ASSERT_EQ(symlink("no-such-file", "dontread.dta"), 0); break;
      case Fifo: ASSERT_EQ(mkfifo("dontread.dta", 0644), 0); break;
    }
    h.term.keepScreens = true;
    h.Run([&] { LoadSecurityCodeFile(h.prog); });
    EXPECT_FALSE(SecurityCodeMatches(h.prog.settings, "736")) << kind;
    EXPECT_FALSE(SecurityCodeMatches(h.prog.settings, "")) << kind;
    EXPECT_TRUE(h.term.Shown("SECURITY CODE FILE dontread.dta CANNOT BE READ (")) << kind;
    EXPECT_FALSE(h.term.Shown("NO SECURITY CODE FOUND")) << kind;
  }
  // Only a file that is not there at all gives the default, with its notice.
  Harness missing;
  missing.term.keepScreens = true;
  missing.Run([&] { LoadSecurityCodeFile(missing.prog); });
  EXPECT_TRUE(SecurityCodeMatches(missing.prog.settings, "736"));
  EXPECT_TRUE(missing.term.Shown("NO SECURITY CODE FOUND...Use default value `736' for editing..."));
}

TEST(HostileStartup, StartUpRemovesTheTemporariesOfACutOffRewrite) {
  Harness h;
  h.folder.Write("toprec.dta.tmpQx81Zz", "\"7\"");
  h.folder.Write("invoice/0000000001.tmpAAAAAA", "half an invoice");
  h.folder.Write("letter.tmp", "the user's own");
  h.term.Key('x').Key(Key::Esc);
  h.Run([&] { RunStartup(h.prog); });
  EXPECT_FALSE(h.folder.Exists("toprec.dta.tmpQx81Zz"));
  EXPECT_FALSE(h.folder.Exists("invoice/0000000001.tmpAAAAAA"));
  EXPECT_TRUE(h.folder.Exists("letter.tmp"));
}

// The real program on a folder another Quillon holds: it names the holder and ends with
// status 1 before touching a file.
TEST(FolderLock, ASecondQuillonOnTheSameFolderStopsBeforeTouchingAFile) {
  TempFolder folder;
  folder.Write("toprec.dta", "\"3\"\"9\"\r\n");
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    close(release[1]);
    close(ready[0]);
    long other = 0;
    std::string why;
    char ok = TakeFolderLock(other, why) ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    char b;
    (void)!read(release[0], &b, 1);
    _exit(0);
  }
  close(release[0]);
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  auto before = std::filesystem::last_write_time(folder.path() / "toprec.dta");
  std::string cmd = std::string(QUILLON_BINARY) + " </dev/null 2>second.err";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::string err = folder.Read("second.err");
  EXPECT_NE(err.find("in use by another Quillon"), std::string::npos) << err;
  EXPECT_NE(err.find("(process " + std::to_string(holder) + ")"), std::string::npos) << err;
  EXPECT_EQ(folder.Read("toprec.dta"), "\"3\"\"9\"\r\n");
  EXPECT_EQ(std::filesystem::last_write_time(folder.path() / "toprec.dta"), before);
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
    ++files;
    (void)e;
  }
  EXPECT_EQ(files, 3u);  // toprec.dta, the lock file and the test's own capture of stderr
  close(release[1]);
  close(ready[0]);
  waitpid(holder, nullptr, 0);

  // With the other gone, the lock is free again: the program goes on to the terminal check.
  status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(folder.Read("second.err").find("must be run in a terminal"), std::string::npos);
}

// record.dta that cannot be read: start-up says so and ends before it writes anything (with a
// missing company header, a lagging toprec.dta and a stale temporary all waiting to be
// written or removed).
TEST(HostileStartup, AnUnreadableRecordFileEndsStartUpBeforeAnythingIsWritten) {
  for (int kind : {0, 1}) {
    Harness h;
    if (kind == 0) std::filesystem::create_directory("record.dta");
    else ASSERT_EQ(mkfifo("record.dta", 0644), 0);
    h.folder.Write("toprec.dta", "\"0\"\"0\"\r\n");
    h.folder.Write("toprec.dta.tmpAb12Cd", "x");
    bool started = true;
    EXPECT_TRUE(FinishesWithin(10, [&] {
      Harness& g = h;
      g.term.Key('x').Key(Key::Esc);
      bool ok = true;
      g.Run([&] { ok = RunStartup(g.prog); });
      if (ok) return 1;
      return g.prog.startupFailure.rfind("record.dta cannot be read: ", 0) == 0 ? 0 : 2;
    })) << kind;
    h.term.Key('x').Key(Key::Esc);
    h.Run([&] { started = RunStartup(h.prog); });
    EXPECT_FALSE(started);
    EXPECT_FALSE(h.folder.Exists("cohead.dta"));
    EXPECT_TRUE(h.folder.Exists("toprec.dta.tmpAb12Cd"));
    EXPECT_EQ(h.folder.Read("toprec.dta"), "\"0\"\"0\"\r\n");
  }
  // The real program says so on its way out, with status 1.
  TempFolder folder;
  std::filesystem::create_directory("record.dta");
  std::string cmd = "script -qec " + std::string("'") + QUILLON_BINARY +
                    "' /dev/null </dev/null >out.txt 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::string out = folder.Read("out.txt");
  EXPECT_NE(out.find("quillon: record.dta cannot be read: Is a directory"), std::string::npos)
      << out;
}
