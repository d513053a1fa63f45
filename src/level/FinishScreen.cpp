/*
 * Looks up the parking site by tag in Start and keeps the reference, so both button operations can
 * reach the site's hint through one shared helper.
 */
#include "level/FinishScreen.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {

const ComponentRegistration<FinishScreen> registration(
    "FinishScreen", "The finish screen's hint buttons: show and hide the parking manager's hint.",
    [](auto& type) {
      type.Operation("ShowHelper", &FinishScreen::ShowHelper, "Shows the parking manager's hint.")
          .Operation("HideHelper", &FinishScreen::HideHelper, "Hides the parking manager's hint.");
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
  // With no site bound, or a site that has no hint object, a press does nothing.
  if (!site) return;
  if (SceneObject* hint = site->Hint()) hint->SetActive(shown);
}
