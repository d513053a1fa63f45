#include "level/ControlScheme.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace {

const ComponentRegistration<ControlScheme> registration(
    "ControlScheme",
    "Decides whether a level shows the on-screen controls or gives way to keys and pad, from the "
    "device and the player's last input.",
    [](auto& type) {
      type.Field("input", &ControlScheme::input, "The driving input that follows the scheme.")
          .Field("controls", &ControlScheme::controls, "The on-screen controls.");
    });

}  // namespace

Ref<ControlScheme> ControlScheme::current_;

void ControlScheme::Awake() {
  current_ = this;
  InputSystem* driving = input.get();
  if (!driving) return;
  sceneScheme_ = driving->controllType;
  scheme_ = AtCreation();
  driving->controllType = scheme_;
  Show(controls, onScreen());
}

void ControlScheme::Start() {
  attempt_.Bind(Engine::Get());
}

void ControlScheme::Update() {
  InputSystem* driving = input.get();
  const InputType wanted = WhilePlaying();
  if (!driving || wanted == scheme_) return;
  scheme_ = wanted;
  // Once the attempt is over its screens have taken the controls away for good.
  if (!attempt_.over()) Show(controls, onScreen());
  driving->SwitchControls(scheme_);  // after the controls show: it finds their gear control
}

bool ControlScheme::onScreenShown() const {
  const SceneObject* shown = controls.get();
  return shown && shown->activeInHierarchy();
}

// What the player used last before the level: the screen, or the keys or the pad (the menus'
// Enter included); the mouse tells nothing, a desktop's and a touch laptop's alike.
InputType ControlScheme::AtCreation() {
  const Input* device = Input::Current();
  if (!device) return sceneScheme_;
  touchesSeen_ = device->lastPress(InputSource::Finger);
  if (device->touchOnlyDevice()) return InputType::Mobile;
  const uint64_t pressed =
      std::max(device->lastPress(InputSource::Keyboard), device->lastPress(InputSource::Gamepad));
  if (touchesSeen_ == 0 && pressed == 0) return sceneScheme_;
  return touchesSeen_ > pressed ? InputType::Mobile : InputType::Keyboard;
}

// In the level: a new touch brings the on-screen controls, driving with the keys or the pad with
// no finger on the screen puts them away. Keys that only open a menu (Escape) change nothing.
InputType ControlScheme::WhilePlaying() {
  const Input* device = Input::Current();
  if (!device || device->touchOnlyDevice()) return scheme_;
  const uint64_t touched = device->lastPress(InputSource::Finger);
  if (touched != touchesSeen_) {
    touchesSeen_ = touched;
    return InputType::Mobile;
  }
  return DrivenByKeys() && Input::touchCount() == 0 ? InputType::Keyboard : scheme_;
}

// Only while the game runs: the arrows that move through a menu's buttons drive nothing.
bool ControlScheme::DrivenByKeys() {
  if (Time::timeScale() <= 0.0f) return false;
  return Input::GetAxisRaw("Vertical") != 0.0f || Input::GetAxisRaw("Horizontal") != 0.0f ||
         Input::GetKey(KeyCode::Space) || Input::GetKeyDown(KeyCode::R);
}
