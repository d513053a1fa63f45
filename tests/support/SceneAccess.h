#pragma once

#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

// Finds what an end-to-end test names by path in the running scenes; a missing object or
// component ends the test with the path instead of a null dereference.
inline SceneObject& SceneAt(const Engine& engine, const std::string& path) {
  SceneObject* found = engine.Find(path);
  if (!found) throw std::runtime_error("no " + path);
  return *found;
}

template <class T>
T& SceneGet(const Engine& engine, const std::string& path) {
  T* found = SceneAt(engine, path).GetComponent<T>();
  if (!found) throw std::runtime_error("nothing of the kind on " + path);
  return *found;
}
