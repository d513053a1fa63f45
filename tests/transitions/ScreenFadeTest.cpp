#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "state/SavedKeys.h"
#include "support/ManagerScene.h"
#include "transitions/Fortest.h"

namespace {

enum class Kind { Manager, Stand };

const char* Name(Kind kind) {
  return kind == Kind::Manager ? "game manager" : "stand-alone fade";
}

// Either owner of the fade, with the same widgets, reached through the same operations.
struct FadeOwner {
  ManagerScene scene;
  Kind kind = Kind::Manager;
  Component* owner = nullptr;
  Image* image = nullptr;
  SceneObject* page = nullptr;
  std::vector<SceneObject*> wheels;
  Ref<Slider> slider;
  bool* loadingison = nullptr;

  void testfade() {
    if (kind == Kind::Manager) return static_cast<Gamemanager*>(owner)->testfade();
    static_cast<Fortest*>(owner)->testfade();
  }
  Routine FadeAndLoadScene(FadeDirection direction, std::string scene) {
    if (kind == Kind::Manager) {
      return static_cast<Gamemanager*>(owner)->FadeAndLoadScene(direction, std::move(scene));
    }
    return static_cast<Fortest*>(owner)->FadeAndLoadScene(direction, std::move(scene));
  }
  void LoadLevel(FadeDirection direction, std::string scene) {
    if (kind == Kind::Manager) {
      return static_cast<Gamemanager*>(owner)->LoadLevel(direction, std::move(scene));
    }
    static_cast<Fortest*>(owner)->LoadLevel(direction, std::move(scene));
  }

  void WriteScene(const std::string& name, const nlohmann::json& json) {
    std::filesystem::create_directories(scene.assets.path() / "scenes");
    std::ofstream(scene.assets.path() / "scenes" / (name + ".json")) << json.dump();
  }
};

// An owner enabled in a running engine; its fade-out has just started.
std::unique_ptr<FadeOwner> Enabled(Kind kind, bool ismainmenu, float fadeSpeed,
                                   bool loadingison = false) {
  auto f = std::make_unique<FadeOwner>();
  f->kind = kind;
  ManagerWidgets& w = f->scene.Build(ismainmenu);
  f->image = w.fadeImage;
  f->page = w.loadingpage;
  f->wheels = w.wheels;
  f->slider = w.slider;
  f->image->color = {0.2f, 0.3f, 0.4f, 1.0f};
  if (kind == Kind::Manager) {
    Gamemanager& m = *w.manager;
    m.fadesence.fadeSpeed = fadeSpeed;
    m.fadesence.loadingison = loadingison;
    keys::firstgdpr.Set(4);
    f->owner = &m;
    f->loadingison = &m.fadesence.loadingison;
  } else {
    // The same widgets, driven by a stand-alone component instead of a manager.
    w.manager->fadesence = FadeSence{};
    w.manager->setEnabled(false);
    Fortest& t = w.root->AddChild(std::make_unique<SceneObject>("Fortest")).AddComponent<Fortest>();
    t.fadeOutUIImage = w.fadeImage;
    t.fadeSpeed = fadeSpeed;
    t.ismainmenu = ismainmenu;
    t.loadingison = loadingison;
    t.loadingpage = w.loadingpage;
    for (SceneObject* wheel : w.wheels) t.whele.push_back(wheel);
    t.slider = w.slider;
    f->owner = &t;
    f->loadingison = &t.loadingison;
  }
  f->scene.Open();
  return f;
}

float ZDegrees(const SceneObject& object) {
  const glm::quat q = object.transform().localRotation();
  return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

constexpr Kind kKinds[] = {Kind::Manager, Kind::Stand};

// Notes each new value of a slider after the frame's routines have run.
class BarProbe : public Component {
 public:
  void Watch(Ref<Slider> slider, std::vector<float>& seen) {
    slider_ = std::move(slider);
    seen_ = &seen;
  }
  void LateUpdate() override {
    if (!slider_) return;
    const float value = slider_->value();
    if (seen_->empty() || seen_->back() != value) seen_->push_back(value);
  }

 private:
  Ref<Slider> slider_;
  std::vector<float>* seen_ = nullptr;
};

TEST(ScreenFade, OutStepsTheAlphaDownFromOneAndEndsWithTheImageDisabled) {
  for (const Kind kind : kKinds) {
    SCOPED_TRACE(Name(kind));
    auto f = Enabled(kind, /*ismainmenu=*/false, /*fadeSpeed=*/1.0f);
    EXPECT_EQ(f->image->color.a, 1.0f);  // the first step runs at once
    // Each frame writes the alpha the previous step reached: 0.25 s of a 1 s fade a frame.
    for (const float alpha : {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}) {
      f->scene.Frames(1);
      EXPECT_EQ(f->image->color.a, alpha);
      EXPECT_TRUE(f->image->enabled());
    }
    f->scene.Frames(1);
    EXPECT_FALSE(f->image->enabled());
    EXPECT_EQ(f->image->color.a, 0.0f);
    EXPECT_EQ(f->image->color.r, 0.2f);  // only the alpha changes
    EXPECT_EQ(f->image->color.b, 0.4f);

    // In: enabled at once, up to 1, and it stays enabled at the last alpha of at most 1.
    f->testfade();
    EXPECT_TRUE(f->image->enabled());
    EXPECT_EQ(f->image->color.a, 0.0f);
    for (const float alpha : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f}) {
      f->scene.Frames(1);
      EXPECT_EQ(f->image->color.a, alpha);
      EXPECT_TRUE(f->image->enabled());
    }
  }
}

TEST(ScreenFade, AtTheDefaultSpeedBothFadesEndAsTheyShould) {
  for (const Kind kind : kKinds) {
    SCOPED_TRACE(Name(kind));
    auto f = Enabled(kind, /*ismainmenu=*/false, /*fadeSpeed=*/0.8f);
    f->scene.Frames(60, 1.0 / 60.0);
    EXPECT_FALSE(f->image->enabled());
    EXPECT_LE(f->image->color.a, 1.0f / 48.0f);
    f->testfade();
    f->scene.Frames(60, 1.0 / 60.0);
    EXPECT_TRUE(f->image->enabled());
    EXPECT_LE(f->image->color.a, 1.0f);
    EXPECT_GT(f->image->color.a, 1.0f - 1.0f / 48.0f);
  }
}

TEST(ScreenFade, AtTimeScaleZeroNeitherTheFadeNorTheLoadingPauseEnds) {
  for (const Kind kind : kKinds) {
    SCOPED_TRACE(Name(kind));
    auto f = Enabled(kind, /*ismainmenu=*/false, /*fadeSpeed=*/1.0f);
    f->WriteScene("Next", {{"objects", {{{"name", "NextRoot"}}}}});
    Time::setTimeScale(0.0f);
    f->scene.Frames(200);
    EXPECT_TRUE(f->image->enabled());
    EXPECT_EQ(f->image->color.a, 1.0f);

    Time::setTimeScale(1.0f);
    f->scene.Frames(6);
    f->owner->StartRoutine(f->FadeAndLoadScene(FadeDirection::Out, "Next"));
    f->scene.Frames(5);
    ASSERT_TRUE(f->page->activeSelf());
    Time::setTimeScale(0.0f);  // paused in the two seconds before the switch
    f->scene.Frames(200);
    EXPECT_EQ(f->scene.engine.activeSceneName(), "");
    EXPECT_EQ(f->scene.engine.Find("NextRoot"), nullptr);
  }
}

TEST(ScreenFade, FadeAndLoadShowsTheLoadingPageAndSwitchesTwoSecondsLater) {
  const struct {
    Kind kind;
    bool ismainmenu;
    bool presetSpinner;
    bool spins;
  } cases[] = {
      {Kind::Manager, false, false, false}, {Kind::Manager, true, false, true},
      {Kind::Manager, false, true, true},   {Kind::Stand, false, false, false},
      {Kind::Stand, true, false, true},     {Kind::Stand, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << Name(c.kind) << ", main menu " << c.ismainmenu
                                    << ", spinner set in the scene " << c.presetSpinner);
    auto f = Enabled(c.kind, c.ismainmenu, /*fadeSpeed=*/1.0f, c.presetSpinner);
    f->WriteScene("Next", {{"objects", {{{"name", "NextRoot"}}}}});
    f->scene.Frames(6);
    for (SceneObject* wheel : f->wheels) wheel->transform().setLocalRotation(glm::quat(1, 0, 0, 0));

    f->owner->StartRoutine(f->FadeAndLoadScene(FadeDirection::In, "Next"));
    int frames = 0;
    while (!f->page->activeSelf() && frames < 20) {
      EXPECT_EQ(*f->loadingison, c.presetSpinner);  // not before the fade has ended
      f->scene.Frames(1);
      ++frames;
    }
    ASSERT_TRUE(f->page->activeSelf());
    EXPECT_EQ(frames, 5);  // 0, 0.25 … 1.0 written, then the loop ends
    EXPECT_EQ(f->image->color.a, 1.0f);
    EXPECT_EQ(*f->loadingison, c.spins);
    const Clock& clock = f->scene.engine.clock();
    const double on = clock.time;
    const double onFixed = clock.fixedTime;
    const float before = ZDegrees(*f->wheels[0]);

    f->scene.Frames(7);  // 1.75 s
    EXPECT_EQ(f->scene.engine.activeSceneName(), "");
    // The game manager turns the wheels in its fixed steps, the stand-alone fade every frame.
    const double turning = c.kind == Kind::Manager ? clock.fixedTime - onFixed : clock.time - on;
    const float expected = before - (c.spins ? 20.0f * static_cast<float>(turning) : 0.0f);
    for (SceneObject* wheel : f->wheels) EXPECT_NEAR(ZDegrees(*wheel), expected, 1e-3);

    f->scene.Frames(1);  // 2 s
    EXPECT_EQ(f->scene.engine.activeSceneName(), "Next");
    EXPECT_NE(f->scene.engine.Find("NextRoot"), nullptr);
    EXPECT_EQ(f->scene.engine.Find("Gamemanager"), nullptr);
  }
}

TEST(ScreenFade, TheSpinnerRunsInTheFixedStepForTheManagerAndEveryFrameOtherwise) {
  for (const Kind kind : kKinds) {
    SCOPED_TRACE(Name(kind));
    auto f = Enabled(kind, /*ismainmenu=*/true, /*fadeSpeed=*/1.0f, /*loadingison=*/true);
    f->scene.Frames(1, 0.01);  // shorter than a fixed step: no fixed update yet
    const float turned = ZDegrees(*f->wheels[0]);
    if (kind == Kind::Manager) {
      EXPECT_EQ(turned, 0.0f);
    } else {
      EXPECT_NEAR(turned, -0.2f, 1e-4);
    }
    f->scene.Frames(1, 0.01);
    EXPECT_NEAR(ZDegrees(*f->wheels[0]), -0.4f, 1e-4);  // both after a fixed step's time
  }
}

TEST(ScreenFade, LoadLevelSwitchesAsynchronouslyWithTheBarFollowingTheProgress) {
  // 1,024 objects build in four frames of 256: reported progress 0.225, 0.45, 0.675, then done.
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < 1024; ++i) objects.push_back({{"name", "Obj" + std::to_string(i)}});
  for (const Kind kind : kKinds) {
    SCOPED_TRACE(Name(kind));
    auto f = Enabled(kind, /*ismainmenu=*/false, /*fadeSpeed=*/1.0f);
    f->WriteScene("Big", {{"objects", objects}});
    f->scene.Frames(6);
    f->LoadLevel(FadeDirection::In, "Big");
    f->scene.Frames(5);
    ASSERT_TRUE(f->page->activeSelf());
    f->scene.Frames(7);
    EXPECT_EQ(f->scene.engine.activeSceneName(), "");

    // What the bar shows at the end of each frame, up to the switch that takes it away.
    std::vector<float> bar;
    f->scene.w.root->AddComponent<BarProbe>().Watch(f->slider, bar);
    for (int frame = 0; frame < 10000 && f->slider; ++frame) {
      f->scene.Frames(1);
      if (f->slider && f->slider->value() == 0.0f) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the file is read aside
      }
    }
    EXPECT_EQ(f->scene.engine.activeSceneName(), "Big");
    EXPECT_EQ(f->scene.engine.rootCount(), 1024u);
    ASSERT_EQ(bar.size(), 4u) << testing::PrintToString(bar);
    EXPECT_FLOAT_EQ(bar[0], 0.0f);
    EXPECT_FLOAT_EQ(bar[1], 0.25f);
    EXPECT_FLOAT_EQ(bar[2], 0.5f);  // 0.45 reported
    EXPECT_FLOAT_EQ(bar[3], 0.75f);
  }
}

}  // namespace
