// Speed of the operations the pop-ups and the index sorts lean on.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "console/screen.h"
#include "console/sort.h"

// A pop-up saves the whole screen when it opens and restores it when it closes.
static void BM_SaveRestoreFullScreen(benchmark::State& state) {
  Console con;
  TextMemory pattern;
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * 7);
  PutBackTextMemory(con, pattern);
  CellBuffer saved;
  for (auto _ : state) {
    SaveArea(con, {1, 1, 25, 80}, saved);
    RestoreArea(con, {1, 1, 25, 80}, saved);
    benchmark::DoNotOptimize(saved.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_SaveRestoreFullScreen);

// A full sort table (32 767 entries of 8 bytes, 6-byte text key at offset 2) in random order,
// as the sorted reports sort it. Each pass starts from a copy of the same shuffled table.
static void BM_SortEntriesFullSortTable(benchmark::State& state) {
  const int n = 32767, size = 8;
  std::mt19937 rng(11);
  std::vector<uint8_t> prepared(static_cast<size_t>(n) * size);
  for (int k = 0; k < n; ++k) {
    uint8_t* e = &prepared[static_cast<size_t>(k) * size];
    e[0] = static_cast<uint8_t>((k + 1) & 0xFF);
    e[1] = static_cast<uint8_t>((k + 1) >> 8);
    for (int b = 2; b < size; ++b) e[b] = static_cast<uint8_t>('A' + rng() % 26);
  }
  std::vector<uint8_t> table(prepared.size());
  for (auto _ : state) {
    state.PauseTiming();
    table = prepared;
    state.ResumeTiming();
    SortEntries(table.data(), n, SortOrder::kAscending, size, 2, 6);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SortEntriesFullSortTable)->Unit(benchmark::kMillisecond);

// The same table with the keys of a real customer base: many names share their first six
// characters (here 26 of them for 32 767 entries), so most of the sort is among equal keys.
static void BM_SortEntriesFewDistinctKeys(benchmark::State& state) {
  const int n = 32767, size = 8;
  std::vector<uint8_t> prepared(static_cast<size_t>(n) * size);
  for (int k = 0; k < n; ++k) {
    uint8_t* e = &prepared[static_cast<size_t>(k) * size];
    e[0] = static_cast<uint8_t>((k + 1) & 0xFF);
    e[1] = static_cast<uint8_t>((k + 1) >> 8);
    const char name[] = "?MITH,";
    for (int b = 2; b < size; ++b) e[b] = static_cast<uint8_t>(name[b - 2]);
    e[2] = static_cast<uint8_t>('A' + (k + 1) % 26);
  }
  std::vector<uint8_t> table(prepared.size());
  for (auto _ : state) {
    state.PauseTiming();
    table = prepared;
    state.ResumeTiming();
    SortEntries(table.data(), n, SortOrder::kAscending, size, 2, 6);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SortEntriesFewDistinctKeys)->Unit(benchmark::kMillisecond);
