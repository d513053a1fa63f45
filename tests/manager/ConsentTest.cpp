/*
 * Checks how garage starts behave before and after consent, how the toggles treat a child of an
 * inactive parent, which page the rating button opens and that the global manager pointer clears
 * itself. Saved keys carry the state from one garage to the next, so a test destroys the old
 * garage and ticks before it opens another.
 */
#include <gtest/gtest.h>

#include "manager/Gamemanager.h"
#include "platform/engine/Engine.h"
#include "platform/net/Browser.h"
#include "state/SavedKeys.h"
#include "support/ManagerScene.h"
#include "support/StoreFixture.h"

namespace {

// A garage with only what consent, rating and the toggles use.
class ConsentTest : public ::testing::Test {
 protected:
  TemporaryStore store;
  TempDir assets;
  Engine engine{assets.path()};
  SceneObject* panel = nullptr;

  Gamemanager& OpenGarage() {
    auto root = std::make_unique<SceneObject>("Garage");
    auto& manager = root->AddComponent<Gamemanager>();
    manager.ismainmenu = true;
    auto consent = std::make_unique<SceneObject>("Consent");
    // Starts hidden, so a visible panel proves that the manager opened it.
    consent->SetActive(false);
    panel = &root->AddChild(std::move(consent));
    manager.mainMenusettings.gdprpanel = panel;
    engine.AddRoot(std::move(root));
    return manager;
  }
};

TEST_F(ConsentTest, UntilAcceptedEveryGarageStartAsksAgainAndRefillsTheTank) {
  keys::CarFuel.Set(-12);
  Gamemanager& first = OpenGarage();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(keys::CarFuel.Get(), 100);

  keys::CarFuel.Set(40);
  engine.Destroy(&first.sceneObject());
  engine.Tick(0.02);
  Gamemanager& second = OpenGarage();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(keys::CarFuel.Get(), 100);

  second.Gdpraccept();
  EXPECT_FALSE(panel->activeSelf());
  // The stored 4 marks consent as given; the third start therefore keeps 40 instead of refilling
  // to 100.
  EXPECT_EQ(keys::firstgdpr.Get(), 4);
  keys::CarFuel.Set(40);
  engine.Destroy(&second.sceneObject());
  engine.Tick(0.02);
  OpenGarage();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(keys::CarFuel.Get(), 40);
}

TEST_F(ConsentTest, TogglesLookAtTheOwnFlagAndRatingOpensTheStorePage) {
  Gamemanager& manager = OpenGarage();
  auto parent = std::make_unique<SceneObject>("Hidden");
  parent->SetActive(false);
  SceneObject& child = parent->AddChild(std::make_unique<SceneObject>("Child"));
  engine.AddRoot(std::move(parent));
  // Under an inactive parent the child is never visible, so a toggle has to go by the child's own
  // flag: off first, then on.
  manager.showhidegameobject(&child);
  EXPECT_FALSE(child.activeSelf());
  manager.showhidegameobject(&child);
  EXPECT_TRUE(child.activeSelf());
  manager.GameobjectInavtive(&child);
  EXPECT_FALSE(child.activeSelf());

  std::string opened;
  browser::SetOpener([&](std::string_view url) {
    opened = url;
    return true;
  });
  manager.rateUs();
  // The opener captures a local string by reference, so it must not outlive this test.
  browser::SetOpener({});
  // The store's web page: the desktop has no store app.
  EXPECT_EQ(opened, "https://play.google.com/store/apps/details?id=" +
                        std::string(browser::ApplicationIdentifier()));
}

TEST(GamemanagerInstance, ReadsNullOnceItsManagerIsDestroyed) {
  ManagerScene scene;
  Gamemanager& manager = scene.Started(/*mainMenu=*/true);
  EXPECT_EQ(Gamemanager::Instance.get(), &manager);
  // Destroys the component alone, not the object that carries it.
  scene.engine.Destroy(&manager);
  scene.Frames(1);
  EXPECT_EQ(Gamemanager::Instance.get(), nullptr);
}

}  // namespace
