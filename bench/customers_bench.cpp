// Speed of the customer base's whole-index operations at the full capacity of 32 767 records:
// the rebuild after an interrupted run (every record read from record.dta), the load of the
// saved index at an ordinary start, and the free-record scan of a base with no vacant record.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/files.h"
#include "customers/store/custdb.h"

namespace {
// A record.dta of 32 767 customers and its saved index, made once in a temporary folder that
// becomes the current directory for the benchmarks.
struct FullBase {
  std::filesystem::path folder;
  CustomerDb db;

  FullBase() {
    folder = std::filesystem::temp_directory_path() /
             ("quillon-bench-customers-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::string file;
    file.reserve(static_cast<size_t>(kMaxRecords) * kRecordBytes);
    for (int n = 1; n <= kMaxRecords; ++n) {
      CustomerRecord rec;
      Field(rec, 2) = std::to_string(32000 + n);
      Field(rec, 3) = std::string(1, static_cast<char>('A' + n % 26)) + "SMITH " + std::to_string(n);
      Field(rec, 4) = std::string(1, static_cast<char>('A' + n * 7 % 26)) + "CORP";
      file += PackRecord(rec);
    }
    if (!WriteFileAtomic(kRecordFile, file)) std::abort();
    db.top = kMaxRecords;
    RebuildIndexFromRecords(db);
    if (!SaveIndexFile(db)) std::abort();
  }
  ~FullBase() {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(folder, ec);
  }
};

FullBase& Base() {
  static FullBase base;
  return base;
}
}  // namespace

static void BM_RebuildIndexFullBase(benchmark::State& state) {
  FullBase& b = Base();
  for (auto _ : state) {
    b.db.top = kMaxRecords;
    RebuildIndexFromRecords(b.db);
    benchmark::DoNotOptimize(b.db.index.data());
  }
  state.SetItemsProcessed(state.iterations() * kMaxRecords);
}
BENCHMARK(BM_RebuildIndexFullBase)->Unit(benchmark::kMillisecond);

static void BM_LoadIndexFullBase(benchmark::State& state) {
  FullBase& b = Base();
  for (auto _ : state) {
    b.db.top = kMaxRecords;
    LoadIndexFile(b.db);
    benchmark::DoNotOptimize(b.db.index.data());
  }
  state.SetItemsProcessed(state.iterations() * kMaxRecords);
}
BENCHMARK(BM_LoadIndexFullBase)->Unit(benchmark::kMillisecond);

// A base without a vacant record, one below the capacity: the scan runs through every entry
// and the new customer goes to top + 1.
static void BM_FindFreeRecordNoVacancy(benchmark::State& state) {
  FullBase& b = Base();
  b.db.top = kMaxRecords;
  RebuildIndexFromRecords(b.db);
  b.db.top = kMaxRecords - 1;
  for (auto _ : state) benchmark::DoNotOptimize(FindFreeRecord(b.db));
  b.db.top = kMaxRecords;
  state.SetItemsProcessed(state.iterations() * (kMaxRecords - 1));
}
BENCHMARK(BM_FindFreeRecordNoVacancy)->Unit(benchmark::kMicrosecond);
