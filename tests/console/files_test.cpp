#include "console/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

#include "support/harness.h"

using namespace std::string_literals;

TEST(FileExists, PlainNamesAndWildcards) {
  TempFolder folder;
  folder.Write("Memopad.pad", "x");
  folder.Write("cohead.dta", "");
  folder.Write("invoice/INV1.dat", "y");
  std::filesystem::create_directory("folder.pad");
  std::filesystem::create_directory("notes.dir");

  struct Case {
    const char* name;
    bool found;
  } cases[] = {
      {"Memopad.pad", true},     {"cohead.dta", true},   // an empty file is a file
      {"*.pad", true},           {"co?ead.dta", true},   {"c*.d?a", true},
      {"memopad.pad", false},    // names are spelled as stored, case included
      {"co?ead.dat", false},     {"*.dir", false},       // only a folder matches
      {"folder.pad", false},     {"notes.dir", false},   {"invoice", false},
      {"invoice/INV1.dat", true}, {"invoice/*.dat", true}, {"invoice/*.pad", false},
      {"nosuch/*.pad", false},   {"nosuch/Memopad.pad", false},
      {"", false},               {"?", false},           {"Memopad.pad/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExists(c.name), c.found) << c.name;
}

TEST(FileExists, OnlyFolderOfMatchingNameIsNotAFile) {
  TempFolder folder;
  std::filesystem::create_directory("a.pad");
  EXPECT_FALSE(FileExists("*.pad"));
  folder.Write("b.pad", "");
  EXPECT_TRUE(FileExists("*.pad"));  // the folder comes first or not: the file is found
}

TEST(FileExists, ReadOnlyFilesCountAndLongNamesAreRefused) {
  TempFolder folder;
  folder.Write("locked.dta", "z");
  ::chmod("locked.dta", 0);  // not even readable
  EXPECT_TRUE(FileExists("locked.dta"));
  EXPECT_TRUE(FileExists("lock?d.dta"));

  std::string name78(74, 'n'), name79(75, 'n');
  name78 += ".dta";
  name79 += ".dta";
  folder.Write(name78, "1");
  folder.Write(name79, "1");
  EXPECT_TRUE(FileExists(name78));
  EXPECT_FALSE(FileExists(name79));   // 79 characters: too long a name
  EXPECT_FALSE(FileExists(std::string(300, '*')));
  EXPECT_FALSE(FileExists(std::string(5000, 'x')));
}

TEST(WriteFileAtomic, ReplacesTheWholeFileAndLeavesNoTemporary) {
  TempFolder folder;
  folder.Write("toprec.dta", "a much longer old content\r\n");
  ASSERT_TRUE(WriteFileAtomic("toprec.dta", "\"12\"\r\n"));
  EXPECT_EQ(folder.Read("toprec.dta"), "\"12\"\r\n");
  struct stat st{};
  ASSERT_EQ(::stat("toprec.dta", &st), 0);
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0644u & ~mask);  // an ordinary file, not a private temporary
  EXPECT_FALSE(WriteFileAtomic("invoice/G0.dat", "a"));  // no such folder: a failure
  std::filesystem::create_directory("invoice");
  ASSERT_TRUE(WriteFileAtomic("invoice/G0.dat", "a\0b"s));
  EXPECT_EQ(folder.Read("invoice/G0.dat"), "a\0b"s);
  ASSERT_TRUE(WriteFileAtomic("empty.dat", ""));
  EXPECT_TRUE(folder.Exists("empty.dat"));
  EXPECT_EQ(FileSize("empty.dat"), 0);
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder.path())) {
    if (e.is_regular_file()) ++files;
    EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();
  }
  EXPECT_EQ(files, 3);
}

TEST(WriteFileAtomic, AFailedWriteLeavesNoTemporaryAndSparesOtherFiles) {
  TempFolder folder;
  std::filesystem::create_directory("record.dta");  // cannot be replaced by a file
  EXPECT_FALSE(WriteFileAtomic("record.dta", "new"));
  EXPECT_TRUE(std::filesystem::is_directory("record.dta"));
  // A file that merely has the temporary-looking name of another is not touched.
  folder.Write("Memopad.pad.tmp", "the user's own file");
  ASSERT_TRUE(WriteFileAtomic("Memopad.pad", "memo\r\n"));
  EXPECT_EQ(folder.Read("Memopad.pad.tmp"), "the user's own file");
  EXPECT_EQ(folder.Read("Memopad.pad"), "memo\r\n");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 3);  // record.dta, Memopad.pad, Memopad.pad.tmp: nothing left over
}

TEST(WriteAt, WritesInPlaceAndPastTheEnd) {
  TempFolder folder;
  ASSERT_TRUE(WriteAt("STOCK.DAT", 0, "abcdef"));  // made when missing
  ASSERT_TRUE(WriteAt("STOCK.DAT", 2, "XY"));
  EXPECT_EQ(folder.Read("STOCK.DAT"), "abXYef");
  ASSERT_TRUE(WriteAt("STOCK.DAT", 10, "end"));   // the gap reads as NULs
  EXPECT_EQ(folder.Read("STOCK.DAT"), "abXYef\0\0\0\0end"s);
  EXPECT_EQ(FileSize("STOCK.DAT"), 13);
  EXPECT_FALSE(WriteAt("STOCK.DAT", -1, "x"));
  EXPECT_FALSE(WriteAt("nosuch/STOCK.DAT", 0, "x"));
  EXPECT_EQ(folder.Read("STOCK.DAT"), "abXYef\0\0\0\0end"s);

  std::string got;
  ASSERT_TRUE(ReadAt("STOCK.DAT", 4, 4, got));
  EXPECT_EQ(got, "ef\0\0"s);
  ASSERT_TRUE(ReadAt("STOCK.DAT", 11, 100, got));  // shorter at the end of the file
  EXPECT_EQ(got, "nd");
  ASSERT_TRUE(ReadAt("STOCK.DAT", 50, 4, got));
  EXPECT_EQ(got, "");
  EXPECT_FALSE(ReadAt("missing.dat", 0, 4, got));
  EXPECT_EQ(FileSize("missing.dat"), -1);
  std::filesystem::create_directory("invoice");
  EXPECT_EQ(FileSize("invoice"), -1);
  std::string whole;
  EXPECT_FALSE(ReadWholeFile("invoice", whole));
  EXPECT_TRUE(ReadWholeFile("STOCK.DAT", whole));
  EXPECT_EQ(whole.size(), 13u);
}

TEST(FileHelpers, FailuresGiveTheSystemsReason) {
  TempFolder folder;
  std::string reason, bytes;
  EXPECT_FALSE(WriteFileAtomic("nosuch/a.dat", "x", &reason));
  EXPECT_EQ(reason, "No such file or directory");
  reason.clear();
  EXPECT_FALSE(WriteAt("nosuch/a.dat", 0, "x", &reason));
  EXPECT_EQ(reason, "No such file or directory");
  reason.clear();
  EXPECT_FALSE(ReadWholeFile("missing.dat", bytes, kWholeFileLimit, &reason));
  EXPECT_EQ(reason, "No such file or directory");
  std::filesystem::create_directory("invoice");
  EXPECT_FALSE(ReadWholeFile("invoice", bytes, kWholeFileLimit, &reason));
  EXPECT_EQ(reason, "Is a directory");
  EXPECT_FALSE(RemoveFile("missing.dat", &reason));
  EXPECT_EQ(reason, "No such file or directory");
}

// The test hook: the write after the next n fails as a full disk would, whichever writer it
// is, and leaves the file as it stood; later writes go through again.
TEST(FileHelpers, TheInjectedWriteFailureHitsTheNthWriteOnly) {
  using Writer = std::function<bool(std::string*)>;
  struct Case {
    const char* name;
    Writer write;
  } cases[] = {
      {"WriteFileAtomic", [](std::string* r) { return WriteFileAtomic("f.dat", "new", r); }},
      {"WriteAt", [](std::string* r) { return WriteAt("f.dat", 0, "new", r); }},
      {"AppendToFile", [](std::string* r) { return AppendToFile("f.dat", "new", r); }},
  };
  for (const Case& k : cases) {
    TempFolder folder;
    folder.Write("f.dat", "old");
    SetWriteFailureAfter(1);
    ASSERT_TRUE(WriteFileAtomic("other.dat", "first")) << k.name;  // the one let through
    std::string reason;
    EXPECT_FALSE(k.write(&reason)) << k.name;
    EXPECT_EQ(reason, "No space left on device") << k.name;
    EXPECT_EQ(folder.Read("f.dat"), "old") << k.name;
    EXPECT_TRUE(k.write(nullptr)) << k.name;  // the next one goes through
    EXPECT_NE(folder.Read("f.dat"), "old") << k.name;
  }
  TempFolder folder;
  SetWriteFailureAfter(0);
  SetWriteFailureAfter(-1);  // turned off before it struck
  EXPECT_TRUE(WriteFileAtomic("g.dat", "x"));
}

namespace {
// Bytes that differ at every place, so that a byte read into the wrong place shows.
std::string PatternBytes(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed * 7 + i / 251) & 0xff);
  return s;
}

std::string ReadByStream(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

// Every length the reads meet: empty, one byte, the edges of the system's pages and of the
// old 64 KiB reads, and more than a megabyte; each read into a fresh string and into one that
// held a longer and a shorter file before (its old bytes must not show through).
TEST(ReadWholeFile, ReadsEveryLengthWholeIntoFreshAndReusedStrings) {
  TempFolder folder;
  const size_t sizes[] = {0,     1,     2,     4095,  4096,    4097,    65535,
                          65536, 65537, 131072, 1 << 20, (1 << 20) + 1, 3 * 65536 + 17};
  std::string reused = PatternBytes(70000, 9);
  for (size_t n : sizes) {
    const std::string want = PatternBytes(n, static_cast<unsigned>(n));
    folder.Write("data.dat", want);
    std::string fresh;
    ASSERT_TRUE(ReadWholeFile("data.dat", fresh)) << n;
    EXPECT_TRUE(fresh == want) << n << " bytes read as " << fresh.size();
    ASSERT_TRUE(ReadWholeFile("data.dat", reused)) << n;
    EXPECT_TRUE(reused == want) << n << " bytes read into a used string as " << reused.size();
    ASSERT_TRUE(ReadNamedFile("data.dat", fresh)) << n;
    EXPECT_TRUE(fresh == want) << n;
  }
}

// A limit below, at and above the file's length: the file up to the limit.
TEST(ReadWholeFile, StopsAtTheLimit) {
  TempFolder folder;
  const std::string want = PatternBytes(70000, 3);
  folder.Write("data.dat", want);
  struct Case {
    size_t limit, got;
  } cases[] = {{0, 0}, {1, 1}, {4096, 4096}, {65536, 65536}, {69999, 69999},
               {70000, 70000}, {70001, 70000}, {1 << 20, 70000}};
  std::string bytes = "old";
  for (const Case& c : cases) {
    ASSERT_TRUE(ReadWholeFile("data.dat", bytes, c.limit)) << c.limit;
    EXPECT_TRUE(bytes == want.substr(0, c.got)) << c.limit << ": " << bytes.size();
  }
}

// Files whose length when opened is not what they hold: the system's own files (sizes 0 or a
// page, however much they hold) stand for a file that grew or shrank while it was read. The
// bytes are what a read to the end finds.
TEST(ReadWholeFile, ReadsToTheRealEndWhateverTheLengthWhenOpened) {
  for (const char* path : {"/proc/self/cmdline", "/proc/self/environ",
                           "/sys/devices/system/cpu/online", "/sys/kernel/mm/transparent_hugepage/enabled"}) {
    struct stat st{};
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const std::string want = ReadByStream(path);
    std::string bytes = PatternBytes(10000, 1), reason;
    ASSERT_TRUE(ReadWholeFile(path, bytes, kWholeFileLimit, &reason)) << path << ": " << reason;
    EXPECT_TRUE(bytes == want) << path << " holds " << want.size() << " bytes, read "
                               << bytes.size() << " (length when opened " << st.st_size << ")";
  }
}

// Pieces at the edges of the file and of the reads, into a string kept from one read to the
// next as the record walks keep theirs.
TEST(ReadAt, ReadsEachPieceIntoAReusedString) {
  TempFolder folder;
  const std::string file = PatternBytes(3 * 65536 + 5, 4);
  folder.Write("data.dat", file);
  struct Case {
    int64_t offset;
    size_t n;
  } cases[] = {{0, 0},          {0, 1},         {0, 65536},     {65535, 2},
               {0, file.size()}, {0, 1 << 20},  {100, 1 << 20}, {1000, 10},
               {static_cast<int64_t>(file.size()) - 1, 5},
               {static_cast<int64_t>(file.size()), 5}, {static_cast<int64_t>(file.size()) + 9, 5}};
  std::string chunk = PatternBytes(1 << 20, 8);
  for (const Case& c : cases) {
    const size_t from = std::min(static_cast<size_t>(c.offset), file.size());
    const std::string want = file.substr(from, c.n);
    ASSERT_TRUE(ReadAt("data.dat", c.offset, c.n, chunk)) << c.offset << "+" << c.n;
    EXPECT_TRUE(chunk == want) << c.offset << "+" << c.n << " read as " << chunk.size();
    std::string fresh;
    ASSERT_TRUE(ReadAt("data.dat", c.offset, c.n, fresh));
    EXPECT_TRUE(fresh == want) << c.offset << "+" << c.n;
  }
  std::string reason;
  EXPECT_FALSE(ReadAt("data.dat", -1, 5, chunk, &reason));
  EXPECT_EQ(reason, "Invalid argument");
  EXPECT_TRUE(chunk.empty());
  EXPECT_FALSE(ReadAt("missing.dat", 0, 5, chunk, &reason));
  EXPECT_EQ(reason, "No such file or directory");
  EXPECT_TRUE(chunk.empty());
}
