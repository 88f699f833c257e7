// The batch statement run over a full customer base of 32 767 records, side by side with one
// plain sequential read of the same record.dta. Over a base whose invoices are all settled the
// run prints nothing but its total, so it measures the walk itself (sort, one read of the
// file, the grouping). Over a base where every customer has open invoices the run adds the
// printing of some 16 000 statements, shown beside the plain read plus the writing of the same
// printed bytes. Each run is meant to cost at most 1.5 times its yardstick. The key script the
// run is driven by (one event for each look for a pause key) is built and thrown away outside
// the timed part: it is the test harness's work, not the program's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/keys.h"
#include "console/scripted_terminal.h"
#include "console/settings.h"
#include "customers/store/custdb.h"
#include "receivables/screens/statements.h"
#include "receivables/store/statements.h"

namespace {
constexpr int kRecords = 32767;

struct StatementBase {
  std::filesystem::path folder;
  NameIndex index = NameIndex(kRecords + 1);
  std::string printed;  // the output of one run, for the yardstick

  explicit StatementBase(bool open) {
    folder = std::filesystem::temp_directory_path() /
             ("quillon-bench-statements-" + std::string(open ? "open-" : "settled-") +
              std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string file;
    file.reserve(static_cast<size_t>(kRecords) * kRecordBytes);
    for (int n = 1; n <= kRecords; ++n) {
      CustomerRecord rec = BlankRecord();
      Field(rec, 2) = std::to_string(1000 + n / 2);  // pairs of records share an account
      Field(rec, 3) = std::string(1, static_cast<char>('A' + n % 26)) + "MITH, " + std::to_string(n);
      Field(rec, 4) = std::string(1, static_cast<char>('A' + n * 7 % 26)) + "CORP";
      Field(rec, 5) = std::to_string(n) + " MAIN STREET";
      Field(rec, 6) = "SPRINGFIELD IL 62701";
      Field(rec, 20) = ".06";
      for (int s = 0; s < 2; ++s) {
        Field(rec, 21 + 4 * s) = std::to_string(100001 + 2 * n + s);
        Field(rec, 22 + 4 * s) = "0" + std::to_string(1 + (n + s) % 9) + "-15-95";
        Field(rec, 23 + 4 * s) = "106.00";
        Field(rec, 24 + 4 * s) = !open ? "0.00" : s == 0 ? "56.00" : "106.00";
      }
      file += PackRecord(rec);
      index[static_cast<size_t>(n)] = EntryForRecord(static_cast<int16_t>(n), rec);
    }
    if (!WriteFileAtomic((folder / kRecordFile).string(), file)) std::abort();
  }
  ~StatementBase() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

StatementBase& Base(bool open) {
  static StatementBase openBase(true), settledBase(false);
  return open ? openBase : settledBase;
}

struct InBase {
  std::filesystem::path previous = std::filesystem::current_path();
  explicit InBase(StatementBase& b) {
    std::filesystem::current_path(b.folder);
    setenv("QUILLON_PRINTER", "statements.prn", 1);
  }
  ~InBase() { std::filesystem::current_path(previous); }
};

// One batch run as the user makes it: the date, a key to print, no key during the walk, Esc.
// The walk looks for a key after every index entry, so the script holds one event for each
// look; building that script (32 767 events) is the harness's work, not the program's, and is
// done before the run is timed.
struct BatchScript {
  Console con;
  ScriptedTerminal term;
  Settings settings;
  BatchScript() {
    SetTerminal(con, &term);
    con.clock.virtualTime = true;
    con.clock.year = 1995, con.clock.month = 3, con.clock.day = 15;
    term.Type("05-01-95").Key(Key::Enter).Key(Key::Enter);
    for (int i = 0; i < kRecords; ++i) term.Move(1, 1);
    term.Key(Key::Esc);
    settings.companyHeader = {"QUILLON TEST SHOP", "12 MAIN ST", "SPRINGFIELD IL 62701",
                              "555-1234"};
  }
  void Run(NameIndex& index) { PrintBatchStatements(con, settings, index, kRecords); }
};

void RunBatch(NameIndex& index) {
  auto script = std::make_unique<BatchScript>();
  script->Run(index);
}
}  // namespace

// One plain sequential read of record.dta, then (with printed bytes) their writing to the
// printer file.
void PlainReadAndPrint(benchmark::State& state, StatementBase& b) {
  InBase in(b);
  if (b.printed.empty()) {
    NameIndex index = b.index;
    (void)RemoveFile("statements.prn");  // none there yet is as good
    RunBatch(index);
    if (!ReadWholeFile("statements.prn", b.printed)) b.printed.clear();
  }
  std::vector<char> buf(1 << 20);
  for (auto _ : state) {
    int fd = ::open(kRecordFile, O_RDONLY);
    ssize_t got;
    while ((got = ::read(fd, buf.data(), buf.size())) > 0) benchmark::DoNotOptimize(buf.data());
    ::close(fd);
    (void)RemoveFile("statements.prn");  // none there yet is as good
    if (!AppendToFile("statements.prn", b.printed)) state.SkipWithError("print file");
  }
  state.counters["printed_bytes"] = static_cast<double>(b.printed.size());
}

void BatchRun(benchmark::State& state, StatementBase& b) {
  InBase in(b);
  for (auto _ : state) {
    state.PauseTiming();
    NameIndex index = b.index;  // each run sorts an index in record order, as after a start
    (void)RemoveFile("statements.prn");  // none there yet is as good
    auto script = std::make_unique<BatchScript>();
    state.ResumeTiming();
    script->Run(index);
    state.PauseTiming();
    script.reset();
    state.ResumeTiming();
  }
}

static void BM_SettledBase_PlainRead(benchmark::State& state) {
  PlainReadAndPrint(state, Base(false));
}
BENCHMARK(BM_SettledBase_PlainRead)->Unit(benchmark::kMillisecond);

static void BM_SettledBase_BatchStatements(benchmark::State& state) {
  BatchRun(state, Base(false));
}
BENCHMARK(BM_SettledBase_BatchStatements)->Unit(benchmark::kMillisecond);

static void BM_OpenBase_PlainReadAndPrintedBytes(benchmark::State& state) {
  PlainReadAndPrint(state, Base(true));
}
BENCHMARK(BM_OpenBase_PlainReadAndPrintedBytes)->Unit(benchmark::kMillisecond);

static void BM_OpenBase_BatchStatements(benchmark::State& state) { BatchRun(state, Base(true)); }
BENCHMARK(BM_OpenBase_BatchStatements)->Unit(benchmark::kMillisecond);

// The parts of the settled run: the one read of record.dta that collects the open slots, and
// the sort of the index on the two-letter keys (the system's one sort, whose order of equal
// keys the statements keep).
static void BM_SettledBase_CollectOpenSlots(benchmark::State& state) {
  InBase in(Base(false));
  for (auto _ : state) {
    StatementSources src = CollectStatementSources(kRecords, StatementForm::kBatch);
    if (!src.ok) state.SkipWithError("walk failed");
    benchmark::DoNotOptimize(src.customers.size());
  }
}
BENCHMARK(BM_SettledBase_CollectOpenSlots)->Unit(benchmark::kMillisecond);

static void BM_SortIndexByKey(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    NameIndex index = Base(false).index;
    state.ResumeTiming();
    SortIndexByKey(index, kRecords);
    benchmark::DoNotOptimize(index.data());
  }
}
BENCHMARK(BM_SortIndexByKey)->Unit(benchmark::kMillisecond);
