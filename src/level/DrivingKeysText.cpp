/*
 * Builds the hint in OnEnable, so each enabling reads the saved keys afresh and starts again from
 * the untouched format. KeysAsWritten joins the four labels with nothing between them.
 */
#include "level/DrivingKeysText.h"

#include <string_view>

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "state/DrivingKeys.h"

namespace {

const ComponentRegistration<DrivingKeysText> registration(
    "DrivingKeysText",
    "Writes a hint that names the player's driving keys into the text on its object.",
    [](auto& type) {
      type.Field(
          "format", &DrivingKeysText::format,
          "The hint, with \"{keys}\" replaced by the four keys (forward, left, back, right).");
    });

constexpr std::string_view kPlaceholder = "{keys}";

std::string KeysAsWritten() {
  const DriveKeys keys = driving_keys::Saved();
  std::string written;
  for (DriveKey action : {DriveKey::Forward, DriveKey::Left, DriveKey::Back, DriveKey::Right}) {
    written += driving_keys::KeyLabel(keys[static_cast<size_t>(action)]);
  }
  return written;
}

}  // namespace

void DrivingKeysText::OnEnable() {
  Text* text = sceneObject().GetComponent<Text>();
  if (!text) return;
  std::string shown = format;
  const std::string keys = KeysAsWritten();
  // The search resumes behind the inserted keys, so text that came from a key label is not
  // searched again and the loop ends even if a label held the placeholder.
  for (size_t at = shown.find(kPlaceholder); at != std::string::npos;
       at = shown.find(kPlaceholder, at + keys.size())) {
    shown.replace(at, kPlaceholder.size(), keys);
  }
  text->setText(shown);
}
