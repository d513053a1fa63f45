/*
 * Compares the label's text with the last one heard and plays the sound when they differ, or on
 * the first look after the component is enabled.
 */
#include "platform/ui/TextTick.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"

namespace {

const ComponentRegistration<TextTick> registration(
    "TextTick",
    "Plays a sound whenever the text on its object comes into view or changes: the tick of a "
    "countdown.",
    [](auto& type) { type.Field("sound", &TextTick::sound, "The tick."); });

}  // namespace

void TextTick::OnEnable() {
  text_ = sceneObject().GetComponent<Text>();
  shown_ = false;
}

void TextTick::LateUpdate() {
  const Text* text = text_.get();
  // OnEnable clears shown_, so even an unchanged text sounds once more.
  if (!text || (shown_ && text->text() == heard_)) return;
  shown_ = true;
  heard_ = text->text();
  if (AudioSource* source = sound.get()) source->Play();
}
