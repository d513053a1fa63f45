// The random-play test's driver at length, headless: many seeds, many frames each, every rule of
// the test's table checked after every frame. Prints, per seed and in all, the frames played per
// second of wall time, the rule checks that held and the rules that broke (none is expected to
// on a tree with every fault fixed). Not part of the test command.
//
//   bench_random_play [--seeds N] [--first S] [--frames F]    (200 seeds from 1000, 20,000 frames)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "support/RandomPlay.h"

namespace {

struct Settings {
  uint64_t seeds = 200;
  uint64_t first = 1000;  // clear of the test's seeds
  int64_t frames = 20000;
};

bool Parse(int argc, char** argv, Settings& settings) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seeds") == 0) {
      settings.seeds = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (std::strcmp(argv[i], "--first") == 0) {
      settings.first = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (std::strcmp(argv[i], "--frames") == 0) {
      settings.frames = std::atoll(argv[i + 1]);
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!Parse(argc, argv, settings)) {
    std::fprintf(stderr, "usage: %s [--seeds N] [--first S] [--frames F]\n", argv[0]);
    return 64;
  }
  // Every rule is watched and none stops a run: the soak counts what held and what broke.
  random_play::Options options;
  options.expectedToBreak = random_play::RuleNames();
  options.expectedToBreak.emplace_back("no-exception");
  std::map<std::string, int> broke;
  int64_t frames = 0;
  size_t checks = 0;
  double seconds = 0.0;
  std::printf("%6s %-46s %8s %10s %8s  %s\n", "seed", "start", "frames", "frames/s", "checks",
              "broke");
  for (uint64_t seed = settings.first; seed < settings.first + settings.seeds; ++seed) {
    const random_play::Start start = random_play::StartFor(seed);
    const auto began = std::chrono::steady_clock::now();
    const random_play::Outcome outcome =
        random_play::Play(start, {}, options, seed, settings.frames);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    std::string rules;
    for (const std::string& rule : outcome.expectedBroken) {
      rules += " " + rule;
      ++broke[rule];
    }
    std::printf("%6llu %-46s %8lld %10.0f %8zu %s\n", static_cast<unsigned long long>(seed),
                start.Text().c_str(), static_cast<long long>(outcome.frames),
                static_cast<double>(outcome.frames) / took.count(), outcome.checks,
                rules.empty() ? " -" : rules.c_str());
    frames += outcome.frames;
    checks += outcome.checks;
    seconds += took.count();
  }
  std::printf("\n%lld frames in %.1f s: %.0f frames/s; %zu rule checks held\n",
              static_cast<long long>(frames), seconds, static_cast<double>(frames) / seconds,
              checks);
  for (const std::string& rule : random_play::RuleNames()) {
    std::printf("  %-46s %s\n", rule.c_str(),
                broke.count(rule) ? ("broke in " + std::to_string(broke[rule]) + " runs").c_str()
                                  : "held in every run");
  }
  return 0;
}
