/*
 * Shows the key of each driving action and lets the player replace one. Rebind notes the action in
 * choosing_ and opens the prompt; Update then polls for a key and passes it to Take, where
 * driving_keys::Choose accepts or refuses it. The keys themselves are kept by driving_keys, and
 * the labels are read back from there.
 */
#include "garage/DrivingKeysPanel.h"

#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "state/DrivingKeys.h"

namespace {

const ComponentRegistration<DrivingKeysPanel> registration(
    "DrivingKeysPanel",
    "The settings' panel of driving keys: shows each action's key and takes a new one when the "
    "player presses it.",
    [](auto& type) {
      using P = DrivingKeysPanel;
      type.Field("keyLabels", &P::keyLabels,
                 "Each action's key, in the order forward, back, left, right.")
          .Field("prompt", &P::prompt, "The panel that waits for the new key.")
          .Field("promptText", &P::promptText, "Tells which action's key is being chosen.")
          .Field("status", &P::status,
                 "Tells what the last choice did (a swap, a refusal and why).")
          .Operation(
              "Rebind", &P::Rebind,
              "Waits for a new key for the given action (0 forward, 1 back, 2 left, 3 right).")
          .Operation("CancelRebind", &P::CancelRebind,
                     "Leaves the key as it was and closes the prompt.")
          .Operation("ResetKeys", &P::ResetKeys, "Brings back W/A/S/D.");
    });

}  // namespace

void DrivingKeysPanel::OnEnable() {
  ShowKeys();
  SetText(status, "");
}

void DrivingKeysPanel::Update() {
  if (choosing_ == DriveKey::Count) return;
  // The key that pressed the button is not the one chosen.
  if (!listening_) {
    listening_ = true;
    return;
  }
  const Input* input = Input::Current();
  // A missing Input counts as no key pressed, so the prompt just keeps waiting.
  const KeyCode key = input ? input->FirstKeyDown() : KeyCode::None;
  // Escape is "back": the prompt's back button cancels.
  if (key != KeyCode::None && key != KeyCode::Escape) Take(key);
}

void DrivingKeysPanel::Rebind(int32_t action) {
  if (action < 0 || action >= static_cast<int32_t>(kDriveKeyCount)) return;
  choosing_ = static_cast<DriveKey>(action);
  // The flag is still true after an earlier choice, so it has to be cleared for each new one.
  listening_ = false;
  SetText(promptText, std::string("Press a key for ") + driving_keys::ActionName(choosing_) +
                          " (Escape cancels)");
  Show(prompt, true);
}

void DrivingKeysPanel::CancelRebind() {
  // This is what stops Update from polling; hiding the prompt alone would not.
  choosing_ = DriveKey::Count;
  Show(prompt, false);
}

void DrivingKeysPanel::ResetKeys() {
  // Ends a pending choice first, so that the next key pressed is not bound over the restored keys.
  CancelRebind();
  driving_keys::Reset();
  ShowKeys();
  SetText(status, "The keys are back as they were at first");
}

void DrivingKeysPanel::Take(KeyCode key) {
  const driving_keys::Outcome outcome = driving_keys::Choose(choosing_, key);
  // After a refusal choosing_ stays set, so the prompt shows the reason and the next key is tried.
  if (!outcome.taken) return SetText(promptText, outcome.message);
  CancelRebind();
  // A swap changes two actions' keys, so all labels are written again.
  ShowKeys();
  SetText(status, outcome.message);
}

void DrivingKeysPanel::ShowKeys() const {
  const DriveKeys keys = driving_keys::Saved();
  for (size_t i = 0; i < keyLabels.size() && i < keys.size(); ++i) {
    SetText(keyLabels[i], driving_keys::KeyLabel(keys[i]));
  }
}
