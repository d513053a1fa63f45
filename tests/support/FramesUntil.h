#pragma once

#include <functional>

class Engine;

// One frame of `frame` seconds, once a scene load's files have been read: a load then takes the
// same frames on any machine, however busy.
void TickWhenRead(Engine& engine, double frame = 1.0 / 60.0);

// Runs frames of `frame` seconds (`TickWhenRead`), with a short sleep between them so that work on
// other threads (the store) moves on, until `done` or 3,000 frames; returns `done()`.
bool FramesUntil(Engine& engine, const std::function<bool()>& done, double frame = 1.0 / 60.0);
