/*
 * Gathers the UI components of an object into a UiParts and keeps the result per object. Of()
 * compares the entry's stamp with the object's componentsStamp() and runs Find() again only when
 * they differ.
 */
#include "platform/ui/UiParts.h"

#include "platform/engine/ComponentCast.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace {

void Find(const SceneObject& object, UiParts& parts) {
  parts = UiParts{};
  for (size_t i = 0; i < object.componentCount(); ++i) {
    Component* c = object.component(i);
    // A component waiting for its destruction is passed over, so a live one of the same kind
    // further on can take its place.
    if (c->destroyPending()) continue;
    if (!parts.rect) parts.rect = ComponentCast<RectTransform>(c);
    if (!parts.canvas) parts.canvas = ComponentCast<Canvas>(c);
    if (!parts.group) parts.group = ComponentCast<CanvasGroup>(c);
    if (!parts.scroll) parts.scroll = ComponentCast<ScrollRect>(c);
    if (!parts.grid) parts.grid = ComponentCast<GridLayoutGroup>(c);
    if (!parts.scope) parts.scope = ComponentCast<FocusScope>(c);
    if (auto* graphic = ComponentCast<Graphic>(c)) parts.graphics.push_back(graphic);
    if (ComponentCast<PointerTarget>(c)) parts.widgets.push_back(c);
  }
}

}  // namespace

const UiParts& UiPartsCache::Of(const SceneObject& object) {
  // References into an unordered_map survive later insertions, so callers may keep the returned
  // parts until Trim() clears the map.
  Entry& entry = entries_[&object];
  if (entry.stamp != object.componentsStamp()) {
    entry.stamp = object.componentsStamp();
    Find(object, entry.parts);
  }
  return entry.parts;
}

void UiPartsCache::Trim(size_t limit) {
  if (entries_.size() > limit) entries_.clear();
}
