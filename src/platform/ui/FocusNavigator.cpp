#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/ComponentCast.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"

namespace {

// Panels opened over panels: how many focuses wait for theirs to close.
constexpr size_t kMaxBeneath = 8;
// Sideways distance counts this much more than distance ahead when choosing a neighbour.
constexpr float kAcrossWeight = 2.0f;
// The ring, in canvas units: its gap to the widget and its width.
constexpr float kRingGap = 3.0f;
constexpr float kRingWidth = 3.0f;
constexpr Color kRingColor{1.0f, 0.78f, 0.15f, 1.0f};

glm::vec2 DirectionOf(NavigationStep step) {
  switch (step) {
    case NavigationStep::Up:
      return {0.0f, 1.0f};
    case NavigationStep::Down:
      return {0.0f, -1.0f};
    case NavigationStep::Left:
      return {-1.0f, 0.0f};
    case NavigationStep::Right:
      return {1.0f, 0.0f};
    case NavigationStep::None:
      break;
  }
  return glm::vec2(0.0f);
}

// The point of `clip` nearest to `p`, on a pixel centre inside it.
std::optional<glm::vec2> NearestInside(const ClipRect& clip, glm::vec2 p) {
  if (clip.width <= 0 || clip.height <= 0) return std::nullopt;
  const auto x = static_cast<float>(clip.x), y = static_cast<float>(clip.y);
  return glm::vec2(std::clamp(p.x, x + 0.5f, x + static_cast<float>(clip.width) - 0.5f),
                   std::clamp(p.y, y + 0.5f, y + static_cast<float>(clip.height) - 0.5f));
}

bool Usable(const Button* button) {
  return button && button->isActiveAndEnabled() && button->interactable;
}

bool Within(const SceneObject& object, const SceneObject& root) {
  for (const SceneObject* at = &object; at; at = at->parent()) {
    if (at == &root) return true;
  }
  return false;
}

}  // namespace

FocusNavigator::FocusNavigator(UiSystem& ui, Input& input) : ui_(ui), input_(input) {}

Selectable* FocusNavigator::focused() const {
  return focus_.get();
}

void FocusNavigator::Focus(Selectable* widget) {
  focus_ = widget;
  if (!widget) return;
  const UiSystem::Node* node = ui_.NodeOf(widget->sceneObject());
  ScrollRect* view = ScrollRect::Enclosing(widget->sceneObject().parent());
  if (node && view) view->ScrollIntoView(node->rect);
}

void FocusNavigator::Update(bool pointerPressed) {
  if (pointerPressed) shown_ = false;
  ForgetReleased();
  FollowScopes();
  if (!SpotOf(focus_.get())) Recover();
  HandleKeys();
  if (const std::optional<glm::vec2> at = SpotOf(focus_.get())) lastSpot_ = at;
  Highlight();
}

void FocusNavigator::FollowPanels() {
  FollowScopes();
  if (!SpotOf(focus_.get())) Recover();
  Highlight();
}

// A modal panel keeps the focus inside it, even where it leaves widgets below it uncovered.
void FocusNavigator::Collect() {
  candidates_.clear();
  const FocusScope* top = top_.get();
  const SceneObject* panel = top && top->modal ? &top->sceneObject() : nullptr;
  for (const UiSystem::Node& node : ui_.nodes_) {
    if (!node.rect.interactable || (panel && !Within(*node.object, *panel))) continue;
    for (size_t i = 0; i < node.object->componentCount(); ++i) {
      auto* widget = ComponentCast<Selectable>(node.object->component(i));
      if (widget && widget->isActiveAndEnabled() && widget->interactable && widget->navigable &&
          Reachable(*widget, node.rect, node.clip)) {
        candidates_.push_back({widget, node.rect.At({0.5f, 0.5f})});
      }
    }
  }
}

// Where the widget is (its centre) while the focus could take it.
std::optional<glm::vec2> FocusNavigator::SpotOf(const Selectable* widget) const {
  if (!widget || !widget->isActiveAndEnabled() || !widget->interactable || !widget->navigable) {
    return std::nullopt;
  }
  const UiSystem::Node* node = ui_.NodeOf(widget->sceneObject());
  if (!node || !node->rect.interactable || !Reachable(*widget, node->rect, node->clip)) {
    return std::nullopt;
  }
  return node->rect.At({0.5f, 0.5f});
}

bool FocusNavigator::Reachable(const Selectable& widget, const UiRect& rect,
                               const std::optional<ClipRect>& clip) const {
  const glm::vec2 centre = rect.At({0.5f, 0.5f});
  if (!clip || clip->Contains(centre)) return ui_.TargetComponentAt(centre) == &widget;
  // Scrolled out of its view: reachable where the view is.
  ScrollRect* view = ScrollRect::Enclosing(widget.sceneObject().parent());
  const std::optional<glm::vec2> inside = NearestInside(*clip, centre);
  return view && inside && ui_.ScrollAt(*inside) == view;
}

// The last scope in drawing order whose first widget or back button is reachable (a claimed
// reward's button is off, its Close is not); a scope naming neither counts while it is active.
FocusScope* FocusNavigator::TopScope() const {
  for (auto node = ui_.nodes_.rbegin(); node != ui_.nodes_.rend(); ++node) {
    FocusScope* scope = node->parts->scope;
    if (!scope || !scope->isActiveAndEnabled()) continue;
    const Selectable* first = scope->firstSelected.get();
    const Selectable* back = scope->backButton.get();
    if ((!first && !back) || SpotOf(first) || SpotOf(back)) return scope;
  }
  return nullptr;
}

void FocusNavigator::FollowScopes() {
  FocusScope* top = TopScope();
  if (top == top_.get()) return;
  MarkHeldAsStale();
  if (!Reveal(top)) {
    if (beneath_.size() == kMaxBeneath) beneath_.erase(beneath_.begin());
    beneath_.push_back({top_, focus_});
    FocusFirstOf(top);
  }
  top_ = top;
}

// A panel closed and uncovered `top`: the focus goes back to where it was there.
bool FocusNavigator::Reveal(FocusScope* top) {
  for (size_t i = beneath_.size(); i-- > 0;) {
    if (beneath_[i].scope.get() != top) continue;
    Selectable* before = beneath_[i].focus.get();
    beneath_.resize(i);
    if (SpotOf(before)) {
      Focus(before);
    } else {
      FocusFirstOf(top);
    }
    return true;
  }
  return false;
}

void FocusNavigator::FocusFirstOf(FocusScope* scope) {
  Selectable* first = scope ? scope->firstSelected.get() : nullptr;
  if (SpotOf(first)) Focus(first);
}

// The focused widget went away: the one nearest to where it was, else the first one in reading
// order (the top row, from the left).
void FocusNavigator::Recover() {
  Collect();
  const auto before = [&](const Candidate& a, const Candidate& b) {
    if (lastSpot_) return glm::distance(a.centre, *lastSpot_) < glm::distance(b.centre, *lastSpot_);
    const float rowA = std::round(a.centre.y), rowB = std::round(b.centre.y);
    return rowA != rowB ? rowA > rowB : a.centre.x < b.centre.x;
  };
  const auto best = std::min_element(candidates_.begin(), candidates_.end(), before);
  Focus(best != candidates_.end() ? best->widget : nullptr);
}

bool FocusNavigator::Held(Press press) const {
  switch (press) {
    case Press::Up:
      return input_.NavigationHeld(NavigationStep::Up);
    case Press::Down:
      return input_.NavigationHeld(NavigationStep::Down);
    case Press::Left:
      return input_.NavigationHeld(NavigationStep::Left);
    case Press::Right:
      return input_.NavigationHeld(NavigationStep::Right);
    case Press::Return:
      return input_.key(KeyCode::Return);
    case Press::Space:
      return input_.key(KeyCode::Space);
    case Press::PadA:
      return input_.button(GamepadButton::South);
    case Press::PadB:
      return input_.button(GamepadButton::East);
    case Press::Escape:
      return input_.key(KeyCode::Escape);
    case Press::Count:
      break;
  }
  return false;
}

// A press in the very frame the panel came up began before the player could see it.
void FocusNavigator::MarkHeldAsStale() {
  for (size_t i = 0; i < stale_.size(); ++i) stale_[i] = Held(static_cast<Press>(i));
}

void FocusNavigator::ForgetReleased() {
  for (size_t i = 0; i < stale_.size(); ++i) {
    if (stale_[i] && !Held(static_cast<Press>(i))) stale_[i] = false;
  }
}

bool FocusNavigator::Fresh(Press press) const {
  if (stale_[static_cast<size_t>(press)]) return false;
  switch (press) {
    case Press::Return:
      return input_.keyDown(KeyCode::Return);
    case Press::Space:
      return input_.keyDown(KeyCode::Space);
    case Press::PadA:
      return input_.buttonDown(GamepadButton::South);
    case Press::PadB:
      return input_.buttonDown(GamepadButton::East);
    case Press::Escape:
      return input_.keyDown(KeyCode::Escape);
    default:
      return false;
  }
}

static_assert(static_cast<int>(NavigationStep::Up) == 1 &&
              static_cast<int>(NavigationStep::Right) == 4);

NavigationStep FocusNavigator::FreshStep() const {
  const NavigationStep step = input_.navigationStep();
  if (step == NavigationStep::None) return step;
  // The directions are numbered in the same order as their presses, after None.
  const auto press = static_cast<size_t>(step) - 1;
  return stale_[press] ? NavigationStep::None : step;
}

// One press does one thing: the open list, back, a press of the focus, or a step.
void FocusNavigator::HandleKeys() {
  const NavigationStep step = FreshStep();
  const bool submit = Fresh(Press::Return) || Fresh(Press::Space) || Fresh(Press::PadA);
  backTaken_ = false;
  if (auto* list = static_cast<Dropdown*>(ui_.openList_.get())) {
    if (HandleList(*list, step, submit)) shown_ = true;
    return;
  }
  if (!top_) {
    shown_ = false;  // playing: the arrows and Space drive
    return;
  }
  if (Button* back = BackButton()) {
    backTaken_ = true;
    back->Submit();
    return;
  }
  // A press works before the ring shows: the first Enter on a new screen presses its first widget.
  Selectable* focus = focus_.get();
  if (submit && focus) {
    focus->Submit();
    return;
  }
  if (step == NavigationStep::None || !focus) return;
  if (!shown_) {
    shown_ = true;
    return;
  }
  if (focus->Adjust(step)) return;
  if (const std::optional<glm::vec2> at = SpotOf(focus)) Focus(Neighbour(focus, *at, step));
}

bool FocusNavigator::HandleList(Dropdown& list, NavigationStep step, bool submit) {
  if (Fresh(Press::PadB) || Fresh(Press::Escape)) {
    backTaken_ = true;
    list.Hide();
  } else if (submit) {
    list.ChooseMarked();
  } else if (step == NavigationStep::Up || step == NavigationStep::Down) {
    list.MoveMark(step == NavigationStep::Up ? -1 : 1);
  } else {
    return false;
  }
  return true;
}

// The top-most scope's back button when "back" was pressed this frame.
Button* FocusNavigator::BackButton() const {
  const FocusScope* top = top_.get();
  if (!top) return nullptr;
  const bool back = Fresh(Press::PadB) || Fresh(Press::Escape);
  Button* button = top->backButton.get();
  return back && Usable(button) ? button : nullptr;
}

// The nearest candidate ahead in the direction, sideways distance weighing more; the focus
// itself when there is none.
Selectable* FocusNavigator::Neighbour(Selectable* from, glm::vec2 at, NavigationStep step) {
  Collect();
  const glm::vec2 direction = DirectionOf(step);
  Selectable* best = from;
  float bestScore = std::numeric_limits<float>::infinity();
  for (const Candidate& candidate : candidates_) {
    const glm::vec2 offset = candidate.centre - at;
    const float ahead = glm::dot(offset, direction);
    if (candidate.widget == from || ahead <= 0.0f) continue;
    const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
    const float score = ahead + kAcrossWeight * across;
    if (score < bestScore) {
      bestScore = score;
      best = candidate.widget;
    }
  }
  return best;
}

void FocusNavigator::Highlight() {
  Selectable* lit = shown_ ? focus_.get() : nullptr;
  if (highlighted_.get() == lit) return;
  if (Selectable* old = highlighted_.get()) old->setFocused(false);
  if (lit) lit->setFocused(true);
  highlighted_ = lit;
}

void FocusNavigator::BuildRing(DrawList& list) const {
  const Selectable* focus = focus_.get();
  if (!shown_ || !focus || !focus->isActiveAndEnabled()) return;
  const UiSystem::Node* node = ui_.NodeOf(focus->sceneObject());
  if (!node) return;
  const UiRect& rect = node->rect;
  const glm::vec2 inner0 = rect.min - kRingGap, inner1 = rect.max + kRingGap;
  const glm::vec2 outer0 = inner0 - kRingWidth, outer1 = inner1 + kRingWidth;
  const glm::vec2 bands[4][2] = {{outer0, {outer1.x, inner0.y}},
                                 {{outer0.x, inner1.y}, outer1},
                                 {{outer0.x, inner0.y}, {inner0.x, inner1.y}},
                                 {{inner1.x, inner0.y}, {outer1.x, inner1.y}}};
  Color color = kRingColor;
  color.a *= rect.alpha;
  const uint32_t rgba = DrawList::Pack(color);
  list.SetClip(node->clip);
  for (const auto& band : bands) {
    const glm::vec2 corners[4] = {rect.ToScreen(band[0]), rect.ToScreen({band[1].x, band[0].y}),
                                  rect.ToScreen(band[1]), rect.ToScreen({band[0].x, band[1].y})};
    list.Quad(nullptr, corners, {0.0f, 0.0f, 1.0f, 1.0f}, rgba);
  }
}
