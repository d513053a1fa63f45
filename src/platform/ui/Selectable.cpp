/*
 * LateUpdate turns the pointer, focus and flash state into two linear progress values, hover_ and
 * press_, and Show turns their smoothed forms into tint, lift and scale. The setters and pointer
 * handlers only record state, so the look changes at the next LateUpdate. OnDisable drops both
 * state and progress at once, without easing.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace {

// Slightly longer than kEaseSeconds, so a flash has time to ease in before it fades.
constexpr float kPressFlashSeconds = 0.12f;

float Toward(float value, bool on, float step) {
  return std::clamp(value + (on ? step : -step), 0.0f, 1.0f);
}

float Smooth(float t) {
  return t * t * (3.0f - 2.0f * t);
}

Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace

void Selectable::FlashPressed() {
  pressedFlash_ = kPressFlashSeconds;
}

void Selectable::LateUpdate() {
  const float dt = Time::unscaledDeltaTime();
  pressedFlash_ = std::max(0.0f, pressedFlash_ - dt);
  // The search runs once, even if it finds nothing.
  if (!graphicSought_) {
    graphicSought_ = true;
    if (!targetGraphic) targetGraphic = sceneObject().GetComponent<Graphic>();
  }
  const float step = dt / kEaseSeconds;
  const bool live = interactable;
  hover_ = Toward(hover_, live && (hovered_ || focused_), step);
  press_ = Toward(press_, live && pressed(), step);
  Show(Smooth(hover_), Smooth(press_));
}

void Selectable::Show(float hover, float press) {
  Transform& own = transform();
  // The rest scale is captured on the first frame of a press, before shrinking, and put back once
  // when press_ reaches 0. In between, each frame overwrites scale changes made elsewhere.
  if (press_ > 0.0f) {
    if (!scaled_) restScale_ = own.localScale();  // a tween or the scene may set it at rest
    scaled_ = true;
    own.setLocalScale(restScale_ * (1.0f - kPressShrink * press));
  } else if (scaled_) {
    scaled_ = false;
    own.setLocalScale(restScale_);
  }
  Graphic* graphic = targetGraphic.get();
  if (!graphic) return;
  if (!interactable) {
    graphic->tint = disabledColor;
    graphic->lift = 0.0f;
    return;
  }
  graphic->tint = Mix(Mix(normalColor, highlightedColor, hover), pressedColor, press);
  graphic->lift = kHoverLift * hover * (1.0f - press);
}

void Selectable::OnDisable() {
  pressedBy_ = 0;
  pressedFlash_ = 0.0f;
  hovered_ = focused_ = false;
  // This must come before scaled_ is cleared, or the object would stay shrunken and the next press
  // would take that as its rest scale.
  if (scaled_) transform().setLocalScale(restScale_);
  scaled_ = false;
  hover_ = press_ = 0.0f;
  if (Graphic* graphic = targetGraphic.get()) {
    graphic->tint = normalColor;
    graphic->lift = 0.0f;
  }
}
