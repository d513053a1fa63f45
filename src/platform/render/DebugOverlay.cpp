/*
 * Keeps debug lines and spheres in one static store. Draw calls append only while the overlay is
 * shown, and hiding it empties the lists, so old shapes do not return when it is shown again.
 */
#include "platform/render/DebugOverlay.h"

namespace {

struct Shapes {
  bool shown = false;
  std::vector<DebugOverlay::Line> lines;
  std::vector<DebugOverlay::Sphere> spheres;
};

Shapes& State() {
  static Shapes shapes;
  return shapes;
}

}  // namespace

bool DebugOverlay::shown() {
  return State().shown;
}

void DebugOverlay::setShown(bool shown) {
  State().shown = shown;
  if (!shown) Clear();
}

void DebugOverlay::DrawLine(const glm::vec3& from, const glm::vec3& to, const Color& color) {
  if (State().shown) State().lines.push_back({from, to, color});
}

void DebugOverlay::DrawSphere(const glm::vec3& center, float radius, const Color& color) {
  if (State().shown) State().spheres.push_back({center, radius, color});
}

void DebugOverlay::Clear() {
  State().lines.clear();
  State().spheres.clear();
}

// A live view of the store: adding or clearing shapes while looping over it breaks the loop.
const std::vector<DebugOverlay::Line>& DebugOverlay::lines() {
  return State().lines;
}

const std::vector<DebugOverlay::Sphere>& DebugOverlay::spheres() {
  return State().spheres;
}
