#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/car/CarController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/pilot/BackgroundPlanner.h"
#include "platform/render/Material.h"

// "Show me" in the pause menu: for coins, a ghost line on the ground from the car to the bay, the
// way the planner would park it, in one colour forwards and another backwards. Bought once for
// the attempt. While the car keeps to the line and the line stays clear, the line stays (what the
// car has driven of it goes); once the car has left it, or something now stands in its way, it
// plans again, off the main thread. The line is looked at whenever the car has moved on, and every
// second while it stands. It only draws: the player still drives.
class PathHint : public Component {
 public:
  int32_t price = 100;  // coins
  MaterialRef forwardMaterial;
  MaterialRef reverseMaterial;

  void Start() override;
  void Update() override;

  // The pause menu's button: pays (once per attempt), closes the menu and shows the line.
  void ShowPath();

  bool bought() const { return bought_; }
  // The ghost dashes shown now.
  size_t dashesShown() const;
  // The way the line shows, from the car's rear axle to the bay; empty before the first plan.
  const PlannedPath& path() const { return path_; }

 private:
  bool Pay();
  void TakePlan();
  bool DueForALook() const;
  bool CarMovedOn() const;
  // Moves the line's start on to the car, while the car is on it and the rest of it is clear.
  bool KeepToPath();
  void Replan();
  void Draw();
  SceneObject& Dash(size_t index);
  void HideFrom(size_t index);

  Ref<CarController> car_;
  Ref<SceneObject> bay_;
  Ref<SceneObject> ghost_;  // the dashes' parent, a root of the scene
  std::vector<Ref<SceneObject>> dashes_;
  bool bought_ = false;
  std::optional<CarPose> checkedFrom_;  // where the car stood when the line was last checked
  float nextCheck_ = 0.0f;              // game time of the next look at a car standing still
  PlannedPath path_;
  size_t reached_ = 0;  // the point of `path_` the car has come to
  BackgroundPlanner planner_;
};
