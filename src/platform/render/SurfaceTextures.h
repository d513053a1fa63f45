#pragma once

#include <string_view>

#include "platform/render/Sprite.h"

// Pictures for the lot's surfaces: "Asphalt", "Paving", "Facade", "BayLines" and "LightPool".
// They are drawn at build time (surfaces/MakeSurfaces.cpp says what each shows) into the folder
// "surfaces" beside the program, and read from there the first time a material asks for one.
// A picture that cannot be read is logged once and stands in as one pixel of its main colour.
// Null for other names.
SpriteRef SurfaceTexture(std::string_view name);
