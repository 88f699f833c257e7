#include "support/harness.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "console/journal.h"

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  previous_ = std::filesystem::current_path();
  // In memory where the system has it: each unit of the journal flushes its files, which on a
  // disk is a wait.
  std::error_code shm;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", shm)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  path_ = base / ("quillon-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  std::filesystem::current_path(path_);
  // A fresh folder is a fresh run: no unit of the journal open, none refused, from a test
  // before (tests may share a process).
  (void)RecoverJournal();
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Step out of the folder before removing it; the error codes keep the destructor from throwing.
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::create_directories((path_ / name).parent_path());
  std::ofstream out(path_ / name, std::ios::binary);
  out << bytes;
}

bool TempFolder::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

Harness::Harness() {
  SetTerminal(con, &term);
  con.clock.virtualTime = true;
  con.clock.virtualSeconds = 10 * 3600;  // 10:00:00 on the pinned date
  SetMousePresent(con, true);
}

bool Harness::Run(const std::function<void()>& screen) {
  try {
    screen();
    return true;
  } catch (const ScriptEnded&) {
    return false;
  }
}

std::string Harness::Text(int row, int col, int n) const {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(CharAt(con, row, col + i));
  return s;
}

void FillPattern(Console& c) {
  TextMemory pattern{};
  for (int i = 0; i < kTextMemoryBytes / 2; ++i) {
    pattern[2 * i] = static_cast<uint8_t>(33 + i % 90);
    pattern[2 * i + 1] = static_cast<uint8_t>(i * 7 + 1);
  }
  PutBackTextMemory(c, pattern);
}
