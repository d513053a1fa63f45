#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

// The settings' panel of driving keys: each action's key, named as the player's keyboard prints
// it. Choosing a new one opens `prompt` (a modal panel, so the menus' keys stop moving the focus)
// and takes the next key pressed; Escape, pad B or its Cancel button leave the key as it was. A
// key another action has swaps with it, a key the game reads for something else is refused with
// the reason, and "Reset keys" brings back W/A/S/D.
class DrivingKeysPanel : public Component {
 public:
  std::vector<Ref<Text>> keyLabels;  // in the order forward, back, left, right
  Ref<SceneObject> prompt;
  Ref<Text> promptText;
  Ref<Text> status;  // what the last choice did

  void OnEnable() override;
  void Update() override;

  // The buttons: an action's key (0 forward … 3 right), the prompt's Cancel, "Reset keys".
  void Rebind(int32_t action);
  void CancelRebind();
  void ResetKeys();

 private:
  void Take(KeyCode key);
  void ShowKeys() const;

  DriveKey choosing_ = DriveKey::Count;  // Count: none
  bool listening_ = false;               // from the frame after the press that opened the prompt
};
