/*
 * Checks that TextTick plays its sound when its text appears or changes, and stays quiet
 * otherwise. Each step sets visibility and text, runs one frame and asks whether the sound
 * started.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTick.h"
#include "support/TempDir.h"

namespace {

TEST(TextTick, TicksWhenTheTextComesIntoViewAndAtEveryChangeOnly) {
  TempDir assets;
  Engine engine(assets.path());
  SceneObject& digits = engine.CreateObject("Digits");
  auto& text = digits.AddComponent<Text>();
  auto& sound = digits.AddComponent<AudioSource>();
  sound.clip = AudioClip::Named("Click");
  // Otherwise the source could start by itself and pass for a tick.
  sound.playOnAwake = false;
  digits.AddComponent<TextTick>().sound = &sound;
  text.setText("3");
  auto ticked = [&] {
    engine.Tick(0.25);  // longer than the click
    const bool playing = sound.isPlaying();
    // Stopped after reading, so that the next step cannot see this one's sound.
    sound.Stop();
    return playing;
  };
  struct Step {
    const char* text;
    bool shown;
    bool tick;
  };
  // The hidden "2" is silent, and the same "2" ticks again when shown.
  const Step steps[] = {{"3", true, true},   {"3", true, false}, {"2", true, true},
                        {"2", false, false}, {"2", true, true},  {"1", true, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.text << (s.shown ? " shown" : " hidden"));
    digits.SetActive(s.shown);
    text.setText(s.text);
    EXPECT_EQ(ticked(), s.tick);
  }
}

}  // namespace
