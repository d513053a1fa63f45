#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/ui/RectTransform.h"

class Canvas;
class CanvasGroup;
class FocusScope;
class Component;
class Graphic;
class GridLayoutGroup;
class SceneObject;
class ScrollRect;

// The components of one object that the UI's layout, drawing and pointer passes ask for, found
// once instead of by a type test of every component in every pass of every frame. Whether each
// one is enabled is still asked when it is used.
struct UiParts {
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  ScrollRect* scroll = nullptr;
  GridLayoutGroup* grid = nullptr;
  FocusScope* scope = nullptr;
  std::vector<Graphic*> graphics;   // in component order
  std::vector<Component*> widgets;  // the pointer targets, in component order
  mutable PlacementMemo stretched;  // the latest placement of an object without a rect transform
};

// UiParts by object, looked up again only when the object's components change (its
// componentsStamp()). Objects that are gone leave entries whose stamp no new object ever has;
// they are swept out when the cache has grown well past what the UI shows.
class UiPartsCache {
 public:
  const UiParts& Of(const SceneObject& object);
  // Forgets everything once more than `limit` objects are held.
  void Trim(size_t limit);

 private:
  struct Entry {
    uint64_t stamp = 0;
    UiParts parts;
  };
  std::unordered_map<const SceneObject*, Entry> entries_;
};
