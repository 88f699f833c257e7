/*
 * Checks how memo files are split into lines, written, read back and named. Line tables are
 * counted from 1, so entry 0 is a filler that must never reach the file. The file tests use bare
 * names and find the results through TempFolder, so the folder has to exist before the first read
 * or write. Read failures come back as a status, write failures as false with a reason in the
 * error string.
 */
#include "popups/store/memofile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/harness.h"

namespace {
using Lines = std::vector<std::string>;

// CR LF is one line end, but a lone CR or LF is one too. So "a\r\r\nb" has two ends, CR and then
// CR LF, which gives "a", "" and "b". An end after the last line does not open a further empty
// line.
TEST(MemoLines, LineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"empty file", "", {}},
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"CR alone", "one\rtwo\r", {"one", "two"}},
      {"LF alone", "one\ntwo\n", {"one", "two"}},
      {"no end after the last line", "one\r\ntwo", {"one", "two"}},
      {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"CR then CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"trailing blanks kept", "a  \r\n", {"a  "}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitMemoLines(c.bytes), c.lines) << c.name;
}

TEST(MemoLines, SavedBytesAreEachLineWithCrLf) {
  Lines table = {"", "first", "", "third "};
  EXPECT_EQ(MemoFileBytes(table, 1, 3), "first\r\n\r\nthird \r\n");
  EXPECT_EQ(MemoFileBytes(table, 1, 0), "");
}

TEST(MemoFile, WhatIsSavedReadsBackTheSame) {
  TempFolder folder;
  Lines table(202);
  for (int n = 1; n <= 201; ++n) table[n] = "line " + std::to_string(n) + (n % 3 ? "" : "  ");
  table[50].clear();
  std::string error;
  ASSERT_TRUE(WriteMemoFile("full.pad", table, 201, error)) << error;
  MemoReadResult r = ReadMemoFile("full.pad", 201);
  ASSERT_EQ(r.status, MemoRead::kLoaded);
  EXPECT_EQ(r.lines, Lines(table.begin() + 1, table.end()));
  std::string bytes = folder.Read("full.pad");
  ASSERT_TRUE(WriteMemoFile("again.pad", table, 201, error));
  EXPECT_EQ(folder.Read("again.pad"), bytes);
  // Fifteen bytes stop between the CR and the LF of the second line: 6 + 2 + 6 + 1.
  EXPECT_EQ(bytes.substr(0, 15), "line 1\r\nline 2\r");
}

TEST(MemoFile, AFileOf201LinesOpensAndOneOf202IsTooLarge) {
  TempFolder folder;
  std::string bytes;
  for (int n = 1; n <= 201; ++n) bytes += "x\r\n";
  folder.Write("fits.pad", bytes);
  folder.Write("big.pad", bytes + "y\r\n");
  EXPECT_EQ(ReadMemoFile("fits.pad", 201).status, MemoRead::kLoaded);
  EXPECT_EQ(ReadMemoFile("fits.pad", 201).lines.size(), 201u);
  MemoReadResult big = ReadMemoFile("big.pad", 201);
  EXPECT_EQ(big.status, MemoRead::kTooLarge);
  // A file over the limit hands back no lines, not its first 201.
  EXPECT_TRUE(big.lines.empty());
}

TEST(MemoFile, MissingFolderAndPipeAreNotRead) {
  TempFolder folder;
  EXPECT_EQ(ReadMemoFile("none.pad", 201).status, MemoRead::kMissing);
  std::filesystem::create_directory(folder.path() / "dir.pad");
  EXPECT_EQ(ReadMemoFile("dir.pad", 201).status, MemoRead::kUnreadable);
  ASSERT_EQ(::mkfifo((folder.path() / "pipe.pad").c_str(), 0600), 0);
  MemoReadResult pipe = ReadMemoFile("pipe.pad", 201);  // would wait for ever if opened
  EXPECT_EQ(pipe.status, MemoRead::kUnreadable);
  EXPECT_FALSE(pipe.error.empty());
}

TEST(MemoFile, AFailedWriteSaysWhyAndLeavesTheOldFile) {
  TempFolder folder;
  folder.Write("keep.pad", "old\r\n");
  // Only the folder loses its write permission while keep.pad keeps its own, so the write fails
  // only if it has to make or replace an entry in the folder.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::owner_exec);
  Lines table = {"", "new"};
  std::string error;
  bool written = WriteMemoFile("keep.pad", table, 1, error);
  // The permissions come back before the skip and the checks, since either may leave the test
  // early.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  EXPECT_FALSE(written);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(folder.Read("keep.pad"), "old\r\n");
}

TEST(MemoNames, WhatIsRefused) {
  struct Case {
    std::string name;
    bool refused;
  } cases[] = {
      {"note1.pad", false}, {"Memopad.pad", false}, {"my notes.pad", false},
      {"../x.pad", true},   {"sub/x.pad", true},    {"..", true},
      {"a\\b.pad", true},   {"*.pad", true},        {"note?.pad", true},
      {"tab\there", true},  {"/etc/passwd", true},
  };
  for (const Case& c : cases) EXPECT_EQ(!MemoNameProblem(c.name).empty(), c.refused) << c.name;
  std::string error;
  Lines table = {"", "x"};
  // The table is valid here, so the name alone must make the write fail.
  EXPECT_FALSE(WriteMemoFile("../escape.pad", table, 1, error));
  EXPECT_FALSE(error.empty());
}

TEST(MemoNames, TheGridPaddingIsNotPartOfTheName) {
  EXPECT_EQ(CleanMemoName("note1.pad   "), "note1.pad");
  EXPECT_EQ(CleanMemoName("  a.pad "), "a.pad");
  EXPECT_EQ(CleanMemoName("    "), "");
}
}  // namespace
