/*
 * Builds the UI once, then walks the given subtrees and notes labels and pressable widgets as
 * boxes in drawable pixels. Walk collects the boxes, the target sizes and the nearly opaque
 * images; Finish drops what those images cover before it judges text sizes, overlaps and the safe
 * area. That judgement has to wait, since an image that covers a label comes later in the walk.
 * Sizes become CSS pixels only when they are kept or printed.
 */
#include "platform/ui/UiMeasure.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

constexpr float kSlack = 0.5f;           // pixels: boxes that only touch do not overlap
constexpr float kCapitalPerEm = 0.729f;  // DejaVu Sans's capital height
constexpr float kVeilAlpha = 0.85f;      // an image this opaque hides what lies under it

// Starts inside out, so the first Add sets both corners and a box without points overlaps nothing.
struct Box {
  glm::vec2 min{std::numeric_limits<float>::max()};
  glm::vec2 max{std::numeric_limits<float>::lowest()};

  void Add(glm::vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  // The slack shrinks the shared part: 0 to 10 and 9.6 to 20 share 0.4 pixels and do not count as
  // overlapping, as 9.6 is not below 9.5.
  bool Overlaps(const Box& o) const {
    return min.x < o.max.x - kSlack && o.min.x < max.x - kSlack && min.y < o.max.y - kSlack &&
           o.min.y < max.y - kSlack;
  }
  bool Inside(const Box& o) const {
    return min.x >= o.min.x - kSlack && min.y >= o.min.y - kSlack && max.x <= o.max.x + kSlack &&
           max.y <= o.max.y + kSlack;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.min.x << ", " << b.min.y << " .. " << b.max.x << ", " << b.max.y << "]";
}

// Takes all four corners because the matrix may turn the rectangle; the result is then the upright
// box around it.
Box ScreenBox(const UiRect& rect, glm::vec2 low, glm::vec2 high) {
  Box box;
  box.Add(rect.ToScreen(low));
  box.Add(rect.ToScreen({high.x, low.y}));
  box.Add(rect.ToScreen(high));
  box.Add(rect.ToScreen({low.x, high.y}));
  return box;
}

float HorizontalFactor(TextAnchor anchor) {
  return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
float VerticalFactor(TextAnchor anchor) {
  return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

// The pixels per canvas unit at which a label under this canvas is rasterised.
float CanvasScale(const SceneObject& object, glm::vec2 screen) {
  const Canvas* canvas = object.GetComponentInParent<Canvas>();
  return canvas ? canvas->ScaleFor(screen) : 1.0f;
}

struct Item {
  const SceneObject* object;
  Box box;
  size_t drawn;  // the order it is drawn in
};

bool Within(const SceneObject& inner, const SceneObject& outer) {
  for (const SceneObject* at = &inner; at; at = at->parent()) {
    if (at == &outer) return true;
  }
  return false;
}

class Measurer {
 public:
  Measurer(Engine& engine, glm::vec2 screen)
      : ui_(engine.GetOrAddSubsystem<UiSystem>()),
        screen_(screen),
        ratio_(Screen::pixelsPerPoint()) {
    // The insets are multiplied by the ratio to match `screen`, which is in drawable pixels; y is
    // measured from the bottom.
    const SafeArea safe = Screen::safeArea();
    safe_.Add(glm::vec2(safe.left, safe.bottom) * ratio_);
    safe_.Add(screen - glm::vec2(safe.right, safe.top) * ratio_);
  }

  // `clip` is the box of the nearest scroll view above, or null. An inactive or fully transparent
  // object ends the walk for its whole subtree, while one that sticks out of the clip is only left
  // unmeasured itself: its children are still visited.
  void Walk(const SceneObject& object, const Box* clip) {
    if (!object.activeInHierarchy()) return;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect && rect->placed().alpha <= 0.0f) return;
    if (rect) {
      const Box box = ScreenBox(rect->placed(), rect->placed().min, rect->placed().max);
      if (!clip || box.Inside(*clip)) {
        MeasureText(object);
        MeasureTarget(object, box);
        KeepVeil(object, box);
      }
      if (object.GetComponent<ScrollRect>()) clip = &clips_.emplace_back(box);
    }
    for (size_t i = 0; i < object.childCount(); ++i) Walk(*object.child(i), clip);
  }

  UiMeasure Finish() {
    std::erase_if(items_, [this](const Item& item) { return Veiled(item); });
    // An icon alone is a pictogram, not text to read: it counts for the layout only.
    for (const Item& item : items_) {
      const Text* text = item.object->GetComponent<Text>();
      if (text && !text->text().empty()) KeepTextSize(*item.object, *text);
    }
    for (size_t i = 0; i < items_.size(); ++i) {
      const Item& a = items_[i];
      if (!a.box.Inside(safe_)) {
        measure_.offScreen.push_back(a.object->path() + " " + Describe(a.box));
      }
      for (size_t j = i + 1; j < items_.size(); ++j) {
        const Item& b = items_[j];
        // A button and the label inside it overlap by design, so nested pairs are passed over.
        if (Within(*a.object, *b.object) || Within(*b.object, *a.object)) continue;
        // A label over a plain label's ink, a widget's or another widget: each hides the other.
        if (a.box.Overlaps(b.box)) {
          measure_.overlaps.push_back(a.object->path() + " " + Describe(a.box) + " overlaps " +
                                      b.object->path() + " " + Describe(b.box));
        }
      }
    }
    return measure_;
  }

 private:
  static void Keep(UiMeasure::Smallest& smallest, const SceneObject& object, float size) {
    if (size < smallest.size) smallest = {object.path(), size};
  }
  std::string Describe(const Box& box) const {
    std::ostringstream out;
    out << Box{box.min / ratio_, box.max / ratio_};
    return out.str();
  }

  int Pixels(const SceneObject& object, const Text& text) const {
    return text.PixelSize(CanvasScale(object, screen_));
  }

  // Walk calls this only for objects with a rectangle, so the RectTransform is not checked again.
  // The lines come from the build that MeasureUi runs first; without them there is no ink.
  void MeasureText(const SceneObject& object) {
    const Text* text = object.GetComponent<Text>();
    if (!text || !text->enabled() || text->drawn().empty() || text->color.a <= 0.0f) return;
    const UiRect& rect = object.GetComponent<RectTransform>()->placed();
    const int pixels = Pixels(object, *text);
    const FontAtlas* atlas = Font::Atlas(text->fontStyle, pixels);
    if (!atlas || text->lines().empty()) return;
    items_.push_back({&object, Ink(*text, rect, *atlas, static_cast<float>(pixels)), order_++});
  }

  void KeepTextSize(const SceneObject& object, const Text& text) {
    const UiRect& rect = object.GetComponent<RectTransform>()->placed();
    // The rectangle's units on screen: a scaled object draws its glyphs scaled too.
    const float unitOnScreen =
        glm::length(glm::vec2(rect.toScreen[0])) / CanvasScale(object, screen_);
    // A label baked at 38 pixels on an unscaled object gives 38 / 2 = 19 CSS pixels at a pixel
    // ratio of 2, and a capital height of about 13.9.
    const float em = static_cast<float>(Pixels(object, text)) * unitOnScreen / ratio_;
    Keep(measure_.text, object, em);
    Keep(measure_.capital, object, em * kCapitalPerEm);
  }

  // A nearly opaque image (a locked tile's veil) hides what was drawn before it beneath it.
  void KeepVeil(const SceneObject& object, const Box& box) {
    const Image* image = object.GetComponent<Image>();
    if (!image || !image->enabled() || image->color.a < kVeilAlpha) return;
    veils_.push_back({&object, box, order_++});
  }
  // Items and veils take their numbers from one counter, so the comparison tells which came later.
  // A veil's own label and target are numbered before it, and Within keeps it from hiding them.
  bool Veiled(const Item& item) const {
    return std::any_of(veils_.begin(), veils_.end(), [&](const Item& veil) {
      return veil.drawn > item.drawn && !Within(*item.object, *veil.object) &&
             item.box.Inside(veil.box);
    });
  }

  // The laid-out lines' block, placed in the rectangle as the label aligns it.
  static Box Ink(const Text& text, const UiRect& rect, const FontAtlas& atlas, float pixels) {
    const float unitsPerPixel = static_cast<float>(text.fontSize) / pixels;
    float width = 0.0f;
    for (const Text::Line& line : text.lines()) width = std::max(width, line.width);
    const glm::vec2 block(width * unitsPerPixel, atlas.lineHeight() * text.lineSpacing *
                                                     static_cast<float>(text.lines().size()) *
                                                     unitsPerPixel);
    const glm::vec2 size = rect.size();
    // y grows upwards, hence 1 - factor: a block 20 high in a rectangle 50 high starts 30 above
    // the bottom when aligned to the top.
    const glm::vec2 low(rect.min.x + (size.x - block.x) * HorizontalFactor(text.alignment),
                        rect.min.y + (size.y - block.y) * (1.0f - VerticalFactor(text.alignment)));
    return ScreenBox(rect, low, low + block);
  }

  void MeasureTarget(const SceneObject& object, const Box& box) {
    if (object.GetComponent<ScrollRect>()) return;  // a view to drag, not a button to press
    for (size_t i = 0; i < object.componentCount(); ++i) {
      const auto* target = dynamic_cast<const PointerTarget*>(object.component(i));
      if (!target || !target->acceptsPointer() || !object.component(i)->enabled()) continue;
      if (!object.GetComponent<RectTransform>()->placed().interactable) return;
      // Only what a finger at its middle presses: a widget under a panel is out of reach.
      if (ui_.TargetAt((box.min + box.max) * 0.5f) != target) return;
      const glm::vec2 size = (box.max - box.min) / ratio_;
      Keep(measure_.target, object, std::min(size.x, size.y));
      items_.push_back({&object, box, order_++});
      return;
    }
  }

  UiSystem& ui_;
  glm::vec2 screen_;
  float ratio_;
  Box safe_;
  std::deque<Box> clips_;  // a deque keeps the addresses the walk holds
  std::vector<Item> items_;
  std::vector<Item> veils_;
  size_t order_ = 0;
  UiMeasure measure_;
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const UiMeasure& measure) {
  out << "smallest text " << measure.text.size << " CSS px (capital " << measure.capital.size
      << ") at " << measure.text.path << "; smallest target " << measure.target.size
      << " CSS px at " << measure.target.path;
  for (const std::string& overlap : measure.overlaps) out << "\n  " << overlap;
  for (const std::string& off : measure.offScreen) out << "\n  off the safe area: " << off;
  return out;
}

// The build comes first because the walk reads what it leaves behind: the placements, the labels'
// lines and the nodes that TargetAt searches. The roots share one Measurer, so overlaps between
// them are found too; a path that finds nothing is skipped.
UiMeasure MeasureUi(Engine& engine, glm::vec2 screen, const std::vector<std::string>& roots) {
  engine.GetOrAddSubsystem<UiSystem>().BuildDrawList(screen);
  Measurer measurer(engine, screen);
  for (const std::string& path : roots) {
    if (const SceneObject* root = engine.Find(path)) measurer.Walk(*root, nullptr);
  }
  return measurer.Finish();
}
