/*
 * Checks ReadAtInto on files in a temporary folder: reads at several offsets and lengths are
 * compared with the same slice of the data in memory, and failing reads must give a reason and a
 * count of zero.
 */
#include "console/files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/harness.h"

namespace {
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (char& c : s) {
    // The seed is fixed, so each run gets the same bytes; the low bits of such a generator repeat
    // after short periods, so the top byte is used.
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

// Every piece comes whole into the caller's room, shorter at the end of the file, and the
// bytes past it are not touched.
TEST(ReadAtInto, ReadsEachPieceIntoTheRoomGiven) {
  TempFolder folder;
  const std::string file = Pattern(3 * 65536 + 5);
  folder.Write("data.dat", file);
  struct Case {
    int64_t offset;
    size_t n;
  } pieces[] = {{0, 0},         {0, 1},         {0, 65536},  {65535, 2}, {0, file.size()},
                {100, 1 << 18}, {4095, 70000},  {static_cast<int64_t>(file.size()) - 1, 5},
                {static_cast<int64_t>(file.size()) + 9, 5}};
  // Sixteen bytes more than the largest request, so the check past the end has room even after a
  // full read.
  std::string room((1 << 18) + 16, '#');
  for (const Case& c : pieces) {
    std::fill(room.begin(), room.end(), '#');
    size_t got = 99;
    ASSERT_TRUE(ReadAtInto("data.dat", c.offset, c.n, room.data(), got)) << c.offset << "+" << c.n;
    // An offset past the end is held to the file size, as substr throws beyond it; the expected
    // piece is then empty.
    const std::string want = file.substr(std::min(static_cast<size_t>(c.offset), file.size()), c.n);
    EXPECT_EQ(got, want.size()) << c.offset << "+" << c.n;
    EXPECT_TRUE(room.compare(0, got, want) == 0) << c.offset << "+" << c.n;
    EXPECT_EQ(room.substr(got, 16), std::string(16, '#')) << c.offset << "+" << c.n;
  }
}

TEST(ReadAtInto, FailuresGiveTheReasonAndNothingRead) {
  TempFolder folder;
  folder.Write("data.dat", "abc");
  folder.Write("folder/x", "");
  struct Case {
    const char* path;
    int64_t offset;
    const char* reason;
  } cases[] = {{"missing.dat", 0, "No such file or directory"},
               {"data.dat", -1, "Invalid argument"},
               {"folder", 0, "Is a directory"}};
  for (const Case& c : cases) {
    char room[8] = {};
    // Starts nonzero, so the zero has to come from the call.
    size_t got = 5;
    std::string reason;
    EXPECT_FALSE(ReadAtInto(c.path, c.offset, 3, room, got, &reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    EXPECT_EQ(got, 0u) << c.path;
  }
}
}  // namespace
