#include "platform/render/Mesh.h"

#include <cmath>
#include <mutex>
#include <numbers>

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
const glm::vec4 kPaint(1, 1, 1, 0);  // takes the material's colour
const glm::vec4 kGlass(0.16f, 0.22f, 0.30f, 1);
const glm::vec4 kTyre(0.09f, 0.09f, 0.10f, 1);
const glm::vec4 kHub(0.75f, 0.76f, 0.78f, 1);
const glm::vec4 kHeadlamp(1.0f, 0.96f, 0.80f, 1);
const glm::vec4 kTaillamp(0.85f, 0.10f, 0.10f, 1);
const glm::vec4 kTrim(0.15f, 0.15f, 0.17f, 1);

class Builder {
 public:
  explicit Builder(MeshData& mesh) : mesh_(mesh) {}

  uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec4 c) {
    mesh_.vertices.push_back({p, n, uv, c});
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

  // A flat quad, corners counter-clockwise seen from outside.
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, d - a));
    const uint32_t i = Vertex(a, n, {0, 0}, color);
    Vertex(b, n, {1, 0}, color);
    Vertex(c, n, {1, 1}, color);
    Vertex(d, n, {0, 1}, color);
    Triangle(i, i + 1, i + 2);
    Triangle(i, i + 2, i + 3);
  }

  // A box from its eight corners: bottom four then top four, in the same turn: (-x,-z), (+x,-z),
  // (+x,+z), (-x,+z).
  void Hull(const std::array<glm::vec3, 8>& p, const std::array<glm::vec4, 6>& faces) {
    Quad(p[0], p[1], p[2], p[3], faces[0]);  // bottom
    Quad(p[4], p[7], p[6], p[5], faces[1]);  // top
    Quad(p[0], p[4], p[5], p[1], faces[2]);  // back (-z)
    Quad(p[2], p[6], p[7], p[3], faces[3]);  // front (+z)
    Quad(p[1], p[5], p[6], p[2], faces[4]);  // right (+x)
    Quad(p[3], p[7], p[4], p[0], faces[5]);  // left (-x)
  }

  void Box(glm::vec3 centre, glm::vec3 size, glm::vec4 color) {
    const glm::vec3 h = size * 0.5f;
    auto at = [&](float x, float y, float z) { return centre + glm::vec3(x, y, z) * h; };
    Hull({at(-1, -1, -1), at(1, -1, -1), at(1, -1, 1), at(-1, -1, 1), at(-1, 1, -1), at(1, 1, -1),
          at(1, 1, 1), at(-1, 1, 1)},
         {color, color, color, color, color, color});
  }

  // A box with rounded edges: a subdivided cube pushed onto the rounded surface.
  void RoundedBox(glm::vec3 centre, glm::vec3 half, float radius, glm::vec4 color) {
    constexpr int n = 6;
    const glm::vec3 inner = half - glm::vec3(radius);
    for (int face = 0; face < 6; ++face) {
      const int axis = face / 2;
      const float sign = face % 2 ? -1.0f : 1.0f;
      glm::vec3 u(0), v(0), w(0);
      w[axis] = sign;
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = sign;
      const auto first = static_cast<uint32_t>(mesh_.vertices.size());
      for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
          const glm::vec2 f(static_cast<float>(i) / n, static_cast<float>(j) / n);
          const glm::vec3 onCube = (w + u * (f.x * 2 - 1) + v * (f.y * 2 - 1)) * half;
          const glm::vec3 core = glm::clamp(onCube, -inner, inner);
          const glm::vec3 normal = glm::normalize(onCube - core + w * 1e-4f);
          Vertex(centre + core + normal * radius, normal, f, color);
        }
      }
      for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
          const uint32_t a = first + static_cast<uint32_t>(j * (n + 1) + i);
          Triangle(a, a + 1, a + n + 2);
          Triangle(a, a + n + 2, a + n + 1);
        }
      }
    }
  }

  // A solid of revolution about `axis` (0 = x, 1 = y): radii at both ends, capped.
  void Turned(glm::vec3 centre, int axis, float length, float r0, float r1, int segments,
              glm::vec4 side, glm::vec4 cap) {
    auto frame = [&](float along, float across, float angle) {
      const float c = std::cos(angle) * across, s = std::sin(angle) * across;
      return axis == 1 ? centre + glm::vec3(c, along, s) : centre + glm::vec3(along, c, s);
    };
    const float h = length * 0.5f;
    const float slope = (r0 - r1) / length;
    for (int k = 0; k < segments; ++k) {
      const float a0 = kTau * static_cast<float>(k) / segments;
      const float a1 = kTau * static_cast<float>(k + 1) / segments;
      const float am = (a0 + a1) * 0.5f;
      const glm::vec3 n = glm::normalize(frame(slope, 1, am) - frame(0, 0, am));
      const uint32_t i = Vertex(frame(-h, r0, a0), n, {0, 0}, side);
      Vertex(frame(-h, r0, a1), n, {1, 0}, side);
      Vertex(frame(h, r1, a1), n, {1, 1}, side);
      Vertex(frame(h, r1, a0), n, {0, 1}, side);
      if (axis == 1) {
        Triangle(i, i + 2, i + 1);
        Triangle(i, i + 3, i + 2);
      } else {
        Triangle(i, i + 1, i + 2);
        Triangle(i, i + 2, i + 3);
      }
    }
    Disc(frame, -h, r0, segments, axis == 1, cap);
    Disc(frame, h, r1, segments, axis != 1, cap);
  }

 private:
  template <class Frame>
  void Disc(Frame& frame, float along, float radius, int segments, bool flip, glm::vec4 color) {
    if (radius <= 0.0f) return;
    const glm::vec3 n = glm::normalize(frame(along, 0, 0) - frame(0, 0, 0));
    const uint32_t centre = Vertex(frame(along, 0, 0), n, {0.5f, 0.5f}, color);
    for (int k = 0; k <= segments; ++k) {
      const float a = kTau * static_cast<float>(k) / segments;
      Vertex(frame(along, radius, a), n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)},
             color);
    }
    for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) {
      if (flip) {
        Triangle(centre, centre + k + 1, centre + k + 2);
      } else {
        Triangle(centre, centre + k + 2, centre + k + 1);
      }
    }
  }

  MeshData& mesh_;
};

void CarWheel(Builder& b, glm::vec3 centre) {
  b.Turned(centre, 0, 0.24f, 0.33f, 0.33f, 16, kTyre, kTyre);
  b.Turned(centre, 0, 0.26f, 0.19f, 0.19f, 12, kHub, kHub);
}

// A hatchback: a rounded lower body in paint, a glass cabin with a painted roof, lamps and
// bumpers; 3.9 m long and 1.8 m wide like the car's colliders.
void CarBody(Builder& b) {
  b.RoundedBox({0, 0.66f, 0}, {0.9f, 0.3f, 1.95f}, 0.12f, kPaint);
  const float y0 = 0.94f, y1 = 1.42f;
  const std::array<glm::vec3, 8> cabin{glm::vec3(-0.8f, y0, -1.45f), glm::vec3(0.8f, y0, -1.45f),
                                       glm::vec3(0.8f, y0, 0.75f),   glm::vec3(-0.8f, y0, 0.75f),
                                       glm::vec3(-0.66f, y1, -1.2f), glm::vec3(0.66f, y1, -1.2f),
                                       glm::vec3(0.66f, y1, 0.1f),   glm::vec3(-0.66f, y1, 0.1f)};
  b.Hull(cabin, {kGlass, kPaint, kGlass, kGlass, kGlass, kGlass});
  b.Box({0, 1.43f, -0.55f}, {1.34f, 0.03f, 1.32f}, kPaint);  // roof
  b.Box({-0.58f, 0.72f, 1.94f}, {0.36f, 0.14f, 0.06f}, kHeadlamp);
  b.Box({0.58f, 0.72f, 1.94f}, {0.36f, 0.14f, 0.06f}, kHeadlamp);
  b.Box({-0.62f, 0.78f, -1.94f}, {0.3f, 0.12f, 0.06f}, kTaillamp);
  b.Box({0.62f, 0.78f, -1.94f}, {0.3f, 0.12f, 0.06f}, kTaillamp);
  b.Box({0, 0.42f, 1.98f}, {1.7f, 0.16f, 0.1f}, kTrim);
  b.Box({0, 0.42f, -1.98f}, {1.7f, 0.16f, 0.1f}, kTrim);
}

MeshData Build(MeshShape shape) {
  MeshData mesh;
  Builder b(mesh);
  switch (shape) {
    case MeshShape::Box:
      b.Box({0, 0, 0}, {1, 1, 1}, kPaint);
      break;
    case MeshShape::RoundedBox:
      b.RoundedBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0.1f, kPaint);
      break;
    case MeshShape::Cylinder:
      b.Turned({0, 0, 0}, 1, 1.0f, 0.5f, 0.5f, 24, kPaint, kPaint);
      break;
    case MeshShape::Cone:
      b.Turned({0, 0, 0}, 1, 1.0f, 0.5f, 0.0f, 24, kPaint, kPaint);
      break;
    case MeshShape::Plane:
      b.Quad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, kPaint);
      break;
    case MeshShape::Car:
      CarBody(b);
      for (float x : {-0.8f, 0.8f}) {
        for (float z : {-1.25f, 1.3f}) CarWheel(b, {x, 0.33f, z});
      }
      break;
    case MeshShape::CarBody:
      CarBody(b);
      break;
    case MeshShape::Wheel:
      CarWheel(b, {0, 0, 0});
      break;
    case MeshShape::Sphere:  // a rounded box that is all rounding
      b.RoundedBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0.5f, kPaint);
      break;
    case MeshShape::Count:
      break;
  }
  return mesh;
}

}  // namespace

const MeshData& MeshData::Of(MeshShape shape) {
  static std::array<MeshData, static_cast<size_t>(MeshShape::Count)> meshes;
  static std::once_flag once;
  std::call_once(once, [] {
    for (size_t i = 0; i < meshes.size(); ++i) meshes[i] = Build(static_cast<MeshShape>(i));
  });
  return meshes[static_cast<size_t>(shape) % meshes.size()];
}
