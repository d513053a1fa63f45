/*
 * Switches objects on and off for menu buttons and loads scenes in two ways: LoadLevel makes a
 * single request to the engine, while GoMainMenu starts a routine on this component that shows the
 * loading object and waits out an asynchronous load.
 */
#include "transitions/PhoneMenu.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {

const ComponentRegistration<PhoneMenu> registration("PhoneMenu", [](auto& type) {
  type.Field("loading", &PhoneMenu::loading)
      .Operation("SetTrue", &PhoneMenu::SetTrue)
      .Operation("SetFalse", &PhoneMenu::SetFalse)
      .Operation("ToggleObject", &PhoneMenu::ToggleObject)
      .Operation("LoadLevel", &PhoneMenu::LoadLevel)
      .Operation("GoMainMenu", &PhoneMenu::GoMainMenu);
});

}  // namespace

void PhoneMenu::SetTrue(SceneObject* target) {
  // A button with no target set does nothing.
  if (target) target->SetActive(true);
}

void PhoneMenu::SetFalse(SceneObject* target) {
  if (target) target->SetActive(false);
}

void PhoneMenu::ToggleObject(SceneObject* target) {
  if (target) target->SetActive(!target->activeSelf());
}

void PhoneMenu::LoadLevel(std::string name) {
  Engine::Get().LoadScene(name);
}

void PhoneMenu::GoMainMenu(std::string sceneToLoad) {
  StartRoutine(LoadAsyncMainMenuScene(std::move(sceneToLoad)));
}

Routine PhoneMenu::LoadAsyncMainMenuScene(std::string sceneToLoad) {
  // Shown before the request, so that it is up during the frames the load takes.
  if (loading) loading->SetActive(true);
  const auto operation = Engine::Get().LoadSceneAsync(sceneToLoad);
  while (!operation->isDone()) co_await WaitForNextFrame{};
}
