#include "menu/ModalPanels.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace {

const ComponentRegistration<ModalPanels> registration(
    "ModalPanels",
    "The stack of open panels: \"back\" closes the top one, and game time stands still while any "
    "is open.",
    [](auto& type) {
      type.Field("onBack", &ModalPanels::onBack,
                 "Called on \"back\" with no panel open (pause in a level, the quit question in "
                 "the garage).")
          .Field("holdsGameTime", &ModalPanels::holdsGameTime,
                 "Stops game time while a panel is open.");
    });

}  // namespace

Ref<ModalPanels> ModalPanels::current_;

ModalPanels* ModalPanels::Current() {
  return current_.get();
}

const std::vector<FocusScope*>& ModalPanels::Open() {
  if (Engine* world = sceneObject().world()) {
    world->GetOrAddSubsystem<UiSystem>().ModalScopes(open_);
  } else {
    open_.clear();
  }
  return open_;
}

void ModalPanels::OnEnable() {
  current_ = this;
  ApplyGameTime(!Open().empty());
}

// Game time belongs to the next scene's panels.
void ModalPanels::OnDisable() {
  if (current_.get() == this) current_ = nullptr;
  Time::setTimeScale(1.0f);
}

// After the UI's keys: a back press that closed a panel there is done. While the next scene is
// on its way there is nothing to pause or leave.
void ModalPanels::Update() {
  if (!BackPressed() || Engine::Get().sceneSwitchPending()) return;
  const UiSystem* ui = Engine::Get().FindSubsystem<UiSystem>();
  if (ui && ui->focus().backTaken()) return;
  if (Open().empty()) onBack.Invoke();
}

// Panels open in any phase of the frame up to here (buttons, the finish check, a hit, a key):
// game time and the focus follow them before the frame ends.
void ModalPanels::LateUpdate() {
  const std::vector<FocusScope*>& open = Open();
  FocusScope* top = open.empty() ? nullptr : open.front();
  if (top != top_.get()) {
    top_ = top;
    if (UiSystem* ui = Engine::Get().FindSubsystem<UiSystem>()) ui->FollowPanels();
  }
  ApplyGameTime(top != nullptr);
}

bool ModalPanels::BackPressed() const {
  return Input::GetKeyDown(KeyCode::Escape) || Input::GetButtonDown(GamepadButton::East);
}

void ModalPanels::ApplyGameTime(bool panelOpen) {
  const bool held = holdsGameTime && panelOpen;
  Time::setTimeScale(held ? 0.0f : 1.0f);
}
