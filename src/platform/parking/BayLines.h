#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"

class Engine;
class SceneObject;

// The inner edges of a bay's painted lines ("Lines/Left", "Right", "Front", "Back"), in the bay's
// own space: x across (left negative), z along (front positive).
struct BayLines {
  float left = -1.4f;
  float right = 1.4f;
  float front = 2.5f;
  float back = -2.5f;

  // The bay on show in `world` (the object over an active end sensor), or null.
  static SceneObject* ActiveBay(const Engine& world);
  // The same, kept in `remembered` while it stays on show, so that a per-frame caller looks it up
  // again only after a level switch.
  static SceneObject* ActiveBay(const Engine* world, Ref<SceneObject>& remembered);
  // Those of `bay`; a missing line keeps the standard bay's edge.
  static BayLines Of(const SceneObject& bay);

  // Which lines a point of the bay's space lies beyond.
  struct Crossed {
    bool left = false, right = false, front = false, back = false;
    bool any() const { return left || right || front || back; }
    Crossed& operator|=(const Crossed& other);
  };
  Crossed Beyond(glm::vec2 xz) const;
};
