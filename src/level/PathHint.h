#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/vehicle/BackgroundPlanner.h"
#include "platform/vehicle/CarController.h"

// "Show me" in the pause menu: for coins, a ghost line on the ground from the car to the bay, the
// way the planner would park it, in one colour forwards and another backwards. Bought once for
// the attempt; it plans again, off the main thread, whenever the car has moved on. It only
// draws: the player still drives.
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

 private:
  bool Pay();
  bool CarMovedOn() const;
  void Replan();
  void Draw(const PlannedPath& path);
  SceneObject& Dash(size_t index);
  void HideFrom(size_t index);

  Ref<CarController> car_;
  Ref<SceneObject> bay_;
  Ref<SceneObject> ghost_;  // the dashes' parent, a root of the scene
  std::vector<Ref<SceneObject>> dashes_;
  bool bought_ = false;
  std::optional<CarPose> plannedFrom_;  // where the car stood for the line drawn or coming
  BackgroundPlanner planner_;
};
