/*
 * Turns the car on this object into one model of the catalogue, with the parts, upgrades and
 * colour the save holds for it. Awake builds the selected car; Show builds another, and Refresh
 * builds the same one again after the save has changed. Build only writes fields and transforms
 * and repaints, and Refit afterwards makes the physics read them anew, so new physics values have
 * to be set in Build, before Refit.
 */
#include "garage/CarSelection.h"

#include <cmath>

#include "garage/CarCatalogue.h"
#include "garage/CarColorLoader.h"
#include "garage/CarGarage.h"
#include "platform/car/CarController.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"

namespace {

const ComponentRegistration<CarSelection> registration(
    "CarSelection",
    "Makes the car on its object the one the player chose: body, size, wheels, parts, lamps, "
    "tuning and colour.",
    [](auto& type) {
      using S = CarSelection;
      type.Field("body", &S::body, "The body's mesh, reshaped for the chosen car.")
          .Field("lowerBody", &S::lowerBody,
                 "The collider of the lower body, resized for the chosen car.")
          .Field("cabin", &S::cabin, "The collider of the cabin, resized for the chosen car.")
          .Field("front", &S::front,
                 "The collider of the front bumper, resized for the chosen car.")
          .Field("back", &S::back, "The collider of the rear bumper, resized for the chosen car.")
          .Field("spoiler", &S::spoiler, "The spoiler's mesh, shown with the spoiler fitted.")
          .Field("mirrorLeft", &S::mirrorLeft,
                 "The left mirror's mesh, shown with the mirrors fitted.")
          .Field("mirrorRight", &S::mirrorRight,
                 "The right mirror's mesh, shown with the mirrors fitted.")
          .Field("headlights", &S::headlights,
                 "The headlamps (a \"Left\" and a \"Right\" child), placed for the chosen car.")
          .Field("brakeLights", &S::brakeLights,
                 "The brake lamps (a \"Left\" and a \"Right\" child), placed for the chosen car.")
          .Field(
              "reverseLights", &S::reverseLights,
              "The reversing lamps (a \"Left\" and a \"Right\" child), placed for the chosen car.");
    });

// The wheel and part meshes are drawn for the first car; the others stretch them.
constexpr float kMeshWheelRadius = 0.33f;
constexpr float kMeshCarWidth = 1.8f;

void Shape(const Ref<BoxCollider>& collider, const CarBox& box) {
  if (!collider) return;
  collider->center = box.center;
  collider->size = box.size;
}

void Place(SceneObject& object, const glm::vec3& at) {
  object.transform().setLocalPosition(at);
}

// A left and right pair about the car's middle, `right` giving the right one.
void PlacePair(const Ref<SceneObject>& pair, const glm::vec3& right) {
  if (!pair) return;
  // The pair moves to the lamps' height and depth on the middle line and the children only
  // sideways: the saloon's headlights put it at (0, 0.68, 2.18) and the lamps at x -0.59 and 0.59.
  Place(*pair, {0.0f, right.y, right.z});
  if (SceneObject* left = pair->Find("Left")) Place(*left, {-right.x, 0.0f, 0.0f});
  if (SceneObject* rightLamp = pair->Find("Right")) Place(*rightLamp, {right.x, 0.0f, 0.0f});
}

void Restart(Component* component) {
  // A component that is off stays off; switching it on here would override whoever disabled it.
  if (!component || !component->enabled()) return;
  component->setEnabled(false);
  component->setEnabled(true);
}

}  // namespace

void CarSelection::Awake() {
  Build(car_garage::Selected());
  // Set last, so that Refit does nothing for a Show that comes before this; the selected car built
  // here then replaces that one.
  built_ = true;
}

void CarSelection::Show(int32_t index) {
  // An unknown index leaves the present car standing. Ownership is not tested, so a car not yet
  // bought can be shown too.
  if (!car_catalogue::IsCar(index)) return;
  Build(index);
  Refit();
}

void CarSelection::Refresh() {
  Show(shown_);
}

void CarSelection::Build(int32_t index) {
  shown_ = index;
  ShapeBody(index);
  PlaceWheels(index);
  FitParts(index);
  PlaceLamps(index);
  if (auto* controller = sceneObject().GetComponent<CarController>()) {
    // This replaces the whole tuning, so values changed on the controller at run time are lost
    // with each build.
    controller->tuning = car_garage::TuningOf(index);
  }
  if (const auto* paint = sceneObject().GetComponent<CarColorLoader>()) paint->Paint(index);
}

void CarSelection::ShapeBody(int32_t index) {
  const CarModel& car = car_catalogue::Car(index);
  if (body) body->mesh = car.body;
  Shape(lowerBody, car.lowerBody);
  Shape(cabin, car.cabin);
  Shape(front, car.front);
  Shape(back, car.back);
  if (auto* rigidbody = sceneObject().GetComponent<Rigidbody>()) {
    rigidbody->mass = car.mass;
    rigidbody->centerOfMass = car.centerOfMass;
  }
}

void CarSelection::PlaceWheels(int32_t index) {
  const auto* controller = sceneObject().GetComponent<CarController>();
  if (!controller) return;
  const CarModel& car = car_catalogue::Car(index);
  // The catalogue's radius will do, because upgrades leave the wheel untouched.
  const float radius = car.tuning.wheel.radius;
  const MeshShape rim =
      car_catalogue::Part(PartKind::Ring, car_garage::Fitted(index, PartKind::Ring)).mesh;
  for (const auto* axle : {&controller->frontWheels, &controller->rearWheels}) {
    const float z = axle == &controller->frontWheels ? car.frontAxle : car.rearAxle;
    for (const Ref<SceneObject>& wheel : *axle) {
      if (!wheel) continue;
      Transform& at = wheel->transform();
      // The sign of the wheel's present x tells its side, so it must not stand at 0, and building
      // again keeps it: for the pickup -0.8 becomes -0.84.
      const float side = std::copysign(car.wheelX, at.localPosition().x);
      // With its centre one radius up, the wheel touches the object's own zero height.
      at.setLocalPosition({side, radius, z});
      // The pickup's 0.38 radius scales the 0.33 mesh by about 1.15.
      at.setLocalScale(glm::vec3(radius / kMeshWheelRadius));
      if (auto* renderer = wheel->GetComponent<MeshRenderer>()) renderer->mesh = rim;
    }
  }
}

void CarSelection::FitParts(int32_t index) {
  const CarModel& car = car_catalogue::Car(index);
  // Only the width is stretched: the van's 1.96 over 1.8 makes its spoiler about 9 % wider. The
  // mirrors are moved but not stretched.
  const glm::vec3 stretch(car.width / kMeshCarWidth, 1.0f, 1.0f);
  if (spoiler) {
    spoiler->mesh =
        car_catalogue::Part(PartKind::Spoiler, car_garage::Fitted(index, PartKind::Spoiler)).mesh;
    Place(spoiler->sceneObject(), car.spoiler);
    spoiler->transform().setLocalScale(stretch);
  }
  const MeshShape mirror =
      car_catalogue::Part(PartKind::Mirror, car_garage::Fitted(index, PartKind::Mirror)).mesh;
  for (const Ref<MeshRenderer>* side : {&mirrorLeft, &mirrorRight}) {
    if (!*side) continue;
    // The loop variable points at the member itself, so its address tells left from right.
    const float x = side == &mirrorLeft ? -car.mirror.x : car.mirror.x;
    (*side)->mesh = mirror;
    Place((*side)->sceneObject(), {x, car.mirror.y, car.mirror.z});
  }
}

void CarSelection::PlaceLamps(int32_t index) {
  const CarModel& car = car_catalogue::Car(index);
  PlacePair(headlights, car.headlights);
  PlacePair(brakeLights, car.brakeLights);
  PlacePair(reverseLights, car.reverseLights);
}

// Bodies, colliders and wheels are read when they are enabled: a car changed after its creation
// has them made again.
void CarSelection::Refit() {
  if (!built_) return;
  Restart(sceneObject().GetComponent<Rigidbody>());
  for (const Ref<BoxCollider>* collider : {&lowerBody, &cabin, &front, &back}) {
    Restart(collider->get());
  }
  // The controller comes last, once the body and the colliders have been restarted with the new
  // values.
  if (auto* controller = sceneObject().GetComponent<CarController>()) controller->Refit();
}
