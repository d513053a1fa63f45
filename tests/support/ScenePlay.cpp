/*
 * Advances an engine in steps of a sixtieth of a second and acts on scene objects by path. Opening
 * a scene, clicks, keys and pad buttons run their frames through the virtual Frames, so a
 * fixture's override takes part; the wait for a scene hands the engine to FramesUntil directly.
 */
#include "support/ScenePlay.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/FramesUntil.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

}  // namespace

void ScenePlay::Open(const std::string& scene) {
  // A failed assertion returns from Open alone; the calling test goes on unless it checks.
  ASSERT_TRUE(engine_.LoadSceneNow(scene)) << scene;
  Frames(habits_.framesAfterOpen);
}

void ScenePlay::Frames(int count) {
  for (int i = 0; i < count; ++i) engine_.Tick(kFrame);
}

void ScenePlay::FramesUntilScene(const std::string& name) {
  FramesUntil(engine_, [&] { return engine_.activeSceneName() == name; });
  ASSERT_EQ(engine_.activeSceneName(), name);
  Frames(habits_.framesAfterSwitch);
}

bool ScenePlay::Shown(const std::string& path) const {
  // Asked first, because At throws for a path that is not found.
  if (habits_.missingIsHidden && !engine_.Find(path)) return false;
  return At(path).activeInHierarchy();
}

std::string ScenePlay::TextOf(const std::string& path) const {
  return Get<Text>(path).text();
}

void ScenePlay::Click(const std::string& path) {
  Get<Button>(path).onClick.Invoke();
  Frames(habits_.framesAfterClick);
}

void ScenePlay::Key(KeyCode key) {
  engine_.GetOrAddSubsystem<Input>().Tap(key);
  Frames(2);
}

void ScenePlay::Pad(GamepadButton button) {
  Input& input = engine_.GetOrAddSubsystem<Input>();
  input.SetGamepadButton(button, true);
  // The button stays down across one tick, so a frame runs with it held.
  Frames(1);
  input.SetGamepadButton(button, false);
  Frames(2);
}

std::string ScenePlay::Focused() const {
  const UiSystem* ui = engine_.FindSubsystem<UiSystem>();
  const Selectable* widget = ui ? ui->focus().focused() : nullptr;
  return widget ? widget->sceneObject().path() : "(nothing)";
}
