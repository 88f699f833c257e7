// The unsynced replacement of a whole file (an export's CSV): the name holds the old file or
// the new one whole, never anything between; a failure leaves the old one and no temporary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "console/files.h"
#include "support/harness.h"
#include "support/time_limit.h"

namespace {
namespace fs = std::filesystem;

std::string ReadPath(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in the folder that look like a temporary of the write helpers.
std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp") != std::string::npos)
      found.push_back(e.path().filename().string());
  return found;
}

// A file outside the test's folder, for a link to point at.
struct OutsideFile {
  fs::path path;
  OutsideFile() {
    std::string tmpl = (fs::temp_directory_path() / "quillon-outside-XXXXXX").string();
    int fd = ::mkstemp(tmpl.data());
    if (fd >= 0) ::close(fd);
    path = tmpl;
    std::ofstream(path, std::ios::binary) << "outside";
  }
  ~OutsideFile() {
    std::error_code ec;
    fs::remove(path, ec);
  }
};

const std::string kOld = "MONTH,DATE\r\n\"JAN 95\",01-15-95\r\nand a good deal more than the new file\r\n";
const std::string kNew = "MONTH,DATE\r\n\"FEB 95\",02-01-95\r\n";
}  // namespace

TEST(WriteFileUnsynced, TheNameTakesTheNewFileWhateverStoodThere) {
  struct Case {
    const char* what;
    std::function<void(TempFolder&, const OutsideFile&)> before;
    bool ok;
    const char* reason;  // on a failure
  } cases[] = {
      {"nothing", [](TempFolder&, const OutsideFile&) {}, true, ""},
      {"a longer file", [](TempFolder& f, const OutsideFile&) { f.Write("out.csv", kOld); }, true, ""},
      {"a file with a second name",
       [](TempFolder& f, const OutsideFile&) {
         f.Write("out.csv", kOld);
         ASSERT_EQ(::link("out.csv", "kept.csv"), 0);
       },
       true, ""},
      {"a link to a file outside",
       [](TempFolder&, const OutsideFile& o) { ASSERT_EQ(::symlink(o.path.c_str(), "out.csv"), 0); },
       true, ""},
      {"a folder",
       [](TempFolder& f, const OutsideFile&) {
         fs::create_directory("out.csv");
         f.Write("out.csv/inside.txt", "inside");
       },
       false, "Is a directory"},
  };
  const mode_t mask = ::umask(0);
  ::umask(mask);
  for (const Case& c : cases) {
    TempFolder folder;
    OutsideFile outside;
    c.before(folder, outside);
    std::string reason;
    EXPECT_EQ(WriteFileUnsynced("out.csv", kNew, &reason), c.ok) << c.what;
    EXPECT_TRUE(Temporaries(folder.path()).empty()) << c.what;
    EXPECT_EQ(ReadPath(outside.path), "outside") << c.what << ": written through the link";
    if (!c.ok) {
      EXPECT_EQ(reason, c.reason) << c.what;
      EXPECT_TRUE(fs::is_directory("out.csv")) << c.what;
      EXPECT_EQ(folder.Read("out.csv/inside.txt"), "inside") << c.what;
      continue;
    }
    struct stat st{};
    ASSERT_EQ(::lstat("out.csv", &st), 0) << c.what;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << c.what;
    EXPECT_EQ(st.st_mode & 0777, 0644u & ~mask) << c.what;
    EXPECT_EQ(folder.Read("out.csv"), kNew) << c.what;
    if (folder.Exists("kept.csv")) {
      EXPECT_EQ(folder.Read("kept.csv"), kOld) << c.what;
    }
  }
}

TEST(WriteFileUnsynced, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  TempFolder folder;
  folder.Write("out.csv", kOld);
  SetWriteFailureAfter(0);
  std::string reason;
  EXPECT_FALSE(WriteFileUnsynced("out.csv", kNew, &reason));
  EXPECT_EQ(reason, "No space left on device");
  EXPECT_EQ(folder.Read("out.csv"), kOld);
  EXPECT_TRUE(Temporaries(folder.path()).empty());
  reason.clear();
  EXPECT_FALSE(WriteFileUnsynced("nosuch/out.csv", kNew, &reason));
  EXPECT_EQ(reason, "No such file or directory");
  ASSERT_TRUE(WriteFileUnsynced("out.csv", kNew));  // the next one goes through
  EXPECT_EQ(folder.Read("out.csv"), kNew);
}

// Killed between any two of its system calls, the write leaves the old file or the new one
// under the name, each whole: the old until the new has taken the name, the new from then on.
TEST(WriteFileUnsynced, AKillAtEveryPointLeavesTheOldFileOrTheNewOne) {
  TempFolder folder;
  long steps = -1;
  {
    folder.Write("out.csv", kOld);
    const long before = FileStepsTaken();
    ASSERT_TRUE(WriteFileUnsynced("out.csv", kNew));
    steps = FileStepsTaken() - before;
  }
  ASSERT_GT(steps, 2);
  bool newSeen = false;
  for (long k = 0; k < steps; ++k) {
    for (const std::string& t : Temporaries(folder.path())) fs::remove(folder.path() / t);
    folder.Write("out.csv", kOld);
    ChildEnd end = RunInChild(30, [k] {
      SetKillAtFileStep(static_cast<int>(k));
      (void)WriteFileUnsynced("out.csv", kNew);
      SetKillAtFileStep(-1);
      return 0;
    });
    const std::string where = "killed at point " + std::to_string(k + 1);
    EXPECT_EQ(end.signal, SIGKILL) << where;
    const std::string now = folder.Read("out.csv");
    EXPECT_TRUE(now == kOld || now == kNew) << where << ": " << now;
    if (newSeen) {
      EXPECT_EQ(now, kNew) << where << ": the old file came back";
    }
    newSeen = newSeen || now == kNew;
    // What a kill leaves besides is one temporary, holding one of the two whole.
    for (const std::string& t : Temporaries(folder.path())) {
      const std::string left = folder.Read(t);
      EXPECT_TRUE(left.empty() || left == kOld || left == kNew) << where << ": " << t;
    }
  }
  EXPECT_TRUE(newSeen);
}
