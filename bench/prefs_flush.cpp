// Main-thread cost of Prefs::Flush() with 50 changed keys: what a scene switch or a fuel purchase
// pays on the frame that saves. The disk work happens on the writer thread, outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/Prefs.h"
#include "support/TempDir.h"

namespace {

constexpr int kChangedKeys = 50;
constexpr int kFlushes = 2000;

double Percentile(std::vector<double> samples, double fraction) {
  const auto index = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index),
                   samples.end());
  return samples[index];
}

void FlushFiftyChangedKeys(benchmark::State& state) {
  TempDir folder;
  Prefs prefs(folder.path());
  std::vector<std::string> names;
  for (int i = 0; i < kChangedKeys; ++i) names.push_back("key" + std::to_string(i));
  std::vector<double> milliseconds;
  milliseconds.reserve(kFlushes);
  int32_t round = 0;
  for (auto _ : state) {
    ++round;
    for (const std::string& name : names) prefs.SetInt(name, round);
    const auto start = std::chrono::steady_clock::now();
    prefs.Flush();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    milliseconds.push_back(took.count() * 1000.0);
    prefs.WaitForWriter();
  }
  std::printf(
      "Flush with %d changed keys, calling thread, %zu flushes: median %.4f ms, p99 %.4f ms\n",
      kChangedKeys, milliseconds.size(), Percentile(milliseconds, 0.5),
      Percentile(milliseconds, 0.99));
}

BENCHMARK(FlushFiftyChangedKeys)
    ->UseManualTime()
    ->Iterations(kFlushes)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
