#include "level/FinishScreen.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {

const ComponentRegistration<FinishScreen> registration("FinishScreen", [](auto& type) {
  type.Operation("ShowHelper", &FinishScreen::ShowHelper)
      .Operation("HideHelper", &FinishScreen::HideHelper);
});

}  // namespace

void FinishScreen::Start() {
  site_.BindByTag(*sceneObject().world());
}

void FinishScreen::ShowHelper() {
  ShowHint(true);
}

void FinishScreen::HideHelper() {
  ShowHint(false);
}

void FinishScreen::ShowHint(bool shown) {
  ParkingSite* site = site_.get();
  if (!site) return;
  if (SceneObject* hint = site->Hint()) hint->SetActive(shown);
}
