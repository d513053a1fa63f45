#pragma once

#include <array>
#include <cstdint>
#include <string>

// The bytes of a PNG picture of `width` × `height` pixels, all of one RGBA colour, as a web
// server would send it.
std::string PngOf(int width, int height, std::array<uint8_t, 4> rgba);
