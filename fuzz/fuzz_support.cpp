/*
 * Gives each fuzz input a clean start although one process runs many: the folder, and the data
 * bases behind FreshDb, outlive a run and are reset on request. FreshDataFolder must come before
 * PutFile, whose relative names land in whatever directory is current.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
std::filesystem::path g_folder;

void RemoveFolder() {
  std::error_code ec;
  if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ec);
}
}  // namespace

void FreshDataFolder() {
  namespace fs = std::filesystem;
  if (g_folder.empty()) {
    // In memory where the system has it: every save syncs its file, which costs a disk wait.
    std::error_code shm;
    fs::path base = fs::is_directory("/dev/shm", shm) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "quillon-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) std::abort();
    g_folder = pattern;
    std::atexit(RemoveFolder);
  }
  std::error_code ec;
  fs::current_path(g_folder);
  for (const auto& entry : fs::directory_iterator(g_folder, ec))
    fs::remove_all(entry.path(), ec);
}

void PutFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string AsBytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

void UseScript(Console& con, ScriptedTerminal& term, const std::string& keys) {
  term.script.clear();
  term.Type(keys);
  term.mouse = false;
  SetTerminal(con, &term);
  con.clock.virtualTime = true;
  // Restarts at 36000 seconds on each call, so no time carries over between inputs.
  con.clock.virtualSeconds = 10 * 3600;
  SetSoundOn(con, false);
}

CustomerDb& FreshDb(int capacity, int which) {
  static CustomerDb dbs[2];
  // Only the lowest bit counts: which 0 and 2 share a data base, and asking again resets it under
  // earlier references.
  CustomerDb& db = dbs[which & 1];
  db.current = 0;
  db.top = 0;
  db.lastInvoice = 0;
  db.record = CustomerRecord{};
  SizeCustomerTables(db, capacity);
  return db;
}

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  // abort skips the atexit handlers, so the folder stays behind after a finding.
  std::abort();
}
