#include "level/ControlScheme.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace {

const ComponentRegistration<ControlScheme> registration("ControlScheme", [](auto& type) {
  type.Field("input", &ControlScheme::input).Field("controls", &ControlScheme::controls);
});

}  // namespace

void ControlScheme::Awake() {
  InputSystem* driving = input.get();
  if (!driving) return;
  sceneScheme_ = driving->controllType;
  scheme_ = Wanted();
  driving->controllType = scheme_;
  Show(controls, onScreen());
}

void ControlScheme::Start() {
  attempt_.Bind(Engine::Get());
}

void ControlScheme::Update() {
  InputSystem* driving = input.get();
  const InputType wanted = Wanted();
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

InputType ControlScheme::Wanted() const {
  const Input* device = Input::Current();
  if (!device) return sceneScheme_;
  if (device->touchOnlyDevice()) return InputType::Mobile;
  const uint64_t touched = device->lastPress(InputSource::Finger);
  const uint64_t pressed =
      std::max(device->lastPress(InputSource::Keyboard), device->lastPress(InputSource::Gamepad));
  if (touched == 0 && pressed == 0) return sceneScheme_;
  if (touched > pressed) return InputType::Mobile;
  // Keys pressed with a finger still down: the player uses both, the screen's controls stay.
  return scheme_ == InputType::Mobile && Input::touchCount() > 0 ? InputType::Mobile
                                                                 : InputType::Keyboard;
}
