// Printed reports against their golden text files (kept in golden/ beside the tests): the
// exact bytes the printer was sent, compared line by line so that a difference names its line.
// UPDATE_GOLDEN=1 writes the printed bytes as the new golden file instead.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

inline std::string GoldenPath(const std::string& name) {
  return std::string(QUILLON_SOURCE_DIR) + "/tests/receivables/screens/golden/" + name;
}

inline std::vector<std::string> SplitPrintedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string cur;
  for (char ch : bytes) {
    cur += ch;
    if (ch == '\n') {
      lines.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

inline std::string Visible(const std::string& line) {
  std::string out;
  for (unsigned char ch : line) {
    if (ch == '\r') out += "<CR>";
    else if (ch == '\n') out += "<LF>";
    else if (ch == '\f') out += "<FF>";
    else if (ch < 32 || ch >= 127) out += "<" + std::to_string(ch) + ">";
    else out += static_cast<char>(ch);
  }
  return out;
}

// The same against the golden file at path (named `name` in the failures).
inline void ExpectGoldenAt(const std::string& printed, const std::string& path,
                           const std::string& name) {
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << printed;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << name;
  std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> want = SplitPrintedLines(golden), got = SplitPrintedLines(printed);
  for (size_t i = 0; i < want.size() || i < got.size(); ++i) {
    EXPECT_EQ(i < got.size() ? Visible(got[i]) : "(nothing)",
              i < want.size() ? Visible(want[i]) : "(nothing)")
        << name << " line " << i + 1;
  }
}

inline void ExpectGolden(const std::string& printed, const std::string& name) {
  ExpectGoldenAt(printed, GoldenPath(name), name);
}
