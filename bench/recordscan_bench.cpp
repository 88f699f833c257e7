// The whole-file walks of the customer base at the full capacity of 32 767 records, side by
// side with one plain sequential read of the same record.dta: the record walk itself, and the
// search, the sort of all records and the mailing-label run built on it. Each is meant to cost
// at most 1.5 times the plain read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/files.h"
#include "customers/store/record.h"
#include "customers/store/recordscan.h"

namespace {
// A record.dta of 32 767 customers, made once in a temporary folder of its own.
struct ScanBase {
  std::filesystem::path folder;
  ScanBase() {
    folder = std::filesystem::temp_directory_path() /
             ("quillon-bench-recordscan-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string file;
    file.reserve(static_cast<size_t>(kMaxScanRecords) * kRecordBytes);
    for (int n = 1; n <= kMaxScanRecords; ++n) {
      CustomerRecord rec;
      Field(rec, 1) = (n % 12 < 9 ? "0" : "") + std::to_string(n % 12 + 1) + "-15-9" +
                      std::to_string(n % 10);
      Field(rec, 2) = std::to_string(32000 + n);
      Field(rec, 3) = std::string(1, static_cast<char>('A' + n % 26)) + "mith, " + std::to_string(n);
      Field(rec, 4) = std::string(1, static_cast<char>('A' + n * 7 % 26)) + "corp";
      Field(rec, 5) = std::to_string(n) + " main street";
      Field(rec, 6) = "springfield, il 6270" + std::to_string(n % 10);
      Field(rec, 18) = "regular customer";
      Field(rec, 20) = "0.06";
      Field(rec, 21) = std::to_string(100000 + n);
      Field(rec, 23) = "106.00";
      Field(rec, 24) = "6.00";
      Field(rec, 37) = "6.00";
      file += PackRecord(rec);
    }
    if (!WriteFileAtomic((folder / "record.dta").string(), file)) std::abort();
  }
  ~ScanBase() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  static constexpr int kMaxScanRecords = 32767;
};

ScanBase& Base() {
  static ScanBase base;
  return base;
}

// Makes the base's folder the current directory for one benchmark and goes back afterwards,
// so that the other benchmarks of the binary keep their own folders.
struct InBase {
  std::filesystem::path previous = std::filesystem::current_path();
  InBase() { std::filesystem::current_path(Base().folder); }
  ~InBase() { std::filesystem::current_path(previous); }
};

constexpr int kRecords = ScanBase::kMaxScanRecords;
constexpr size_t kPlainBlock = 1 << 20;
}  // namespace

// The yardstick: open record.dta, read it front to back in 1 MiB blocks, close it.
static void BM_PlainSequentialRead(benchmark::State& state) {
  InBase in;
  std::vector<char> buf(kPlainBlock);
  for (auto _ : state) {
    int fd = ::open(kRecordFile, O_RDONLY);
    size_t total = 0;
    ssize_t got;
    while ((got = ::read(fd, buf.data(), buf.size())) > 0) {
      total += static_cast<size_t>(got);
      benchmark::DoNotOptimize(buf.data());
    }
    ::close(fd);
    if (total != static_cast<size_t>(kRecords) * kRecordBytes) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRecords) * kRecordBytes);
}
BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond);

// The record walk over every record, looking at one byte of each.
static void BM_RecordWalk(benchmark::State& state) {
  InBase in;
  for (auto _ : state) {
    unsigned sum = 0;
    ScanResult r = WalkRecords(1, kRecords, [&](const ScannedRecord& rec) {
      sum += static_cast<unsigned char>(rec.bytes[19]);
      return true;
    });
    if (!r.ok || r.visited != kRecords) state.SkipWithError("walk failed");
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRecords) * kRecordBytes);
}
BENCHMARK(BM_RecordWalk)->Unit(benchmark::kMillisecond);
