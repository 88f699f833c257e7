// Speed of the stock file at its full size of 32 767 items: the index built and sorted at
// start-up, a look-up by item number (binary search and one record read), and the sort the
// maintenance screens run after an item number changes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "console/files.h"
#include "stock/store/stockindex.h"

namespace {
// A STOCK.DAT of 32 767 items in no particular order, made once in a temporary folder.
struct FullStock {
  std::filesystem::path folder;
  std::string path;
  StockState s;

  FullStock() {
    folder = std::filesystem::temp_directory_path() /
             ("quillon-bench-stock-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string file;
    file.reserve(static_cast<size_t>(kStockCapacity) * kStockRecordBytes);
    for (int n = 1; n <= kStockCapacity; ++n) {
      StockItem item;
      item.itemNumber = std::string(1, static_cast<char>('A' + n * 7 % 26)) +
                        std::to_string((n * 7919) % 100000);
      item.description = "PART " + std::to_string(n);
      item.onHand = static_cast<int16_t>(n % 500);
      file += PackStockItem(item);
    }
    path = folder.string();
    if (!WriteFileAtomic(StockFilePath(path), file)) std::abort();
    BuildStockIndex(s, path);
  }
  ~FullStock() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

FullStock& Stock() {
  static FullStock stock;
  return stock;
}

void BM_BuildStockIndex(benchmark::State& state) {
  FullStock& f = Stock();
  StockState s;
  for (auto _ : state) benchmark::DoNotOptimize(BuildStockIndex(s, f.path).count);
}
BENCHMARK(BM_BuildStockIndex)->Unit(benchmark::kMillisecond);

void BM_FindStockItem(benchmark::State& state) {
  FullStock& f = Stock();
  int i = 1;
  for (auto _ : state) {
    const std::string number = EntryItemNumber(f.s.index[static_cast<size_t>(i)]);
    benchmark::DoNotOptimize(FindStockItem(f.s, f.path, number).found);
    i = i % f.s.count + 1;
  }
}
BENCHMARK(BM_FindStockItem)->Unit(benchmark::kMicrosecond);

void BM_ResortAfterOneChange(benchmark::State& state) {
  FullStock& f = Stock();
  StockState s = f.s;
  for (auto _ : state) {
    state.PauseTiming();
    SetEntryItemNumber(s.index[1], "ZZZZZZZZZZZZZ");  // the first item renamed to sort last
    state.ResumeTiming();
    SortStockIndex(s);
  }
}
BENCHMARK(BM_ResortAfterOneChange)->Unit(benchmark::kMillisecond);
}  // namespace
