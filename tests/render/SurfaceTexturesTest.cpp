#include <gtest/gtest.h>

#include "platform/render/SurfaceTextures.h"
#include "support/Journal.h"

namespace {

// The pictures the build drew are read whole, each at its size, ready for mipmapping; other
// names are no surface.
TEST(SurfaceTexturesTest, TheBuildsPicturesAreReadAtTheirSizes) {
  LogLines log;
  const struct {
    const char* name;
    int32_t side;
    uint8_t firstAlpha;  // of the pixel at the lower left
  } cases[] = {{"Asphalt", 512, 255},
               {"Paving", 128, 255},
               {"Facade", 128, 191},  // the floor slab's line
               {"BayLines", 256, 255},
               {"LightPool", 64, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SpriteRef sprite = SurfaceTexture(c.name);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, c.name);
    EXPECT_EQ(sprite->texture->width, c.side);
    EXPECT_EQ(sprite->texture->height, c.side);
    EXPECT_TRUE(sprite->texture->mipmaps);
    ASSERT_EQ(sprite->texture->rgba.size(), static_cast<size_t>(c.side) * c.side * 4);
    EXPECT_EQ(sprite->texture->rgba[3], c.firstAlpha);
    EXPECT_EQ(SurfaceTexture(c.name), sprite);  // read once
  }
  EXPECT_EQ(SurfaceTexture("Gravel"), nullptr);
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
