#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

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
    TurnedBox(centre, {1, 0, 0}, {0, 1, 0}, size, color);
  }

  // A box along its own axes: `x` and `y` (unit, at right angles), z = x × y.
  void TurnedBox(glm::vec3 centre, glm::vec3 x, glm::vec3 y, glm::vec3 size, glm::vec4 color) {
    const glm::vec3 z = glm::cross(x, y);
    const glm::vec3 h = size * 0.5f;
    auto at = [&](float a, float b, float c) {
      return centre + x * (a * h.x) + y * (b * h.y) + z * (c * h.z);
    };
    Hull({at(-1, -1, -1), at(1, -1, -1), at(1, -1, 1), at(-1, -1, 1), at(-1, 1, -1), at(1, 1, -1),
          at(1, 1, 1), at(-1, 1, 1)},
         {color, color, color, color, color, color});
  }

  // A box with rounded edges: a cube pushed onto the rounded surface, its faces cut only where
  // they bend: `arcSteps` equal angles over the half of an edge's arc that each face holds, and
  // one flat middle. With the radius at the half size it is a sphere.
  void RoundedBox(glm::vec3 centre, glm::vec3 half, float radius, int arcSteps, glm::vec4 color) {
    const glm::vec3 inner = glm::max(half - glm::vec3(radius), glm::vec3(0.0f));
    for (int face = 0; face < 6; ++face) {
      const int axis = face / 2;
      const float sign = face % 2 ? -1.0f : 1.0f;
      glm::vec3 u(0), v(0), w(0);
      w[axis] = sign;
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = sign;
      const std::vector<float> across =
          FaceCuts(half[(axis + 1) % 3], inner[(axis + 1) % 3], arcSteps);
      const std::vector<float> down =
          FaceCuts(half[(axis + 2) % 3], inner[(axis + 2) % 3], arcSteps);
      const auto first = static_cast<uint32_t>(mesh_.vertices.size());
      for (const float b : down) {
        for (const float a : across) {
          const glm::vec3 onCube = w * half + u * (a * half) + v * (b * half);
          const glm::vec3 core = glm::clamp(onCube, -inner, inner);
          const glm::vec3 normal = glm::normalize(onCube - core + w * 1e-4f);
          Vertex(centre + core + normal * radius, normal, (glm::vec2(a, b) + 1.0f) * 0.5f, color);
        }
      }
      const auto columns = static_cast<uint32_t>(across.size());
      for (uint32_t j = 0; j + 1 < down.size(); ++j) {
        for (uint32_t i = 0; i + 1 < columns; ++i) {
          const uint32_t a = first + j * columns + i;
          Triangle(a, a + 1, a + columns + 1);
          Triangle(a, a + columns + 1, a + columns);
        }
      }
    }
  }

  // Where a rounded box's face is cut along one axis, from -1 to 1 of its half size: through the
  // bend at equal angles, straight across the flat middle.
  static std::vector<float> FaceCuts(float half, float inner, int arcSteps) {
    std::vector<float> cuts;
    const auto bend = [&](int k) {
      const float angle = kTau / 8.0f * static_cast<float>(k) / static_cast<float>(arcSteps);
      return (inner + (half - inner) * std::tan(angle)) / half;
    };
    for (int k = arcSteps; k > 0; --k) cuts.push_back(-bend(k));
    if (inner > 0.0f) cuts.push_back(-inner / half);
    for (int k = 0; k <= arcSteps; ++k) cuts.push_back(bend(k));
    return cuts;
  }

  // A solid of revolution about `axis` (0 = x, 1 = y): radii at both ends, capped (the first
  // end only when `firstCap`: a post's foot stands on the ground).
  void Turned(glm::vec3 centre, int axis, float length, float r0, float r1, int segments,
              glm::vec4 side, glm::vec4 cap, bool firstCap = true) {
    const Revolution frame{centre, axis};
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
      // An end drawn to a point (a cone's tip) leaves its triangle of the quad without area.
      if (r0 > 0.0f) axis == 1 ? Triangle(i, i + 2, i + 1) : Triangle(i, i + 1, i + 2);
      if (r1 > 0.0f) axis == 1 ? Triangle(i, i + 3, i + 2) : Triangle(i, i + 2, i + 3);
    }
    Ends(centre, axis, length, r0, r1, segments, cap, firstCap);
  }

  // The end discs of such a solid alone, for one whose sides are hidden inside another.
  void Ends(glm::vec3 centre, int axis, float length, float r0, float r1, int segments,
            glm::vec4 color, bool first = true) {
    const Revolution frame{centre, axis};
    const float h = length * 0.5f;
    if (first) Disc(frame, -h, r0, segments, axis == 1, color);
    Disc(frame, h, r1, segments, axis != 1, color);
  }

 private:
  struct Revolution {
    glm::vec3 centre;
    int axis;
    glm::vec3 operator()(float along, float across, float angle) const {
      const float c = std::cos(angle) * across, s = std::sin(angle) * across;
      return axis == 1 ? centre + glm::vec3(c, along, s) : centre + glm::vec3(along, c, s);
    }
  };

  void Disc(const Revolution& frame, float along, float radius, int segments, bool flip,
            glm::vec4 color) {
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

const glm::vec4 kRimDark(0.22f, 0.23f, 0.25f, 1);
const glm::vec4 kRimGold(0.86f, 0.70f, 0.28f, 1);

// The hub's and rims' faces stand just outside the tyre's; their sides would be inside it.
void CarWheel(Builder& b, glm::vec3 centre) {
  b.Turned(centre, 0, 0.24f, 0.33f, 0.33f, 16, kTyre, kTyre);
  b.Ends(centre, 0, 0.26f, 0.19f, 0.19f, 12, kHub);
}

// A tyre round a dark dish and `spokes` spokes from the hub to the rim.
void SpokedWheel(Builder& b, int spokes, float spokeWidth, glm::vec4 spoke) {
  b.Turned({0, 0, 0}, 0, 0.24f, 0.33f, 0.33f, 20, kTyre, kTyre);
  b.Ends({0, 0, 0}, 0, 0.25f, 0.22f, 0.22f, 20, kRimDark);
  b.Ends({0, 0, 0}, 0, 0.27f, 0.05f, 0.05f, 10, spoke);
  for (int k = 0; k < spokes; ++k) {
    const float a = kTau * static_cast<float>(k) / static_cast<float>(spokes);
    const glm::vec3 out(0, std::cos(a), std::sin(a));
    b.TurnedBox(out * 0.12f, {1, 0, 0}, out, {0.265f, 0.2f, spokeWidth}, spoke);
  }
}

// The shape of one car's body. Lengths in metres; z runs from the tail to the nose.
struct BodyProfile {
  float halfLength = 1.95f;
  float halfWidth = 0.9f;
  float sill = 0.36f;  // height of the lower body's bottom
  float belt = 0.96f;  // and of its top, where the windows start
  float rounding = 0.12f;
  float cabinRear = -1.45f;  // the glasshouse at the belt
  float cabinFront = 0.75f;
  float roofRear = -1.2f;  // and at the roof
  float roofFront = 0.1f;
  float roof = 1.42f;
  float sideInset = 0.1f;   // how far the glasshouse stands in from the sides at the belt
  float roofInset = 0.24f;  // and at the roof
  bool panelled = false;    // a van: painted sides and back, windows beside the driver
  float bedFront = 0.0f;    // a pickup: the open bed from the tail to here; 0 for none
};

void Glasshouse(Builder& b, const BodyProfile& p) {
  const float y0 = p.belt - 0.02f, y1 = p.roof;
  const float x0 = p.halfWidth - p.sideInset, x1 = p.halfWidth - p.roofInset;
  const std::array<glm::vec3, 8> cabin{
      glm::vec3(-x0, y0, p.cabinRear), glm::vec3(x0, y0, p.cabinRear),
      glm::vec3(x0, y0, p.cabinFront), glm::vec3(-x0, y0, p.cabinFront),
      glm::vec3(-x1, y1, p.roofRear),  glm::vec3(x1, y1, p.roofRear),
      glm::vec3(x1, y1, p.roofFront),  glm::vec3(-x1, y1, p.roofFront)};
  const glm::vec4 side = p.panelled ? kPaint : kGlass;
  b.Hull(cabin, {kGlass, kPaint, side, kGlass, side, side});
  b.Box({0, y1 + 0.01f, (p.roofRear + p.roofFront) * 0.5f},
        {2 * x1 + 0.02f, 0.03f, p.roofFront - p.roofRear + 0.02f}, kPaint);
  if (!p.panelled) return;
  // The driver's windows, clear of the sloping windscreen, and the rear doors' two panes.
  for (float x : {-1.0f, 1.0f}) {
    b.Box({x * (x0 + 0.005f), (y0 + y1) * 0.5f + 0.1f, p.roofFront - 0.2f},
          {0.02f, (y1 - y0) * 0.5f, 0.55f}, kGlass);
    b.Box({x * 0.42f, (y0 + y1) * 0.5f + 0.15f, p.cabinRear - 0.005f},
          {0.7f, (y1 - y0) * 0.4f, 0.02f}, kGlass);
  }
}

// The pickup's open bed: two sides and a tailgate in paint round a dark floor.
void Bed(Builder& b, const BodyProfile& p) {
  const float length = p.bedFront + p.halfLength;
  const float middle = (p.bedFront - p.halfLength) * 0.5f;
  const float wall = 0.3f;
  for (float x : {-1.0f, 1.0f}) {
    b.Box({x * (p.halfWidth - 0.05f), p.belt + wall * 0.5f, middle}, {0.1f, wall, length}, kPaint);
  }
  b.Box({0, p.belt + wall * 0.5f, -p.halfLength + 0.05f}, {2 * p.halfWidth, wall, 0.1f}, kPaint);
  b.Box({0, p.belt + 0.01f, middle}, {2 * p.halfWidth - 0.2f, 0.02f, length - 0.1f}, kTrim);
}

// A rounded lower body in paint, the glasshouse with a painted roof, lamps, a grille and
// bumpers.
void Body(Builder& b, const BodyProfile& p) {
  const float half = (p.belt - p.sill) * 0.5f;
  b.RoundedBox({0, p.sill + half, 0}, {p.halfWidth, half, p.halfLength}, p.rounding, 2, kPaint);
  Glasshouse(b, p);
  if (p.bedFront != 0.0f) Bed(b, p);
  const float nose = p.halfLength - 0.01f;
  for (float x : {-1.0f, 1.0f}) {
    b.Box({x * (p.halfWidth - 0.32f), p.belt - 0.24f, nose}, {0.36f, 0.14f, 0.06f}, kHeadlamp);
    b.Box({x * (p.halfWidth - 0.28f), p.belt - 0.18f, -nose}, {0.3f, 0.12f, 0.06f}, kTaillamp);
  }
  b.Box({0, p.belt - 0.26f, nose + 0.005f}, {0.62f, 0.12f, 0.05f}, kTrim);
  b.Box({0, p.sill + 0.06f, p.halfLength + 0.03f}, {2 * p.halfWidth - 0.1f, 0.16f, 0.1f}, kTrim);
  b.Box({0, p.sill + 0.06f, -p.halfLength - 0.03f}, {2 * p.halfWidth - 0.1f, 0.16f, 0.1f}, kTrim);
}

// The hatchback: 3.9 m long and 1.8 m wide like its colliders.
const BodyProfile kHatchback{};
const BodyProfile kSaloon{.halfLength = 2.15f,
                          .halfWidth = 0.91f,
                          .sill = 0.34f,
                          .belt = 0.92f,
                          .rounding = 0.14f,
                          .cabinRear = -1.25f,
                          .cabinFront = 0.9f,
                          .roofRear = -0.8f,
                          .roofFront = 0.3f,
                          .roof = 1.4f};
const BodyProfile kPickup{.halfLength = 2.15f,
                          .halfWidth = 0.95f,
                          .sill = 0.46f,
                          .belt = 1.06f,
                          .cabinRear = -0.2f,
                          .cabinFront = 0.95f,
                          .roofRear = -0.15f,
                          .roofFront = 0.6f,
                          .roof = 1.78f,
                          .sideInset = 0.08f,
                          .roofInset = 0.16f,
                          .bedFront = -0.25f};
const BodyProfile kVan{.halfLength = 2.15f,
                       .halfWidth = 0.98f,
                       .sill = 0.4f,
                       .belt = 1.0f,
                       .cabinRear = -2.1f,
                       .cabinFront = 1.05f,
                       .roofRear = -2.07f,
                       .roofFront = 0.4f,
                       .roof = 2.05f,
                       .sideInset = 0.05f,
                       .roofInset = 0.1f,
                       .panelled = true};

void LipSpoiler(Builder& b) {
  b.Box({0, 0.02f, -0.04f}, {1.3f, 0.05f, 0.2f}, kPaint);
}

void DucktailSpoiler(Builder& b) {
  const std::array<glm::vec3, 8> tail{
      glm::vec3(-0.7f, 0, -0.2f),      glm::vec3(0.7f, 0, -0.2f),
      glm::vec3(0.7f, 0, 0.15f),       glm::vec3(-0.7f, 0, 0.15f),
      glm::vec3(-0.7f, 0.16f, -0.26f), glm::vec3(0.7f, 0.16f, -0.26f),
      glm::vec3(0.7f, 0.04f, 0.15f),   glm::vec3(-0.7f, 0.04f, 0.15f)};
  b.Hull(tail, {kPaint, kPaint, kPaint, kPaint, kPaint, kPaint});
}

void WingSpoiler(Builder& b) {
  for (float x : {-0.5f, 0.5f}) b.Box({x, 0.12f, -0.05f}, {0.05f, 0.24f, 0.08f}, kTrim);
  b.Box({0, 0.26f, -0.08f}, {1.6f, 0.04f, 0.34f}, kPaint);
  for (float x : {-0.81f, 0.81f}) b.Box({x, 0.24f, -0.08f}, {0.03f, 0.14f, 0.36f}, kTrim);
}

// A housing on a stalk down to the door, its glass facing back.
void Mirror(Builder& b, glm::vec3 housing, glm::vec4 color) {
  b.Box({0, -0.06f, 0.01f}, {0.05f, 0.08f, 0.05f}, kTrim);
  b.RoundedBox({0, 0.02f, 0}, housing * 0.5f, std::min(housing.y, housing.z) * 0.3f, 1, color);
  b.Box({0, 0.02f, -housing.z * 0.5f - 0.004f}, {housing.x - 0.03f, housing.y - 0.03f, 0.01f},
        kGlass);
}

MeshData Build(MeshShape shape) {
  MeshData mesh;
  Builder b(mesh);
  switch (shape) {
    case MeshShape::Box:
      b.Box({0, 0, 0}, {1, 1, 1}, kPaint);
      break;
    case MeshShape::RoundedBox:
      b.RoundedBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0.1f, 2, kPaint);
      break;
    case MeshShape::Cylinder:
      b.Turned({0, 0, 0}, 1, 1.0f, 0.5f, 0.5f, 48, kPaint,
               kPaint);  // round at the turntable's size
      break;
    case MeshShape::Post:  // thin and seen from above: fewer sides, no foot
      b.Turned({0, 0, 0}, 1, 1.0f, 0.5f, 0.5f, 10, kPaint, kPaint, false);
      break;
    case MeshShape::Cone:
      b.Turned({0, 0, 0}, 1, 1.0f, 0.5f, 0.0f, 24, kPaint, kPaint);
      break;
    case MeshShape::Plane:
      b.Quad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, kPaint);
      break;
    case MeshShape::Car:
      Body(b, kHatchback);
      for (float x : {-0.8f, 0.8f}) {
        for (float z : {-1.25f, 1.3f}) CarWheel(b, {x, 0.33f, z});
      }
      break;
    case MeshShape::CarBody:
      Body(b, kHatchback);
      break;
    case MeshShape::SaloonBody:
      Body(b, kSaloon);
      break;
    case MeshShape::PickupBody:
      Body(b, kPickup);
      break;
    case MeshShape::VanBody:
      Body(b, kVan);
      break;
    case MeshShape::AlloyWheel:
      SpokedWheel(b, 5, 0.06f, kHub);
      break;
    case MeshShape::SportWheel:
      SpokedWheel(b, 10, 0.025f, kRimGold);
      break;
    case MeshShape::LipSpoiler:
      LipSpoiler(b);
      break;
    case MeshShape::DucktailSpoiler:
      DucktailSpoiler(b);
      break;
    case MeshShape::WingSpoiler:
      WingSpoiler(b);
      break;
    case MeshShape::Mirror:
      Mirror(b, {0.18f, 0.12f, 0.09f}, kPaint);
      break;
    case MeshShape::SportMirror:
      Mirror(b, {0.2f, 0.08f, 0.13f}, kPaint);
      break;
    case MeshShape::TowMirror:
      Mirror(b, {0.14f, 0.28f, 0.07f}, kTrim);
      break;
    case MeshShape::Wheel:
      CarWheel(b, {0, 0, 0});
      break;
    case MeshShape::Sphere:  // a rounded box that is all rounding
      b.RoundedBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0.5f, 2, kPaint);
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
