/*
 * Holds the fixed tables of cars, parts and prices, and works out how a car performs. Upgraded
 * applies the steps bought to a base tuning, FiguresOf estimates performance from a tuning, and
 * Describe formats that estimate as text. The tables do not change at run time, and the lookups
 * bring a bad index back into range instead of failing, so a damaged save still yields a car, a
 * part or a price.
 */
#include "garage/CarCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace car_catalogue {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kFigureSpeed = 15.0f / 3.6f;  // m/s: a brisk parking pace
// Count stands last in PartKind, so it equals the number of kinds, 3. A kind added before it also
// needs a row in kParts and a word in KindName, which are indexed by the enum's value.
constexpr size_t kKinds = static_cast<size_t>(PartKind::Count);

// Starts from CarTuning's defaults, which the hatchback uses as they are, so whatever is not set
// here, such as wheel friction, is the same for all four cars.
CarTuning Tuning(float topSpeed, float motor, float brake, float hand, float idle, float steer,
                 float steerSpeed, float radius) {
  CarTuning tuning;
  tuning.topSpeed = topSpeed;
  tuning.motorTorque = motor;
  tuning.brakeTorque = brake;
  tuning.handBrakeTorque = hand;
  tuning.idleBrakeTorque = idle;
  tuning.maxSteerAngle = steer;
  tuning.highSpeedSteerAngle = std::min(steer, 12.0f);
  tuning.steerSpeed = steerSpeed;
  tuning.wheel.radius = radius;
  return tuning;
}

// The hatchback is the car the levels were first laid out for: its figures are the reference.
// The others are at most 4.5 m from bumper to bumper, so that every bay that walls its ends in
// still has room for them; they differ in width, wheelbase, weight and lock.
const std::array<CarModel, 4> kCars{{
    {.name = "Hatchback",
     .price = 0,
     .body = MeshShape::CarBody,
     .mass = 1200.0f,
     .centerOfMass = {0.0f, 0.45f, 0.1f},
     .lowerBody = {{0.0f, 0.65f, 0.0f}, {1.8f, 0.6f, 3.7f}},
     .cabin = {{0.0f, 1.2f, -0.2f}, {1.6f, 0.5f, 2.2f}},
     .front = {{0.0f, 0.6f, 1.975f}, {1.8f, 0.5f, 0.25f}},
     .back = {{0.0f, 0.6f, -1.975f}, {1.8f, 0.5f, 0.25f}},
     .wheelX = 0.8f,
     .frontAxle = 1.3f,
     .rearAxle = -1.3f,
     .tuning = CarTuning{},
     .spoiler = {0.0f, 1.44f, -1.2f},
     .mirror = {0.86f, 1.0f, 0.6f},
     .headlights = {0.58f, 0.72f, 1.98f},
     .brakeLights = {0.62f, 0.78f, -1.98f},
     .reverseLights = {0.35f, 0.78f, -1.97f},
     .width = 1.8f},
    {.name = "Saloon",
     .price = 6000,
     .body = MeshShape::SaloonBody,
     .mass = 1400.0f,
     .centerOfMass = {0.0f, 0.45f, 0.1f},
     .lowerBody = {{0.0f, 0.63f, 0.0f}, {1.82f, 0.58f, 4.1f}},
     .cabin = {{0.0f, 1.16f, -0.17f}, {1.62f, 0.48f, 2.15f}},
     .front = {{0.0f, 0.6f, 2.125f}, {1.82f, 0.5f, 0.25f}},
     .back = {{0.0f, 0.6f, -2.125f}, {1.82f, 0.5f, 0.25f}},
     .wheelX = 0.81f,
     .frontAxle = 1.35f,
     .rearAxle = -1.3f,
     .tuning = Tuning(21.0f, 720.0f, 1050.0f, 800.0f, 440.0f, 34.0f, 115.0f, 0.33f),
     .spoiler = {0.0f, 0.93f, -1.98f},
     .mirror = {0.88f, 0.98f, 0.78f},
     .headlights = {0.59f, 0.68f, 2.18f},
     .brakeLights = {0.63f, 0.74f, -2.18f},
     .reverseLights = {0.36f, 0.74f, -2.17f},
     .width = 1.82f},
    {.name = "Pickup",
     .price = 12000,
     .body = MeshShape::PickupBody,
     .mass = 1900.0f,
     .centerOfMass = {0.0f, 0.55f, 0.3f},
     .lowerBody = {{0.0f, 0.76f, 0.0f}, {1.9f, 0.6f, 4.1f}},
     .cabin = {{0.0f, 1.42f, 0.4f}, {1.7f, 0.7f, 1.1f}},
     .front = {{0.0f, 0.7f, 2.125f}, {1.9f, 0.5f, 0.25f}},
     .back = {{0.0f, 0.7f, -2.125f}, {1.9f, 0.5f, 0.25f}},
     .wheelX = 0.84f,
     .frontAxle = 1.4f,
     .rearAxle = -1.4f,
     .tuning = Tuning(19.0f, 1000.0f, 1450.0f, 1100.0f, 640.0f, 33.0f, 105.0f, 0.38f),
     .spoiler = {0.0f, 1.37f, -2.05f},  // on the tailgate
     .mirror = {0.95f, 1.16f, 0.85f},
     .headlights = {0.63f, 0.82f, 2.18f},
     .brakeLights = {0.67f, 0.88f, -2.18f},
     .reverseLights = {0.4f, 0.88f, -2.17f},
     .width = 1.9f},
    {.name = "Van",
     .price = 20000,
     .body = MeshShape::VanBody,
     .mass = 2100.0f,
     .centerOfMass = {0.0f, 0.6f, 0.1f},
     .lowerBody = {{0.0f, 0.7f, 0.0f}, {1.96f, 0.6f, 4.1f}},
     .cabin = {{0.0f, 1.52f, -0.53f}, {1.86f, 1.05f, 3.14f}},
     .front = {{0.0f, 0.65f, 2.125f}, {1.96f, 0.5f, 0.25f}},
     .back = {{0.0f, 0.65f, -2.125f}, {1.96f, 0.5f, 0.25f}},
     .wheelX = 0.86f,
     .frontAxle = 1.4f,
     .rearAxle = -1.4f,
     .tuning = Tuning(18.0f, 1100.0f, 1600.0f, 1200.0f, 720.0f, 36.0f, 120.0f, 0.36f),
     .spoiler = {0.0f, 2.06f, -1.95f},
     .mirror = {1.02f, 1.2f, 0.85f},
     .headlights = {0.66f, 0.76f, 2.18f},
     .brakeLights = {0.7f, 0.82f, -2.18f},
     .reverseLights = {0.43f, 0.82f, -2.17f},
     .width = 1.96f},
}};

// Rows follow PartKind and columns are the part index that saves keep, so reordering either would
// change what a save refers to. The first column costs 0 because car_garage counts part 0 as
// owned.
const std::array<std::array<CarPart, kPartsPerKind>, kKinds> kParts{{
    {{{"Steel", 0, MeshShape::Wheel},
      {"Alloy", 900, MeshShape::AlloyWheel},
      {"Sport", 1800, MeshShape::SportWheel}}},
    {{{"Lip", 0, MeshShape::LipSpoiler},
      {"Ducktail", 1000, MeshShape::DucktailSpoiler},
      {"Wing", 2200, MeshShape::WingSpoiler}}},
    {{{"Classic", 0, MeshShape::Mirror},
      {"Sport", 600, MeshShape::SportMirror},
      {"Towing", 1200, MeshShape::TowMirror}}},
}};

// Rows follow UpgradeKind and the column is the number of steps already bought: an engine at step
// 1 pays 2500 for its second.
const std::array<std::array<int32_t, kUpgradeSteps>, static_cast<size_t>(UpgradeKind::Count)>
    kUpgradePrices{{{1200, 2500, 4500}, {800, 1800, 3500}, {800, 1800, 3500}}};

int32_t Step(const UpgradeSteps& steps, UpgradeKind kind) {
  return std::clamp(steps[static_cast<size_t>(kind)], 0, kUpgradeSteps);
}

// Steps add up and do not compound: three steps of 0.12 give 1.36, not 1.12 cubed, and no steps
// give exactly 1.
float Times(int32_t step, float perStep) {
  return 1.0f + perStep * static_cast<float>(step);
}

}  // namespace

std::span<const CarModel> Cars() {
  return kCars;
}

bool IsCar(int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < kCars.size();
}

const CarModel& Car(int32_t index) {
  return kCars[IsCar(index) ? static_cast<size_t>(index) : 0];
}

bool IsPart(int32_t index) {
  return index >= 0 && index < kPartsPerKind;
}

const CarPart& Part(PartKind kind, int32_t index) {
  const auto& parts = kParts[static_cast<size_t>(kind) % kKinds];
  return parts[IsPart(index) ? static_cast<size_t>(index) : 0];
}

const char* KindName(PartKind kind) {
  static constexpr std::array names{"rims", "spoiler", "mirrors"};
  return names[static_cast<size_t>(kind) % kKinds];
}

int32_t UpgradePrice(UpgradeKind kind, int32_t step) {
  const auto& prices = kUpgradePrices[static_cast<size_t>(kind) % kUpgradePrices.size()];
  // A step past the last is charged at the last price: 3 gives the engine's 4500 again, so a
  // caller has to test for a finished upgrade itself.
  return prices[static_cast<size_t>(std::clamp(step, 0, kUpgradeSteps - 1))];
}

const char* KindName(UpgradeKind kind) {
  static constexpr std::array names{"Engine", "Brakes", "Steering"};
  return names[static_cast<size_t>(kind) % names.size()];
}

// Each step adds a little: at the top step the engine pulls 36 % harder and 3 km/h faster (still
// a parking pace), the brakes hold 45 % more and the wheels turn 60 % quicker with 4.5 degrees
// more lock.
CarTuning Upgraded(const CarTuning& base, const UpgradeSteps& steps) {
  CarTuning tuning = base;
  const int32_t engine = Step(steps, UpgradeKind::Engine);
  const int32_t brakes = Step(steps, UpgradeKind::Brakes);
  const int32_t steering = Step(steps, UpgradeKind::Steering);
  tuning.motorTorque *= Times(engine, 0.12f);
  tuning.topSpeed += static_cast<float>(engine);
  tuning.brakeTorque *= Times(brakes, 0.15f);
  tuning.handBrakeTorque *= Times(brakes, 0.15f);
  tuning.steerSpeed *= Times(steering, 0.2f);
  // Only the full lock grows; highSpeedSteerAngle stays, so a saloon at the top step has 38.5
  // degrees and still 12 at high speed.
  tuning.maxSteerAngle += 1.5f * static_cast<float>(steering);
  return tuning;
}

// Takes force as torque over wheel radius and acceleration as force over mass, then caps it by
// what the tyres can hold, friction times gravity. The saloon without upgrades pulls 2 * 720 /
// 0.33 / 1400, about 3.1 m/s², and so needs about 1.3 s to reach 4.17 m/s, provided grip is not
// the lower limit.
CarFigures FiguresOf(const CarModel& car, const CarTuning& tuning) {
  // The floors here and below keep a zero radius, mass or acceleration from causing a division by
  // zero.
  const float radius = std::max(tuning.wheel.radius, 0.01f);
  const float mass = std::max(car.mass, 1.0f);
  const float grip = tuning.wheel.friction * kGravity;
  // Two driven wheels carry about half the weight; all four brake.
  const float pull = std::min(2.0f * tuning.motorTorque / radius / mass, grip * 0.5f);
  const float stop = std::min(4.0f * tuning.brakeTorque / radius / mass, grip);
  // Time is v / a and distance v² / 2a: the saloon's 9.1 m/s² stops it from 4.17 m/s in about 0.95
  // m when grip allows it.
  return {tuning.topSpeed, kFigureSpeed / std::max(pull, 0.01f),
          kFigureSpeed * kFigureSpeed / (2.0f * std::max(stop, 0.01f))};
}

FigureTexts Describe(const CarFigures& figures) {
  char acceleration[32];
  char braking[32];
  std::snprintf(acceleration, sizeof acceleration, "%.1f s", figures.secondsTo15);
  std::snprintf(braking, sizeof braking, "%.1f m", figures.metresFrom15);
  // lround comes before the cast because the cast alone would cut 20.9 to 20.
  return {std::to_string(static_cast<int>(std::lround(figures.topSpeedKmh))) + " km/h",
          acceleration, braking};
}

}  // namespace car_catalogue
