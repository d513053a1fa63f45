// The yardstick of the windowed benchmarks: a bare SDL window with an OpenGL 3.3 core context that
// clears and shows each frame, linked against SDL and libepoxy only, so its start-up, memory and
// frame cost are what the platform itself costs.
//
//   bench_bare_window --frames N     draws N frames and quits (start-up and peak memory)
//   bench_bare_window --seconds S    draws without vsync for S seconds and prints one line:
//                                    "fps <f> cpu_ms_per_frame <c> peak_mb <m>"
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ProcessUsage.h"

int main(int argc, char** argv) {
  long frames = 1;
  double seconds = 0.0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::atol(argv[i + 1]);
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window =
      SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "no OpenGL 3.3 context: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(seconds > 0.0 ? 0 : 1);
  const auto started = std::chrono::steady_clock::now();
  const double cpuAtStart = CpuSeconds(RUSAGE_SELF);
  const double mainAtStart = CpuSeconds(RUSAGE_THREAD);
  long drawn = 0;
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  while (seconds > 0.0 ? elapsed() < seconds : drawn < frames) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClearColor(0.62f, 0.80f, 0.95f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    ++drawn;
  }
  if (seconds > 0.0) {
    const double wall = elapsed();
    const auto perFrame = [&](double seconds) {
      return seconds * 1000.0 / static_cast<double>(drawn);
    };
    std::printf("fps %.1f cpu_ms_per_frame %.2f main_thread_ms_per_frame %.2f peak_mb %.1f\n",
                static_cast<double>(drawn) / wall, perFrame(CpuSeconds(RUSAGE_SELF) - cpuAtStart),
                perFrame(CpuSeconds(RUSAGE_THREAD) - mainAtStart), PeakMegabytes());
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
