#pragma once

#include <string_view>

#include "platform/render/Sprite.h"

// Pictures for the lot's surfaces, drawn in code the first time a material asks for them, so
// that no art has to be shipped. Each repeats seamlessly:
//   "Asphalt"   grain, worn lighter lanes, darker repaired patches and oil stains
//   "Paving"    square slabs with joints, each slab its own shade
//   "Facade"    one storey and bay of a building: wall, window frame and glass
//   "BayLines"  one parking bay of a row: its left line and its end line, on nothing
//   "LightPool" a round pool of light fading out to nothing, for additive ground light
// Null for other names.
SpriteRef SurfaceTexture(std::string_view name);
