/*
 * Registers operations for buttons that switch an object's active flag or change the scene.
 * LoadLevel asks the engine directly, while GoMainMenu starts a routine that shows the loading
 * screen and then waits on an asynchronous load.
 */
#include "transitions/PhoneMenu.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {

const ComponentRegistration<PhoneMenu> registration(
    "PhoneMenu", "Menu buttons that show, hide or toggle objects and load scenes.", [](auto& type) {
      type.Field("loading", &PhoneMenu::loading, "The loading screen.")
          .Operation("SetTrue", &PhoneMenu::SetTrue, "Shows the given object.")
          .Operation("SetFalse", &PhoneMenu::SetFalse, "Hides the given object.")
          .Operation("ToggleObject", &PhoneMenu::ToggleObject,
                     "Shows the given object when its own flag is off, hides it when on.")
          .Operation("LoadLevel", &PhoneMenu::LoadLevel, "Loads the named scene at once.")
          .Operation("GoMainMenu", &PhoneMenu::GoMainMenu,
                     "Loads the named scene behind the loading screen.");
    });

}  // namespace

void PhoneMenu::SetTrue(SceneObject* target) {
  if (target) target->SetActive(true);
}

void PhoneMenu::SetFalse(SceneObject* target) {
  if (target) target->SetActive(false);
}

void PhoneMenu::ToggleObject(SceneObject* target) {
  // An object whose flag is on under a hidden parent is therefore switched off, although it was
  // not visible before.
  if (target) target->SetActive(!target->activeSelf());
}

void PhoneMenu::LoadLevel(std::string name) {
  Engine::Get().LoadScene(name);
}

void PhoneMenu::GoMainMenu(std::string sceneToLoad) {
  // The name is moved into the routine's own parameter, so it outlives this call.
  StartRoutine(LoadAsyncMainMenuScene(std::move(sceneToLoad)));
}

Routine PhoneMenu::LoadAsyncMainMenuScene(std::string sceneToLoad) {
  if (loading) loading->SetActive(true);
  // The loading screen is switched on before the load is requested; the loop then checks once a
  // frame until the load is done.
  const auto operation = Engine::Get().LoadSceneAsync(sceneToLoad);
  while (!operation->isDone()) co_await WaitForNextFrame{};
}
