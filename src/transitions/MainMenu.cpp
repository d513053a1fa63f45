/*
 * Registers two menu operations: one puts up the loading screen and asks the engine for a scene,
 * the other quits the application.
 */
#include "transitions/MainMenu.h"

#include "platform/app/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {

const ComponentRegistration<MainMenu> registration(
    "MainMenu", "Menu buttons that leave for a scene behind a loading screen, or quit the game.",
    [](auto& type) {
      type.Field("Loading", &MainMenu::Loading, "The loading screen.")
          .Operation("LoadLevel", &MainMenu::LoadLevel,
                     "Loads the named scene behind the loading screen.")
          .Operation("Exit", &MainMenu::Exit, "Quits the game.");
    });

}  // namespace

void MainMenu::LoadLevel(std::string name) {
  // The loading screen is optional; with none set, the scene is requested all the same.
  if (Loading) Loading->SetActive(true);
  Engine::Get().LoadScene(name);
}

void MainMenu::Exit() {
  Application::Quit();
}
