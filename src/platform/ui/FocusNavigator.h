#pragma once

#include <bitset>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/ui/UiRect.h"

class Button;
class Dropdown;
class FocusScope;
class Selectable;
class UiSystem;

// The keyboard and gamepad focus of the UI. It moves between the widgets a pointer could press
// right now: enabled, interactable and navigable selectables that the UI's hit test reaches at
// their centre (or, scrolled out of a view, whose view is reachable), so that the top-most
// panel holds the focus without any wiring. Arrows, the D-pad and the left stick move it to the
// nearest widget in that direction; Enter, Space and pad A press it; Escape (and pad Start, which
// reads as Escape) and pad B press the top-most scope's back button.
//
// Keys and the pad reach the focus only while a focus scope is active and reachable (menus and
// panels have one, a level's driving screen has none): during play the arrows, the stick, Space
// and pad A drive the car and press nothing. The focus is shown (a ring, and the widget's
// highlight) only from a navigation press on, and hidden again by the next pointer press; the
// first navigation press only shows the focus. Enter, Space and pad A press the focus whether it
// is shown or not, so a panel's first selected widget takes the very first press.
//
// A panel takes only presses that begin after it became the top-most: a key, button or stick
// direction held at that moment (the brake held through the hit that fails a level) counts again
// once it has been let go.
//
// Panels: when a panel with a focus scope becomes the top-most, the focus goes to its first
// selected widget and comes back to where it was once the panel closes. A focus that vanishes
// otherwise goes to the widget nearest to where it was, or to the first one in reading order.
class FocusNavigator {
 public:
  FocusNavigator(UiSystem& ui, Input& input);

  Selectable* focused() const;
  bool shown() const { return shown_; }
  // This frame's Escape or pad B closed a list or pressed a back button: what else answers those
  // (a pause key) leaves it alone.
  bool backTaken() const { return backTaken_; }
  void Focus(Selectable* widget);

  // After the UI's layout and pointer events of the frame.
  void Update(bool pointerPressed);
  // After a fresh layout later in the frame: the focus goes to a panel that opened (or back from
  // one that closed) since the frame's pointer events, without waiting for the next frame.
  void FollowPanels();
  // The ring around the focused widget, clipped like it.
  void BuildRing(DrawList& list) const;

 private:
  struct Candidate {
    Selectable* widget;
    glm::vec2 centre;
  };
  // The inputs a panel reacts to, each of which may be held from before the panel came up.
  enum class Press : uint8_t { Up, Down, Left, Right, Return, Space, PadA, PadB, Escape, Count };
  struct Beneath {
    Ref<FocusScope> scope;  // null: the screen without a scope
    Ref<Selectable> focus;
  };

  // Every widget the focus could take now; built only when the focus has to choose.
  void Collect();
  std::optional<glm::vec2> SpotOf(const Selectable* widget) const;
  // The UI's hit test reaches the widget placed at `rect`, drawn inside `clip`.
  bool Reachable(const Selectable& widget, const UiRect& rect,
                 const std::optional<ClipRect>& clip) const;
  FocusScope* TopScope() const;
  void FollowScopes();
  bool Reveal(FocusScope* top);
  void FocusFirstOf(FocusScope* scope);
  void Recover();
  bool Held(Press press) const;
  void MarkHeldAsStale();
  void ForgetReleased();
  // Pressed this frame, and not held from before the top-most panel came up.
  bool Fresh(Press press) const;
  NavigationStep FreshStep() const;
  void HandleKeys();
  bool HandleList(Dropdown& list, NavigationStep step, bool submit);
  Button* BackButton() const;
  Selectable* Neighbour(Selectable* from, glm::vec2 at, NavigationStep step);
  void Highlight();

  UiSystem& ui_;
  Input& input_;
  std::vector<Candidate> candidates_;
  std::vector<Beneath> beneath_;
  Ref<Selectable> focus_;
  Ref<Selectable> highlighted_;
  Ref<FocusScope> top_;
  std::optional<glm::vec2> lastSpot_;
  bool shown_ = false;
  bool backTaken_ = false;
  std::bitset<static_cast<size_t>(Press::Count)> stale_;
};
