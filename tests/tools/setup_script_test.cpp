// tools/setup.sh against a made-up machine: dpkg, apt-get, sudo and id are small scripts that
// log how they were called and answer from a folder of "installed" packages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/harness.h"
#include "support/run_command.h"

namespace {
// The packages the script looks for when it is given no extra ones. A name it wants that is absent
// here would count as missing and break the test in which nothing is to be done.
const char* const kAll[] = {"g++", "cmake", "make", "pkg-config", "libncurses-dev", "libcrypt-dev",
                            "libcairo2-dev", "libfreetype-dev", "fonts-dejavu-core", "libgtest-dev",
                            "libgmock-dev", "libbenchmark-dev", "tmux", "poppler-utils", "groff-base",
                            "bsdutils"};

// The made-up machine lives in one temporary folder: bin holds the commands, installed has one
// empty file for each package present, and log gathers the calls. Since bin is the whole PATH of
// the script, a command not put there does not exist for it, and the real apt-get is out of its
// reach.
struct Machine {
  TempFolder folder;
  // Must stay below folder, as members are initialised in the order of their declaration and this
  // one asks folder for its path.
  std::filesystem::path bin = folder.path() / "bin";

  Machine(bool root, bool withSudo, bool installWorks) {
    std::filesystem::create_directories(folder.path() / "installed");
    // Answers only dpkg -s with a package name, and succeeds when that package has its file in
    // installed.
    Tool("dpkg", "[ \"$1\" = -s ] && [ -e \"$STATE/$2\" ]");
    Tool("id", root ? "echo 0" : "echo 1000");
    // The call is logged before anything can fail. In "install -y -qq tmux poppler-utils" the
    // packages start at the fourth word, hence ${@:4}, and each gets its file, so that dpkg finds
    // it from then on. When installing is to fail only install ends with 100; update still
    // succeeds.
    Tool("apt-get", std::string("echo \"apt-get $*\" >>\"$STATE/../log\"\n") +
                        (installWorks ? "[ \"$1\" = install ] && for p in \"${@:4}\"; do : >\"$STATE/$p\"; done\n"
                                      : "[ \"$1\" = install ] && exit 100\n") +
                        "exit 0");
    // Logs a line of its own and then becomes the command it was given, so a call through sudo
    // shows as two lines in the log.
    if (withSudo) Tool("sudo", "echo sudo >>\"$STATE/../log\"; exec \"$@\"");
    // Real commands, linked in because nothing outside bin can be found. The links need bin to
    // exist, which the calls of Tool above have seen to.
    for (const char* real : {"env", "rm"})
      std::filesystem::create_symlink(std::string("/usr/bin/") + real, bin / real);
  }
  // Writes a command into bin, replacing one of the same name. Its first line names bash by full
  // path, so it starts whatever PATH holds.
  void Tool(const std::string& name, const std::string& body) const {
    std::filesystem::create_directories(bin);
    folder.Write("bin/" + name, "#!/bin/bash\n" + body + "\n");
    ::chmod((bin / name).c_str(), 0755);
  }
  void Installed(const std::string& pkg) const { folder.Write("installed/" + pkg, ""); }
  // Runs the script; its status, with what it wrote on stderr in err.
  int Run(std::string& err, const std::string& args = "build") const {
    // The order of the redirections counts: stderr is first sent to the pipe that is read, then
    // stdout alone is thrown away. The cd makes the build folder in args, a relative name, lie
    // inside the temporary folder.
    std::string cmd = "cd '" + folder.path().string() + "' && STATE='" + (folder.path() / "installed").string() +
                      "' PATH='" + bin.string() + "' /bin/bash " + QUILLON_SOURCE_DIR + "/tools/setup.sh " + args +
                      " 2>&1 >/dev/null";
    return RunCommand(cmd, err);
  }
  // Empty also when there is no log file, which is how a run that called neither apt-get nor sudo
  // looks.
  std::string Log() const { return folder.Read("log"); }
};
}  // namespace

TEST(SetupScript, DoesNothingWhenEveryPackageIsInstalled) {
  // No root, no sudo and an apt-get that fails: the run can succeed only if it needs none of them.
  Machine m(/*root=*/false, /*withSudo=*/false, /*installWorks=*/false);
  for (const char* p : kAll) m.Installed(p);
  m.folder.Write("build/Makefile", "kept");
  std::string err;
  EXPECT_EQ(m.Run(err), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(m.Log(), "");
  EXPECT_EQ(m.folder.Read("build/Makefile"), "kept");
}

TEST(SetupScript, InstallsWhatIsMissingAndMakesTheBuildConfigureAgain) {
  struct Case {
    bool root;
    // Root calls apt-get directly although sudo is there; another user goes through sudo for both
    // calls.
    std::string log;
  } cases[] = {
      {true, "apt-get update -qq\napt-get install -y -qq tmux poppler-utils\n"},
      {false, "sudo\napt-get update -qq\nsudo\napt-get install -y -qq tmux poppler-utils\n"},
  };
  for (const Case& c : cases) {
    Machine m(c.root, /*withSudo=*/true, /*installWorks=*/true);
    for (const char* p : kAll)
      if (std::string(p) != "tmux" && std::string(p) != "poppler-utils") m.Installed(p);
    m.folder.Write("build/CMakeCache.txt", "cache");
    m.folder.Write("build/Makefile", "made before the packages were here");
    std::string err;
    EXPECT_EQ(m.Run(err), 0) << err;
    EXPECT_EQ(m.Log(), c.log);
    // The generated Makefile has to go for make to configure again, while the cache stays.
    EXPECT_FALSE(m.folder.Exists("build/Makefile"));
    EXPECT_EQ(m.folder.Read("build/CMakeCache.txt"), "cache");
    // A second run finds everything and changes nothing.
    m.folder.Write("log", "");
    // The made-up apt-get marked both packages as installed in the first run, so this one has
    // nothing to fetch and the log stays empty.
    EXPECT_EQ(m.Run(err), 0) << err;
    EXPECT_EQ(m.Log(), "");
  }
}

TEST(SetupScript, NamesThePackagesAndStopsWhenItCannotInstallThem) {
  struct Case {
    const char* what;
    // The first case has an apt-get that would work, so that only the missing sudo can stop the
    // script.
    bool root, withSudo, installWorks;
    const char* reason;
  } cases[] = {
      {"not root, no sudo", false, false, true, "not root, and sudo is not installed"},
      {"apt-get fails", true, false, false, "apt-get install failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m(c.root, c.withSudo, c.installWorks);
    for (const char* p : kAll)
      if (std::string(p) != "libgtest-dev" && std::string(p) != "groff-base") m.Installed(p);
    m.folder.Write("build/Makefile", "kept");
    std::string err;
    EXPECT_EQ(m.Run(err), 1);
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    // The line break right after the last name shows that no package already present is listed.
    EXPECT_NE(err.find("apt-get install libgtest-dev groff-base\n"), std::string::npos) << err;
    EXPECT_EQ(m.folder.Read("build/Makefile"), "kept");
  }
}

TEST(SetupScript, TakesTheExtraPackagesAMakeTargetNeeds) {
  Machine m(/*root=*/true, /*withSudo=*/false, /*installWorks=*/true);
  for (const char* p : kAll) m.Installed(p);
  std::string err;
  // The first word is the build folder, the words after it are packages wanted besides the usual
  // ones; clang is the only one missing.
  EXPECT_EQ(m.Run(err, "build-fuzz clang"), 0) << err;
  EXPECT_EQ(m.Log(), "apt-get update -qq\napt-get install -y -qq clang\n");
}

// The configure step of make runs whenever the build folder holds no generated Makefile, also
// when a configure that failed left its CMakeCache.txt behind.
TEST(SetupScript, MakeConfiguresAgainWhileTheBuildFolderHasNoMakefile) {
  Machine m(/*root=*/true, /*withSudo=*/false, /*installWorks=*/true);
  for (const char* p : kAll) m.Installed(p);
  // Logs its call but generates nothing, so the Makefile appears only when the test writes it.
  m.Tool("cmake", "echo \"cmake $*\" >>\"$STATE/../log\"");
  for (const char* real : {"make", "sh", "test"})
    std::filesystem::create_symlink(std::string("/usr/bin/") + real, m.bin / real);
  // Bash is looked up through PATH too, and here that is bin alone; the command passes its words
  // on to the real one.
  m.Tool("bash", "exec /bin/bash \"$@\"");
  // Uses the project's own Makefile with BUILD pointing into the temporary folder, so the real
  // build folder is left alone. The result is 0 only when make itself ended with 0.
  auto configure = [&] {
    std::string cmd = "STATE='" + (m.folder.path() / "installed").string() + "' PATH='" + m.bin.string() +
                      "' make -s -C " + QUILLON_SOURCE_DIR + " BUILD='" + (m.folder.path() / "b").string() +
                      "' configure >/dev/null 2>&1";
    return std::system(cmd.c_str());
  };
  m.folder.Write("b/CMakeCache.txt", "left by a configure that failed");
  EXPECT_EQ(configure(), 0);
  EXPECT_NE(m.Log().find("cmake -S . -B " + (m.folder.path() / "b").string()), std::string::npos) << m.Log();
  m.folder.Write("log", "");
  // With a Makefile in place the same target must not call cmake again.
  m.folder.Write("b/Makefile", "generated");
  EXPECT_EQ(configure(), 0);
  EXPECT_EQ(m.Log(), "");
}
