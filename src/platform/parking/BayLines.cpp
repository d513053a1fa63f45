/*
 * Reads a bay's four inner edges from its painted line objects, and finds the bay on show through
 * an active end sensor's parent.
 */
#include "platform/parking/BayLines.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/parking/BayEndSensor.h"

namespace {

// Moves from the line's centre half its scaled width toward the bay's middle, taking the line as
// one unit wide before scaling. A left line at x = -1.5 with scale 0.2 gives -1.5 + 0.1 = -1.4.
float InnerEdge(const SceneObject* lines, const char* name, int axis, float towardCentre,
                float fallback) {
  const SceneObject* line = lines ? lines->Find(name) : nullptr;
  if (!line) return fallback;
  const Transform& t = line->transform();
  return t.localPosition()[axis] + towardCentre * t.localScale()[axis] * 0.5f;
}

}  // namespace

SceneObject* BayLines::ActiveBay(const Engine& world) {
  const BayEndSensor* sensor = world.FindObjectOfType<BayEndSensor>();
  return sensor ? sensor->sceneObject().parent() : nullptr;
}

SceneObject* BayLines::ActiveBay(const Engine* world, Ref<SceneObject>& remembered) {
  // A remembered bay that has been hidden fails this test, which is what starts a new search after
  // a level switch.
  if (remembered && remembered->activeInHierarchy()) return remembered.get();
  remembered = world ? ActiveBay(*world) : nullptr;
  return remembered.get();
}

BayLines BayLines::Of(const SceneObject& bay) {
  const SceneObject* lines = bay.Find("Lines");
  const BayLines fallback;
  return {InnerEdge(lines, "Left", 0, 1.0f, fallback.left),
          InnerEdge(lines, "Right", 0, -1.0f, fallback.right),
          InnerEdge(lines, "Front", 2, -1.0f, fallback.front),
          InnerEdge(lines, "Back", 2, 1.0f, fallback.back)};
}

BayLines::Crossed& BayLines::Crossed::operator|=(const Crossed& other) {
  left = left || other.left;
  right = right || other.right;
  front = front || other.front;
  back = back || other.back;
  return *this;
}

// The point's y carries z. A point exactly on an edge is not beyond it.
BayLines::Crossed BayLines::Beyond(glm::vec2 xz) const {
  return {xz.x<left, xz.x> right, xz.y > front, xz.y < back};
}
