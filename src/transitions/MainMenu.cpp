/*
 * Puts up the loading object, if there is one, and asks the engine for the named scene, or quits
 * the application.
 */
#include "transitions/MainMenu.h"

#include "platform/app/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {

const ComponentRegistration<MainMenu> registration("MainMenu", [](auto& type) {
  type.Field("Loading", &MainMenu::Loading)
      .Operation("LoadLevel", &MainMenu::LoadLevel)
      .Operation("Exit", &MainMenu::Exit);
});

}  // namespace

void MainMenu::LoadLevel(std::string name) {
  // Loading may be unset; the scene is then requested with no loading screen.
  if (Loading) Loading->SetActive(true);
  Engine::Get().LoadScene(name);
}

void MainMenu::Exit() {
  Application::Quit();
}
