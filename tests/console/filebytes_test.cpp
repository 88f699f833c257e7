#include "console/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "console/journal.h"
#include "support/harness.h"

namespace {
// Bytes of every value, different for each seed.
std::string Pattern(size_t n, uint32_t seed) {
  std::mt19937 bytes(seed);
  std::string s(n, '\0');
  std::generate(s.begin(), s.end(), [&] { return static_cast<char>(bytes() >> 24); });
  return s;
}

// Read one after another into the same room, growing and shrinking, each file comes whole
// (or up to the limit) and exactly as the read into a string has it: nothing of the file
// read before is left in it or after it.
TEST(FileBytes, EachFileReadIntoTheSameRoomIsTheStringRead) {
  TempFolder folder;
  struct Case {
    size_t bytes;
    size_t limit;
  } cases[] = {{5000, kWholeFileLimit}, {0, kWholeFileLimit},    {1, kWholeFileLimit},
               {3 * 65536 + 5, kWholeFileLimit}, {70000, 4096}, {4096, 4096},
               {12, kWholeFileLimit},  {3 * 65536 + 5, 100000}, {200000, kWholeFileLimit}};
  FileBytes room;
  uint32_t seed = 7;
  for (const Case& c : cases) {
    folder.Write("data.dat", Pattern(c.bytes, ++seed));
    std::string want;
    ASSERT_TRUE(ReadWholeFile("data.dat", want, c.limit)) << c.bytes;
    ASSERT_TRUE(ReadWholeFile("data.dat", room, c.limit)) << c.bytes;
    EXPECT_EQ(room.size(), want.size()) << c.bytes << " up to " << c.limit;
    EXPECT_TRUE(room.view() == want) << c.bytes << " up to " << c.limit;
  }
}

TEST(FileBytes, AFailedReadLeavesNothingAndSaysWhy) {
  TempFolder folder;
  folder.Write("data.dat", Pattern(3000, 1));
  folder.Write("folder/x", "");
  FileBytes room;
  for (const char* path : {"missing.dat", "folder"}) {
    ASSERT_TRUE(ReadWholeFile("data.dat", room));
    std::string reason, stringReason, bytes = "old";
    EXPECT_FALSE(ReadWholeFile(path, room, kWholeFileLimit, &reason)) << path;
    EXPECT_FALSE(ReadWholeFile(path, bytes, kWholeFileLimit, &stringReason)) << path;
    EXPECT_TRUE(room.empty()) << path;
    EXPECT_FALSE(reason.empty()) << path;
    EXPECT_EQ(reason, stringReason) << path;
  }
}

// A file the open unit of the journal has written is read as the unit left it, not as it
// stands on disk.
TEST(FileBytes, AFileTheJournalHoldsIsReadAsTheUnitLeftIt) {
  TempFolder folder;
  folder.Write("STOCK.DAT", "ON DISK");
  {
    JournalAction action;
    BeginJournalUnit("stock");
    ASSERT_TRUE(WriteFileAtomic("STOCK.DAT", "IN THE UNIT, LONGER"));
    ASSERT_TRUE(CommitJournalUnit());
    FileBytes room;
    ASSERT_TRUE(ReadWholeFile("STOCK.DAT", room));
    EXPECT_EQ(room.view(), "IN THE UNIT, LONGER");
    ASSERT_TRUE(ReadWholeFile("STOCK.DAT", room, 5));
    EXPECT_EQ(room.view(), "IN TH");
    EXPECT_EQ(folder.Read("STOCK.DAT"), "ON DISK");
  }
}
}  // namespace
