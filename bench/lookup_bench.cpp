// The name look-up over a full base of 32 767 customers that all share their key letters, so
// that every record is a candidate: a look-up that matches nothing, beside one plain
// sequential read of the same record.dta. The goal: BM_LookUpNoMatch within 1.5 times
// BM_LookUpBase_PlainSequentialRead. BM_LookUpNoMatch_ReadEachCandidate is the cost of
// reading each candidate on its own (open, read, close, unpack), for comparison.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/files.h"
#include "customers/store/custdb.h"
#include "customers/store/namelookup.h"
#include "plain_read.h"

namespace {
constexpr int kRecords = 32767;

struct LookUpBase {
  std::filesystem::path folder;
  CustomerDb db;
  LookUpBase() {
    folder = std::filesystem::temp_directory_path() /
             ("quillon-bench-lookup-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string file;
    file.reserve(static_cast<size_t>(kRecords) * kRecordBytes);
    for (int n = 1; n <= kRecords; ++n) {
      CustomerRecord rec;
      Field(rec, 2) = std::to_string(32000 + n);
      Field(rec, 3) = "SMITH, " + std::to_string(n);
      Field(rec, 4) = "SUPPLY CO " + std::to_string(n % 100);
      Field(rec, 5) = std::to_string(n) + " MAIN STREET";
      file += PackRecord(rec);
    }
    if (!WriteFileAtomic((folder / "record.dta").string(), file)) std::abort();
    In in(folder);
    db.top = kRecords;
    RebuildIndexFromRecords(db);
  }
  ~LookUpBase() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  struct In {
    std::filesystem::path previous = std::filesystem::current_path();
    explicit In(const std::filesystem::path& to) { std::filesystem::current_path(to); }
    ~In() { std::filesystem::current_path(previous); }
  };
};

LookUpBase& Base() {
  static LookUpBase base;
  return base;
}
}  // namespace

static void BM_LookUpBase_PlainSequentialRead(benchmark::State& state) {
  LookUpBase::In in(Base().folder);
  std::vector<char> buf(1 << 20);
  for (auto _ : state)
    if (!PlainRead(buf, static_cast<size_t>(kRecords) * kRecordBytes))
      state.SkipWithError("short read");
}
BENCHMARK(BM_LookUpBase_PlainSequentialRead)->Unit(benchmark::kMillisecond);

// "SZ" holds the key letter of every record and begins no NAME or COMPANY NAME.
static void BM_LookUpNoMatch(benchmark::State& state) {
  LookUpBase::In in(Base().folder);
  CustomerDb& db = Base().db;
  for (auto _ : state) {
    NameLookup found = FindByNameOrAccount(db, db.top + 1, "SZ", 0);
    if (!found.ok || found.position != 0) state.SkipWithError("the look-up went wrong");
  }
}
BENCHMARK(BM_LookUpNoMatch)->Unit(benchmark::kMillisecond);

static void BM_LookUpNoMatch_ReadEachCandidate(benchmark::State& state) {
  LookUpBase::In in(Base().folder);
  CustomerDb& db = Base().db;
  for (auto _ : state) {
    int matches = 0;
    CustomerRecord rec;
    for (int pos = db.top; pos >= 1; --pos) {
      ReadRecordInto(db.index[static_cast<size_t>(pos)].record, rec);
      if (Field(rec, 3).rfind("SZ", 0) == 0 || Field(rec, 4).rfind("SZ", 0) == 0) ++matches;
    }
    benchmark::DoNotOptimize(matches);
  }
}
BENCHMARK(BM_LookUpNoMatch_ReadEachCandidate)->Unit(benchmark::kMillisecond);
