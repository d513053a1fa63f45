/*
 * Puts the reason on the failure screen, quietly doing nothing when the screen, its "Reason" child
 * or the Text is absent.
 */
#include "platform/parking/FailureReason.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

void ShowFailureReason(SceneObject* failureScreen, std::string_view reason) {
  if (!failureScreen) return;
  if (SceneObject* line = failureScreen->Find("Reason")) {
    if (Text* text = line->GetComponent<Text>()) text->setText(reason);
  }
}
