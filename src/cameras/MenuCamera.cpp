/*
 * Tests the active scene's name once, in Start; the match is case-sensitive and may fall anywhere,
 * so "Garage2" counts and "garage" does not.
 */
#include "cameras/MenuCamera.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {

const ComponentRegistration<MenuCamera> registration(
    "MenuCamera", "Switches its object off in any scene whose name contains \"Garage\".",
    [](auto&) {});

}  // namespace

void MenuCamera::Start() {
  if (Engine::Get().activeSceneName().find("Garage") != std::string::npos) {
    sceneObject().SetActive(false);
  }
}
