// Draws the game's icons at build time: parking.png (the application's icon, for the desktop's
// menus and the notifications; larger ones and a maskable one for the web app) and the
// notifications' small icons, into the folder given.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rgb {
  float r, g, b;
};

// Signed distance from a shape's edge in pixels (negative inside); p is centred on the picture.
using Shape = std::function<float(float x, float y)>;

float RoundedBox(float x, float y, float halfW, float halfH, float radius) {
  const float qx = std::abs(x) - halfW + radius, qy = std::abs(y) - halfH + radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Segment(float x, float y, float ax, float ay, float bx, float by) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * h, py - dy * h);
}

// The white "P" of the parking sign, `scale` times the plate's own letter (y grows downwards).
Shape Letter(float s, float scale) {
  return [s, scale](float x, float y) {
    x /= scale;
    y /= scale;
    const float stroke = s * 0.065f;
    const float stem = Segment(x, y, -s * 0.17f, -s * 0.28f, -s * 0.17f, s * 0.3f) - stroke;
    // The bowl: half a ring right of the stem, closed by two bars.
    const float cx = s * 0.05f, cy = -s * 0.1f, r = s * 0.18f;
    const float ring = std::abs(std::hypot(x - cx, y - cy) - r) - stroke;
    const float bowl = x >= cx ? ring : 1e9f;
    const float top = Segment(x, y, -s * 0.17f, cy - r, cx, cy - r) - stroke;
    const float bottom = Segment(x, y, -s * 0.17f, cy + r, cx, cy + r) - stroke;
    return std::min({stem, bowl, top, bottom}) * scale;
  };
}

void DrawSign(int n, std::vector<uint8_t>& rgba, const Shape& plate, const Shape& letter) {
  const float s = static_cast<float>(n);
  const Rgb blue{0.12f, 0.4f, 0.85f}, white{1.0f, 1.0f, 1.0f};
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float px = x + 0.5f - s * 0.5f, py = y + 0.5f - s * 0.5f;
      const float inPlate = std::clamp(0.5f - plate(px, py), 0.0f, 1.0f);
      const float inLetter = std::clamp(0.5f - letter(px, py), 0.0f, 1.0f);
      uint8_t* out = &rgba[(static_cast<size_t>(y) * n + x) * 4];
      const float channels[3] = {blue.r + (white.r - blue.r) * inLetter,
                                 blue.g + (white.g - blue.g) * inLetter,
                                 blue.b + (white.b - blue.b) * inLetter};
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::lround(channels[c] * 255));
      out[3] = static_cast<uint8_t>(std::lround(inPlate * 255));
    }
  }
}

// A parking sign: a blue rounded square with a white "P".
void DrawAppIcon(int n, std::vector<uint8_t>& rgba) {
  const float s = static_cast<float>(n);
  const Shape plate = [s](float x, float y) {
    return RoundedBox(x, y, s * 0.47f, s * 0.47f, s * 0.16f);
  };
  DrawSign(n, rgba, plate, Letter(s, 1.0f));
}

// The home screens' own mask (a circle, a squircle, a rounded square) cuts this one: blue to
// every edge, and the letter small enough to stay within the central circle of 80 % of the width
// that every mask keeps.
void DrawMaskableIcon(int n, std::vector<uint8_t>& rgba) {
  const float s = static_cast<float>(n);
  const Shape plate = [](float, float) { return -1e9f; };
  DrawSign(n, rgba, plate, Letter(s, 0.72f));
}

// A crown, white on transparent, as small notification icons are drawn.
void DrawPrincessIcon(int n, std::vector<uint8_t>& rgba) {
  const float s = static_cast<float>(n);
  const Shape crown = [s](float x, float y) {
    const float band = RoundedBox(x, y - s * 0.22f, s * 0.36f, s * 0.08f, s * 0.03f);
    float points = 1e9f;
    for (float tip : {-0.34f, 0.0f, 0.34f}) {
      points = std::min(points,
                        Segment(x, y, tip * s, -s * 0.26f, tip * s * 0.6f, s * 0.16f) - s * 0.07f);
    }
    const float jewels = std::hypot(x, y + s * 0.32f) - s * 0.06f;
    return std::min({band, points, jewels});
  };
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float coverage =
          std::clamp(0.5f - crown(x + 0.5f - s * 0.5f, y + 0.5f - s * 0.5f), 0.0f, 1.0f);
      uint8_t* out = &rgba[(static_cast<size_t>(y) * n + x) * 4];
      out[0] = out[1] = out[2] = 255;
      out[3] = static_cast<uint8_t>(std::lround(coverage * 255));
    }
  }
}

bool Write(const std::string& file, int n,
           const std::function<void(int, std::vector<uint8_t>&)>& draw) {
  std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4);
  draw(n, rgba);
  return stbi_write_png(file.c_str(), n, n, 4, rgba.data(), n * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 64;
  }
  const std::string folder = argv[1];
  // parking-N.png: the desktop's hicolor sizes (the installed game's menus, the window) and the
  // web app's icons for a phone's home screen (192, 512, and the maskable one a home screen cuts
  // to its own shape).
  bool written = Write(folder + "/parking.png", 128, DrawAppIcon) &&
                 Write(folder + "/princess.png", 64, DrawPrincessIcon);
  for (int size : {48, 64, 128, 192, 256, 512}) {
    written =
        written && Write(folder + "/parking-" + std::to_string(size) + ".png", size, DrawAppIcon);
  }
  written = written && Write(folder + "/parking-maskable-512.png", 512, DrawMaskableIcon);
  if (!written) std::fprintf(stderr, "cannot write the icons into %s\n", folder.c_str());
  return written ? 0 : 1;
}
