// Speed of the figure formatting every printed and displayed report goes through: a number
// template's line and a number's text, the quick forms beside the plain forms they must equal.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/format.h"

namespace {
// Figures as the reports meet them: prices and costs in cents, values of a count times a cost,
// a few negatives.
std::vector<double> ReportFigures() {
  std::mt19937 rng(30);
  std::vector<double> v(4096);
  for (size_t i = 0; i < v.size(); ++i) {
    const double cents = static_cast<double>(rng() % 2000000) / 100;
    switch (i % 4) {
      case 0: v[i] = cents; break;
      case 1: v[i] = cents * static_cast<double>(rng() % 500); break;
      case 2: v[i] = -cents; break;
      default: v[i] = static_cast<double>(rng() % 1000); break;
    }
  }
  return v;
}

using PlainAppend = void (*)(std::string&, std::string_view, double);

// One figure per call added to a line that is cleared every 64 figures, as a report line is.
template <typename AppendFigure>
void RunTemplate(benchmark::State& state, AppendFigure append, const char* tmpl) {
  const std::vector<double> figures = ReportFigures();
  std::string line;
  line.reserve(4096);
  size_t i = 0;
  for (auto _ : state) {
    if ((i & 63) == 0) line.clear();
    append(line, tmpl, figures[i++ & (figures.size() - 1)]);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_AppendFormatNumber(benchmark::State& state, const char* tmpl) {
  RunTemplate(state, static_cast<PlainAppend>(AppendFormatNumber), tmpl);
}
void BM_AppendFormatNumberReference(benchmark::State& state, const char* tmpl) {
  RunTemplate(state, static_cast<PlainAppend>(AppendFormatNumberReference), tmpl);
}

// The same with the template read once, as a list holds it, and the figure put over the
// template's bytes where the list builds its line.
void BM_AppendFormatNumberHeld(benchmark::State& state, const char* tmpl) {
  const NumberTemplate held(tmpl);
  RunTemplate(state, [&held](std::string& out, std::string_view, double x) {
    AppendFormatNumber(out, held, x);
  }, tmpl);
}
void BM_PutFittingFigure(benchmark::State& state, const char* tmpl) {
  const NumberTemplate held(tmpl);
  const std::vector<double> figures = ReportFigures();
  char line[128];
  size_t i = 0;
  for (auto _ : state) {
    const double x = figures[i++ & (figures.size() - 1)];
    if (!PutFittingFigure(line, held, x)) {
      std::string wide;
      AppendFormatNumber(wide, held, x);
      benchmark::DoNotOptimize(wide.data());
    }
    benchmark::DoNotOptimize(line);
  }
  state.SetItemsProcessed(state.iterations());
}

// Small whole numbers (counts, record numbers) as a report prints them.
template <typename Append>
void RunNumberText(benchmark::State& state, Append append) {
  std::mt19937 rng(31);
  std::vector<int16_t> counts(4096);
  for (auto& n : counts) n = static_cast<int16_t>(static_cast<int>(rng() % 20000) - 1000);
  std::string line;
  line.reserve(4096);
  size_t i = 0;
  for (auto _ : state) {
    if ((i & 63) == 0) line.clear();
    append(line, counts[i++ & (counts.size() - 1)]);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_AppendNumberTextCount(benchmark::State& state) {
  RunNumberText(state, [](std::string& out, int16_t n) { AppendNumberText(out, n); });
}
void BM_AppendNumberTextCountReference(benchmark::State& state) {
  RunNumberText(state, [](std::string& out, int16_t n) { AppendNumberTextReference(out, n); });
}
void BM_AppendNumberTextWholeDouble(benchmark::State& state) {
  RunNumberText(state, [](std::string& out, int16_t n) { AppendNumberText(out, static_cast<double>(n)); });
}
}  // namespace

BENCHMARK_CAPTURE(BM_AppendFormatNumber, cost, " $#####.##");
BENCHMARK_CAPTURE(BM_AppendFormatNumberReference, cost, " $#####.##");
BENCHMARK_CAPTURE(BM_AppendFormatNumberHeld, cost, " $#####.##");
BENCHMARK_CAPTURE(BM_PutFittingFigure, cost, " $#####.##");
BENCHMARK_CAPTURE(BM_AppendFormatNumber, value, "$#######.##");
BENCHMARK_CAPTURE(BM_AppendFormatNumberReference, value, "$#######.##");
BENCHMARK_CAPTURE(BM_AppendFormatNumberHeld, value, "$#######.##");
BENCHMARK_CAPTURE(BM_PutFittingFigure, value, "$#######.##");
BENCHMARK_CAPTURE(BM_AppendFormatNumber, labelled, "Invoice Amount: $######.##");
BENCHMARK_CAPTURE(BM_AppendFormatNumberReference, labelled, "Invoice Amount: $######.##");
BENCHMARK_CAPTURE(BM_AppendFormatNumber, floating, " Unit Price: $$####.##");
BENCHMARK_CAPTURE(BM_AppendFormatNumberReference, floating, " Unit Price: $$####.##");
BENCHMARK(BM_AppendNumberTextCount);
BENCHMARK(BM_AppendNumberTextCountReference);
BENCHMARK(BM_AppendNumberTextWholeDouble);
