// Data files that are not what they seem: a FIFO, a device, a folder or a sparse giant in a
// data file's place. Each is refused or read no further than asked, and never waited on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "console/datafolder.h"
#include "console/devices.h"
#include "console/files.h"
#include "console/quoted.h"
#include "support/harness.h"
#include "support/scoped_env.h"
#include "support/time_limit.h"

namespace {
// The kinds of thing that can stand where a data file should be.
enum class Odd { Fifo, DevZero, Folder, DeviceLink, FolderLink };

// An ASSERT here ends only this helper, so a failed setup still lets the calling test go on. The
// link to /dev/zero matters because a read of it never meets an end, while /dev/null ends at once;
// both accept writes, so only a check of the file's kind turns them away. The name is relative, so
// a TempFolder has to exist first.
void MakeOdd(const std::string& name, Odd kind) {
  switch (kind) {
    case Odd::Fifo: ASSERT_EQ(mkfifo(name.c_str(), 0644), 0); break;
    case Odd::DevZero: ASSERT_EQ(symlink("/dev/zero", name.c_str()), 0); break;
    case Odd::Folder: ASSERT_TRUE(std::filesystem::create_directory(name)); break;
    case Odd::DeviceLink: ASSERT_EQ(symlink("/dev/null", name.c_str()), 0); break;
    case Odd::FolderLink: ASSERT_EQ(symlink("/", name.c_str()), 0); break;
  }
}

// A new Odd value has to be added here as well as to MakeOdd, or the loop below never tries it.
const Odd kOdds[] = {Odd::Fifo, Odd::DevZero, Odd::Folder, Odd::DeviceLink, Odd::FolderLink};
}  // namespace

TEST(SpecialFiles, EveryFileOperationRefusesWhatIsNotARegularFileAtOnce) {
  for (Odd kind : kOdds) {
    // Each kind takes the same name, so each needs an empty folder of its own.
    TempFolder folder;
    MakeOdd("data.dta", kind);
    // A plain open of a FIFO with nobody at the other end blocks, so a time limit turns a hang
    // into a failure. The lambda returns 0 when all calls refuse, otherwise the number of the
    // first step that went wrong.
    EXPECT_TRUE(FinishesWithin(10, [] {
      std::string bytes, why;
      if (ReadWholeFile("data.dta", bytes, kWholeFileLimit, &why)) return 1;
      // A refusal must also give a reason and leave no bytes behind.
      if (why.empty() || !bytes.empty()) return 2;
      if (ReadAt("data.dta", 0, 768, bytes)) return 3;
      if (WriteAt("data.dta", 0, std::string(768, 'x'))) return 4;
      if (AppendToFile("data.dta", "x")) return 5;
      std::vector<std::string> values;
      if (ReadQuotedFile("data.dta", values)) return 6;
      return 0;
    })) << "kind " << static_cast<int>(kind);
  }
}

TEST(SpecialFiles, AFifoIsNotWrittenToEvenWithAReaderOnIt) {
  TempFolder folder;
  ASSERT_EQ(mkfifo("record.dta", 0644), 0);
  // O_NONBLOCK lets the read end open with no writer there. With a reader present even a
  // non-blocking open for writing would succeed, so the refusal has to come from the file's kind.
  int reader = open("record.dta", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(WriteAt("record.dta", 0, "CUSTOMER"));
  char buf[16];
  // With no data, read gives 0 when no writer holds the FIFO and -1 when one does; both pass.
  EXPECT_LE(read(reader, buf, sizeof buf), 0);  // nothing came through
  close(reader);
}

TEST(SpecialFiles, WholeFileReadsTakeNoMoreThanTheirLimit) {
  TempFolder folder;
  // A sparse file of 4 GB: a first line, then nothing but holes.
  int fd = open("custom.dta", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "\"ONE\"\r\n", 7), 7);
  // The LL is needed: 4 << 30 does not fit a 32-bit int. Holes read back as zero bytes.
  ASSERT_EQ(ftruncate(fd, 4LL << 30), 0);
  close(fd);
  EXPECT_TRUE(FinishesWithin(30, [] {
    std::string bytes;
    if (!ReadWholeFile("custom.dta", bytes, 8192)) return 1;
    // Reaching the limit is a success with the text cut short: exactly 8192 bytes, the 7 written
    // and then zeros.
    if (bytes.size() != 8192 || bytes.compare(0, 7, "\"ONE\"\r\n") != 0) return 2;
    std::vector<std::string> values;
    if (!ReadQuotedFile("custom.dta", values, 100) || values.empty() || values[0] != "ONE")
      return 3;
    return 0;
  }, 1024));
}

TEST(SerialPort, OnlyACharacterDeviceIsOpened) {
  TempFolder folder;
  folder.Write("record.dta", std::string(768, 'R'));
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  int reader = open("fifo", O_RDONLY | O_NONBLOCK);  // a reader, so the FIFO would take bytes
  std::filesystem::create_directory("folder");
  for (const char* port : {"record.dta", "fifo", "folder"}) {
    ScopedEnv env("QUILLON_COM1", port);
    // Cleared on each pass, so that a nonzero errno afterwards comes from this attempt.
    errno = 0;
    int fd = OpenSerialPort(1);
    EXPECT_LT(fd, 0) << port;
    // Should a port open after all, bytes are sent to it, so that the check of record.dta below
    // would show the damage.
    if (fd >= 0) {
      (void)SerialWrite(fd, "atdt555\r");
      CloseSerialPort(fd);
    }
    EXPECT_NE(errno, 0) << port;
  }
  EXPECT_EQ(folder.Read("record.dta"), std::string(768, 'R'));
  close(reader);
  ScopedEnv null("QUILLON_COM1", "/dev/null");  // a character device opens
  int fd = OpenSerialPort(1);
  EXPECT_GE(fd, 0);
  CloseSerialPort(fd);
}

TEST(StaleTemporaries, OnlyTheRewritesOwnTemporariesAreRemoved) {
  TempFolder folder;
  // A name matches when something stands before a lower-case ".tmp" and exactly six letters or
  // digits follow it.
  struct Case {
    const char* name;
    bool removed;
  } cases[] = {
      {"toprec.dta.tmpAb12Cd", true}, {"nameindx.dat.tmpZZZZZZ", true},
      {"cohead.dta.tmp000000", true}, {"toprec.dta.tmpAb12C", false},  // five letters
      {"toprec.dta.tmpAb12Cde", false}, {"toprec.dta.tmpAb-2Cd", false},
      {"notes.tmp", false},           {".tmpAbcdef", false},            // no file name
      {"toprec.dta", false},          {"toprec.dta.TMPAb12Cd", false},
  };
  for (const Case& c : cases) folder.Write(c.name, "x");
  std::filesystem::create_directory("folder.tmpABCDEF");
  // The link has a matching name and points to a regular file that stays, so a check that followed
  // links would remove it.
  ASSERT_EQ(symlink("toprec.dta", "link.tmpABCDEF"), 0);
  std::vector<std::string> removed = RemoveStaleTemporaries(".");
  for (const Case& c : cases) {
    EXPECT_EQ(!folder.Exists(c.name), c.removed) << c.name;
    EXPECT_EQ(IsStaleTemporaryName(c.name), c.removed) << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_directory("folder.tmpABCDEF"));
  EXPECT_TRUE(std::filesystem::is_symlink("link.tmpABCDEF"));
  // The three rows marked true; neither the folder nor the link is reported.
  EXPECT_EQ(removed.size(), 3u);
  // A real rewrite's temporary has that form.
  EXPECT_TRUE(WriteFileAtomic("toprec.dta", "\"1\"\"0\"\r\n"));
  EXPECT_TRUE(RemoveStaleTemporaries(".").empty());
}
