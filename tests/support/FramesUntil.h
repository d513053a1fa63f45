#pragma once

#include <functional>

class Engine;

// Runs frames of `frame` seconds, with a short sleep between them so that work on other threads
// (scene loads, the store) moves on, until `done` or 3,000 frames; returns `done()`.
bool FramesUntil(Engine& engine, const std::function<bool()>& done, double frame = 1.0 / 60.0);
