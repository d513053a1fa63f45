#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/FieldCodec.h"

// The shapes the scenes are built from. Unit shapes are 1 m across, centred on the object
// (the plane lies in x–z facing up, cylinders and cones stand along y, the wheel turns about x)
// and are sized by the object's scale. The car shapes are life-sized, wheels on the ground at
// y = 0, nose towards +z: "CarBody" is the hatchback, then the saloon, the pickup and the van.
// Wheels ("Wheel", "AlloyWheel", "SportWheel") are 0.33 m in radius; spoilers sit with their
// middle at their mount and span a car 1.8 m wide; a mirror is centred on its housing.
enum class MeshShape : uint8_t {
  Box,
  RoundedBox,
  Cylinder,
  Cone,
  Plane,
  Car,
  CarBody,
  Wheel,
  Sphere,
  SaloonBody,
  PickupBody,
  VanBody,
  AlloyWheel,
  SportWheel,
  LipSpoiler,
  DucktailSpoiler,
  WingSpoiler,
  Mirror,
  SportMirror,
  TowMirror,
  Post,
  Count
};

template <>
struct EnumNames<MeshShape> {
  static constexpr std::array names{"Box",         "RoundedBox", "Cylinder",    "Cone",
                                    "Plane",       "Car",        "CarBody",     "Wheel",
                                    "Sphere",      "SaloonBody", "PickupBody",  "VanBody",
                                    "AlloyWheel",  "SportWheel", "LipSpoiler",  "DucktailSpoiler",
                                    "WingSpoiler", "Mirror",     "SportMirror", "TowMirror",
                                    "Post"};
};

// Triangles of one shape. A vertex colour with alpha 0 takes the material's colour; with alpha 1
// it keeps its own (glass, tyres, lamps), so one material paints a whole car.
struct MeshData {
  struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
  };
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  // Built on first use, shared afterwards.
  static const MeshData& Of(MeshShape shape);
};
