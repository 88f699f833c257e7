// The whole-file walks of the customer base at the full capacity of 32 767 records, side by
// side with one plain sequential read of the same record.dta: the record walk itself, and the
// search, the sort of all records and the mailing-label run built on it. Each is meant to cost
// at most 1.5 times the plain read (compare the times of BM_PlainSequentialRead).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/files.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "customers/screens/labelscreen.h"
#include "customers/screens/searchscreen.h"
#include "customers/store/labels.h"
#include "customers/store/recordscan.h"
#include "plain_read.h"
#include "customers/store/search.h"
#include "customers/store/sorts.h"
#include "print/printjob.h"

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

constexpr size_t kFileBytes = static_cast<size_t>(kRecords) * kRecordBytes;

// The yardstick: record.dta read front to back in 1 MiB blocks.
static void BM_PlainSequentialRead(benchmark::State& state) {
  InBase in;
  std::vector<char> buf(kPlainBlock);
  for (auto _ : state)
    if (!PlainRead(buf, kFileBytes)) state.SkipWithError("short read");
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

namespace {
// The marks and the console of a search, as the Search column's screen keeps them.
struct SearchDesk {
  Console con;
  MatchFlags flags = MatchFlags(kRecords + 1, 0);
  SearchDesk() { con.clock.virtualTime = false; }
};
}  // namespace

// A search over every record with the screen's own step after each one (the progress line
// every 10th record, the watch for Esc), the marks written.
static void RunSearch(benchmark::State& state, const SearchCriteria& criteria) {
  InBase in;
  SearchDesk d;
  for (auto _ : state) {
    KeyWatch watch;
    SearchRun run = PlainSearch(d.flags, kRecords, criteria,
                                SearchProgressStep(d.con, false, criteria.dateMode, watch));
    if (!run.ok || run.examined != kRecords) state.SkipWithError("search failed");
    benchmark::DoNotOptimize(run.matches);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRecords) * kRecordBytes);
}

// A NAME search.
static void BM_SearchName(benchmark::State& state) {
  RunSearch(state, SearchCriteria{3, DateMode::kText, "MITH, 1"});
}
BENCHMARK(BM_SearchName)->Unit(benchmark::kMillisecond);

// The widest search: all fields joined, fields 1-20 upper-cased for every record.
static void BM_SearchAllFields(benchmark::State& state) {
  RunSearch(state, SearchCriteria{0, DateMode::kText, "SPRINGFIELD, IL 62709"});
}
BENCHMARK(BM_SearchAllFields)->Unit(benchmark::kMillisecond);

// Sort All Records on NAME: the keys taken in one walk, then the sort of the 32 767 entries.
static void BM_SortAllRecords(benchmark::State& state) {
  InBase in;
  SortTable table(kRecords + 1);
  MatchFlags flags(kRecords + 1, 0);
  for (auto _ : state) {
    SortTake take = TakeSortEntries(table, flags, kRecords, 3, false);
    if (!take.ok || take.count != kRecords) state.SkipWithError("take failed");
    SortByKey(table, take.count);
    benchmark::DoNotOptimize(table.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRecords) * kRecordBytes);
}
BENCHMARK(BM_SortAllRecords)->Unit(benchmark::kMillisecond);

namespace {
// The customer base of the label run, every record marked, with its index in record order.
struct LabelDesk {
  CustomerDb db;
  NameIndex inRecordOrder = NameIndex(kRecords + 1);
  LabelDesk() {
    db.top = kRecords;
    for (int r = 1; r <= kRecords; ++r) db.matchFlags[static_cast<size_t>(r)] = -1;
    ScanResult built = WalkRecords(1, kRecords, [&](const ScannedRecord& rec) {
      inRecordOrder[static_cast<size_t>(rec.number)] =
          EntryForRecordBytes(static_cast<int16_t>(rec.number), std::string(rec.bytes));
      return true;
    });
    if (!built.ok) std::abort();
  }
};
}  // namespace

// A label run over every record, all marked: the index sorted on its keys (from record order,
// as a start-up leaves it), the labels collected in one walk and printed through the print
// layer (to /dev/null, so that the printer's own speed is not measured).
static void BM_LabelRun(benchmark::State& state) {
  InBase in;
  ::setenv("QUILLON_PRINTER", "/dev/null", 1);
  LabelDesk d;
  int printed = 0;
  // Each part's share of the run, timed within it (the parts' own benchmarks below run each
  // with the caches as the part before leaves them only here).
  using Timer = std::chrono::steady_clock;
  Timer::duration sorting{}, collecting{}, printing{};
  for (auto _ : state) {
    Timer::time_point start = Timer::now();
    d.db.index = d.inRecordOrder;
    SortIndexForLabels(d.db.index, d.db.top);
    Timer::time_point sorted = Timer::now();
    LabelSet labels = CollectLabels(d.db.matchFlags, d.db.top, false);
    Timer::time_point collected = Timer::now();
    PrintJob job;
    if (!OpenPrintJob(job, "mailing-labels", 66, 0)) state.SkipWithError("no printer");
    printed = PrintLabelSet(
        job, d.db, labels, [] { return 0; }, [] {});
    if (!ClosePrintJob(job).ok) state.SkipWithError("print failed");
    Timer::time_point done = Timer::now();
    sorting += sorted - start;
    collecting += collected - sorted;
    printing += done - collected;
  }
  ::unsetenv("QUILLON_PRINTER");
  if (printed != kRecords) state.SkipWithError("labels missing");
  auto share = [&](Timer::duration part) {
    return benchmark::Counter(std::chrono::duration<double, std::milli>(part).count() /
                              static_cast<double>(state.iterations()));
  };
  state.counters["sort_ms"] = share(sorting);
  state.counters["collect_ms"] = share(collecting);
  state.counters["print_ms"] = share(printing);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRecords) * kRecordBytes);
}
BENCHMARK(BM_LabelRun)->Unit(benchmark::kMillisecond);


// The parts of the label run: the sort of the index, the collecting walk, the printing.
static void BM_LabelRunSortIndex(benchmark::State& state) {
  InBase in;
  LabelDesk d;
  for (auto _ : state) {
    state.PauseTiming();
    d.db.index = d.inRecordOrder;
    state.ResumeTiming();
    SortIndexForLabels(d.db.index, d.db.top);
  }
}
BENCHMARK(BM_LabelRunSortIndex)->Unit(benchmark::kMillisecond);

static void BM_LabelRunCollect(benchmark::State& state) {
  InBase in;
  LabelDesk d;
  for (auto _ : state) {
    LabelSet labels = CollectLabels(d.db.matchFlags, d.db.top, false);
    if (!labels.ok) state.SkipWithError("collect failed");
    benchmark::DoNotOptimize(labels.text.get());
  }
}
BENCHMARK(BM_LabelRunCollect)->Unit(benchmark::kMillisecond);

static void BM_LabelRunPrint(benchmark::State& state) {
  InBase in;
  ::setenv("QUILLON_PRINTER", "/dev/null", 1);
  LabelDesk d;
  d.db.index = d.inRecordOrder;
  SortIndexForLabels(d.db.index, d.db.top);
  LabelSet labels = CollectLabels(d.db.matchFlags, d.db.top, false);
  for (auto _ : state) {
    PrintJob job;
    if (!OpenPrintJob(job, "mailing-labels", 66, 0)) state.SkipWithError("no printer");
    int printed = PrintLabelSet(
        job, d.db, labels, [] { return 0; }, [] {});
    if (!ClosePrintJob(job).ok || printed != kRecords) state.SkipWithError("print failed");
  }
  ::unsetenv("QUILLON_PRINTER");
}
BENCHMARK(BM_LabelRunPrint)->Unit(benchmark::kMillisecond);

// Each whole-file walk side by side with the plain read, one after the other in every
// iteration, so that both meet the same machine (on a shared one, times taken minutes apart
// can differ by half): the counters give each one's mean time and their ratio, which is meant
// to stay at most 1.5. Arguments: 0 NAME search, 1 ALL FIELDS search, 2 sort of all records,
// 3 label run.
static void BM_SideBySideWithThePlainRead(benchmark::State& state) {
  InBase in;
  ::setenv("QUILLON_PRINTER", "/dev/null", 1);
  std::vector<char> buf(kPlainBlock);
  SearchDesk search;
  SortTable table(kRecords + 1);
  MatchFlags unmarked(kRecords + 1, 0);
  LabelDesk labels;
  const int kind = static_cast<int>(state.range(0));
  const char* names[] = {"NAME search", "ALL FIELDS search", "sort of all records", "label run"};
  state.SetLabel(names[kind]);
  auto walk = [&]() -> bool {
    switch (kind) {
      case 0:
      case 1: {
        KeyWatch watch;
        SearchCriteria criteria = kind == 0 ? SearchCriteria{3, DateMode::kText, "MITH, 1"}
                                            : SearchCriteria{0, DateMode::kText,
                                                             "SPRINGFIELD, IL 62709"};
        SearchRun run =
            PlainSearch(search.flags, kRecords, criteria,
                        SearchProgressStep(search.con, false, criteria.dateMode, watch));
        return run.ok && run.examined == kRecords;
      }
      case 2: {
        SortTake take = TakeSortEntries(table, unmarked, kRecords, 3, false);
        SortByKey(table, take.count);
        return take.ok && take.count == kRecords;
      }
      default: {
        labels.db.index = labels.inRecordOrder;
        SortIndexForLabels(labels.db.index, labels.db.top);
        LabelSet set = CollectLabels(labels.db.matchFlags, labels.db.top, false);
        PrintJob job;
        if (!OpenPrintJob(job, "mailing-labels", 66, 0)) return false;
        int printed = PrintLabelSet(
            job, labels.db, set, [] { return 0; }, [] {});
        return ClosePrintJob(job).ok && printed == kRecords;
      }
    }
  };
  using Timer = std::chrono::steady_clock;
  Timer::duration plain{}, run{};
  for (auto _ : state) {
    Timer::time_point start = Timer::now();
    if (!PlainRead(buf, kFileBytes)) state.SkipWithError("short read");
    Timer::time_point read = Timer::now();
    if (!walk()) state.SkipWithError("walk failed");
    Timer::time_point done = Timer::now();
    plain += read - start;
    run += done - read;
  }
  ::unsetenv("QUILLON_PRINTER");
  auto mean = [&](Timer::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() /
           static_cast<double>(state.iterations());
  };
  state.counters["plain_ms"] = mean(plain);
  state.counters["walk_ms"] = mean(run);
  state.counters["ratio"] = mean(plain) > 0 ? mean(run) / mean(plain) : 0;
}
BENCHMARK(BM_SideBySideWithThePlainRead)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
