#include "support/ScenePlay.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

}  // namespace

void ScenePlay::Open(const std::string& scene) {
  ASSERT_TRUE(engine_.LoadSceneNow(scene)) << scene;
  Frames(habits_.framesAfterOpen);
}

void ScenePlay::Frames(int count) {
  for (int i = 0; i < count; ++i) engine_.Tick(kFrame);
}

bool ScenePlay::Shown(const std::string& path) const {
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
