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

// Each smaller level averages the 2 x 2 texels above it, a row's pair first, each mean rounded
// half up (what the software driver's own generation gives, texel for texel).
TEST(SurfaceTexturesTest, SmallerLevelsAverageTwoByTwoRoundingEachPairHalfUp) {
  const std::vector<uint8_t> twoByTwo{1, 0, 0, 255, 2, 0, 0, 255, 3, 0, 0, 0, 4, 0, 0, 0};
  EXPECT_EQ(Texture::HalfLevel(twoByTwo, 2, 2), (std::vector<uint8_t>{3, 0, 0, 128}));
  // 3 x 1: the odd last column is dropped, the single row is its own neighbour.
  const std::vector<uint8_t> row{10, 20, 30, 40, 11, 21, 31, 41, 99, 99, 99, 99};
  EXPECT_EQ(Texture::HalfLevel(row, 3, 1), (std::vector<uint8_t>{11, 21, 31, 41}));
}

}  // namespace
