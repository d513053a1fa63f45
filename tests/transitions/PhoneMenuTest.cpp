/*
 * Tests the menu component on a small object tree that is built anew for each test and put into a
 * real engine. One test checks that showing, hiding and toggling follow an object's own flag; the
 * others load the "Sandbox" scene, behind a loading screen over many frames or directly within
 * one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/engine/Engine.h"
#include "support/Journal.h"
#include "support/StoreFixture.h"
#include "transitions/PhoneMenu.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class PhoneMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto root = std::make_unique<SceneObject>("Menu");
    menu = &root->AddComponent<PhoneMenu>();
    hidden = &root->AddChild(std::make_unique<SceneObject>("Hidden"));
    hidden->SetActive(false);
    inner = &hidden->AddChild(std::make_unique<SceneObject>("Inner"));
    loading = &root->AddChild(std::make_unique<SceneObject>("Loading"));
    loading->SetActive(false);
    menu->loading = loading;
    // The tree is complete and wired before the engine gets it. The pointers kept above stay good
    // because only ownership moves.
    engine.AddRoot(std::move(root));
  }

  // Declared before the engine, so the temporary store is current when the engine is made and
  // until it is gone.
  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
  PhoneMenu* menu = nullptr;
  SceneObject* hidden = nullptr;
  SceneObject* inner = nullptr;  // active itself, under the inactive `hidden`
  SceneObject* loading = nullptr;
};

TEST_F(PhoneMenuTest, ShowsHidesAndTogglesByTheObjectsOwnFlag) {
  menu->SetFalse(hidden);
  EXPECT_FALSE(hidden->activeSelf());
  menu->SetTrue(inner);
  EXPECT_TRUE(inner->activeSelf());
  menu->ToggleObject(inner);  // shown nowhere, yet active itself: toggling hides it
  EXPECT_FALSE(inner->activeSelf());
  menu->ToggleObject(inner);
  EXPECT_TRUE(inner->activeSelf());
  // `inner` is already active itself, so showing its parent is enough to make it visible.
  menu->SetTrue(hidden);
  EXPECT_TRUE(inner->activeInHierarchy());
  menu->SetFalse(nullptr);  // a button without a target does nothing
}

TEST_F(PhoneMenuTest, GoMainMenuShowsTheLoadingScreenAndLoadsBehindIt) {
  menu->GoMainMenu("Sandbox");
  EXPECT_TRUE(loading->activeSelf());
  // Ends as soon as the scene is active and gives up after 3000 frames, 50 seconds of game time.
  // The sleeps give the load at least 0.6 seconds of real time by then.
  for (int i = 0; i < 3000 && engine.activeSceneName() != "Sandbox"; ++i) {
    engine.Tick(kFrame);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_EQ(engine.activeSceneName(), "Sandbox");
  // The load took the menu's tree away, so the fixture's pointers into it must not be used from
  // here on.
  EXPECT_EQ(engine.Find("Menu"), nullptr);
}

TEST_F(PhoneMenuTest, LoadLevelLoadsAtOnceWithoutALoadingScreen) {
  menu->LoadLevel("Sandbox");
  // A single frame has to be enough here, unlike in the test above.
  engine.Tick(kFrame);
  EXPECT_EQ(engine.activeSceneName(), "Sandbox");
}

}  // namespace
