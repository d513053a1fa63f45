#pragma once

// What the process has used so far, for the benchmarks and the bare window they are measured
// against. Header only: the bare window links SDL and libepoxy and nothing of the game.
#include <sys/resource.h>

inline double CpuSeconds(const rusage& usage) {
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// RUSAGE_SELF: every thread, the GL driver's included; RUSAGE_THREAD: the main thread alone.
inline double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return CpuSeconds(usage);
}

inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}
