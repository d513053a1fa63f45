#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>

#include "platform/car/CarController.h"
#include "platform/render/Mesh.h"

// A box collider of a car, in the car's own space.
struct CarBox {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

// One car the garage sells: how it looks, how big it is and how it drives. Longer, heavier cars
// turn wider and make the bays harder.
struct CarModel {
  const char* name = "";
  int32_t price = 0;  // coins; the first car comes with the game
  MeshShape body = MeshShape::CarBody;
  float mass = 1200.0f;
  glm::vec3 centerOfMass{0.0f};
  CarBox lowerBody;  // the "Player" colliders
  CarBox cabin;
  CarBox front;  // the "Front" and "Back" end colliders
  CarBox back;
  float wheelX = 0.8f;  // half the track
  float frontAxle = 1.3f;
  float rearAxle = -1.3f;
  CarTuning tuning;  // wheel.radius sets where the wheels sit and how large they are drawn
  // Where the parts and lamps sit; the mirror and the lamps on the right, the left ones mirror
  // them, the lamps over the body's own.
  glm::vec3 spoiler{0.0f};
  glm::vec3 mirror{0.0f};
  glm::vec3 headlights{0.0f};
  glm::vec3 brakeLights{0.0f};
  glm::vec3 reverseLights{0.0f};
  float width = 1.8f;  // parts are drawn for a car 1.8 m wide and stretched to this
};

// The parts fitted to every car; the first of each comes with the car. "Ring" is the rim, as the
// save names it.
enum class PartKind : uint8_t { Ring, Spoiler, Mirror, Count };
// What the upgrade shop improves, each in kUpgradeSteps steps.
enum class UpgradeKind : uint8_t { Engine, Brakes, Steering, Count };

struct CarPart {
  const char* name = "";
  int32_t price = 0;
  MeshShape mesh = MeshShape::Wheel;
};

// The car's figures for the statistics screen, from its tuning on flat tarmac.
struct CarFigures {
  float topSpeedKmh = 0.0f;
  float secondsTo15 = 0.0f;   // 0 to 15 km/h at full throttle
  float metresFrom15 = 0.0f;  // stopping from 15 km/h on the brake pedal
};

namespace car_catalogue {

inline constexpr int32_t kUpgradeSteps = 3;
inline constexpr int32_t kPartsPerKind = 3;

std::span<const CarModel> Cars();
// The car of that index, or the first car for an index the catalogue does not have.
const CarModel& Car(int32_t index);
bool IsCar(int32_t index);

const CarPart& Part(PartKind kind, int32_t index);  // the first part for an unknown index
bool IsPart(int32_t index);
const char* KindName(PartKind kind);  // "rims", "spoiler", "mirrors", for sentences

// Coins for the step after `step` (0 to kUpgradeSteps - 1).
int32_t UpgradePrice(UpgradeKind kind, int32_t step);
const char* KindName(UpgradeKind kind);  // "Engine", "Brakes", "Steering"

using UpgradeSteps = std::array<int32_t, static_cast<size_t>(UpgradeKind::Count)>;
// The base tuning improved by the steps bought, each clamped to 0 … kUpgradeSteps so that a
// tampered save cannot push a car past what the levels were checked with. No steps: the base,
// unchanged.
CarTuning Upgraded(const CarTuning& base, const UpgradeSteps& steps);

CarFigures FiguresOf(const CarModel& car, const CarTuning& tuning);

// The figures as the garage shows them: "20 km/h", "1.4 s", "1.0 m".
struct FigureTexts {
  std::string speed;
  std::string acceleration;
  std::string braking;
};
FigureTexts Describe(const CarFigures& figures);

}  // namespace car_catalogue
