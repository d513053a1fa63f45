#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/net/RemoteAddress.h"
#include "platform/ui/Image.h"
#include "promotion/loadimages.h"
#include "support/Journal.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The loader the garage holds, carried through the shipped scenes with remote settings off: only
// its search for the promotion image runs.
class LoadimagesTest : public ::testing::Test {
 protected:
  void Open(const char* scene) {
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    Frames(3);  // longer than the loader's wait
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Tick(kFrame);
  }
  loadimages& Loader() const { return *engine.Find("loadimages")->GetComponent<loadimages>(); }
  Image* ImageAt(const char* path) const { return engine.Find(path)->GetComponent<Image>(); }

  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
};

TEST_F(LoadimagesTest, CheckscenePicksTheLevelsPromotionImageOnceInTheSceneNamedGame) {
  remote_address::SetBase({});
  Open("Garage");
  loadimages& loader = Loader();
  EXPECT_EQ(loader.imgIchhar.get(), ImageAt("Menu/Promotion"));
  EXPECT_TRUE(loader.alowdelay);
  Open("Sandbox");
  EXPECT_TRUE(loader.alowdelay);
  Open("Game");
  EXPECT_FALSE(loader.alowdelay);
  EXPECT_EQ(loader.imgIchhar.get(), ImageAt("Hud/Promotion"));
  // Taken once: a later image with the tag is left alone.
  engine.Find("Hud/Promotion")->setTag("Untagged");
  auto another = std::make_unique<SceneObject>("Another");
  another->setTag("ichhar");
  another->AddComponent<Image>();
  engine.AddRoot(std::move(another));
  Frames(3);
  EXPECT_EQ(loader.imgIchhar.get(), ImageAt("Hud/Promotion"));
}

TEST_F(LoadimagesTest, CheckscenesSearchEndsWhenTheSceneNamedGameHasNoPromotionImage) {
  remote_address::SetBase({});
  Open("Garage");
  loadimages& loader = Loader();
  ASSERT_TRUE(engine.LoadSceneNow("Game"));
  engine.Find("Hud/Promotion")->setTag("Untagged");
  Frames(3);
  EXPECT_TRUE(loader.alowdelay);
  engine.Find("Hud/Promotion")->setTag("ichhar");
  Frames(3);
  EXPECT_TRUE(loader.alowdelay);  // the search ended: it does not look again
}

}  // namespace
