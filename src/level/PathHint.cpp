#include "level/PathHint.h"

#include <cmath>

#include "level/ParkingManager.h"
#include "level/PauseMen.h"
#include "manager/Gamemanager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"
#include "state/Wallet.h"

namespace {

const ComponentRegistration<PathHint> registration(
    "PathHint",
    "\"Show me\" in the pause menu: for coins, a ghost line on the ground from the car to the bay, "
    "kept up to date while the player drives.",
    [](auto& type) {
      type.Field("price", &PathHint::price, "Coins the line costs, once per attempt.")
          .Field("forwardMaterial", &PathHint::forwardMaterial,
                 "The material of the line's forward stretches.")
          .Field("reverseMaterial", &PathHint::reverseMaterial,
                 "The material of the line's backward stretches.")
          .Operation("ShowPath", &PathHint::ShowPath,
                     "Pays (once per attempt), closes the pause menu and shows the line.");
    });

// The car has moved on from the line drawn once it is this far from where that line began.
constexpr float kMovedOn = 1.0f;   // metres
constexpr float kTurnedOn = 0.2f;  // radians
// The car has left the line when its rear axle is this far off it or turned this far from it.
constexpr float kOffPath = 0.8f;   // metres
constexpr float kOffTurn = 0.45f;  // radians
// What the line keeps clear of, once drawn: touching is in the way, closer than the planner keeps
// is not.
constexpr float kClearOfPath = 0.0f;
// A car standing still has its line looked at again this often: something may have been pushed
// into its way.
constexpr float kCheckEvery = 1.0f;  // seconds
constexpr float kDashEvery = 0.8f;   // metres along the path
constexpr float kDashLength = 0.45f;
constexpr float kDashWidth = 0.22f;
constexpr float kAboveGround = 0.035f;  // over the asphalt and the bay's paint

}  // namespace

void PathHint::Start() {
  car_ = sceneObject().world()->FindObjectOfType<CarController>();
  SceneObject* manager = sceneObject().world()->FindWithTag("Manager");
  // The bay is searched for under the manager's parent. If it is not found, no plan is started and
  // Update returns at once.
  if (manager && manager->parent()) bay_ = manager->parent()->Find("Bay");
  ghost_ = &sceneObject().world()->CreateObject("GhostPath");
}

void PathHint::ShowPath() {
  if (!bought_ && !Pay()) return;
  if (auto* menu = sceneObject().GetComponent<PauseMen>()) menu->Resume();
  if (!KeepToPath()) Replan();
}

bool PathHint::Pay() {
  bought_ = Wallet::Get().Spend(price);
  Gamemanager* manager = Gamemanager::Instance.get();
  if (!bought_ && manager) manager->showmsg("There is not \n enough money", Color::red());
  return bought_;
}

void PathHint::Update() {
  if (!bought_ || !car_ || !bay_) return;
  const auto* parking = sceneObject().world()->FindWithTag("Manager");
  const auto* manager = parking ? parking->GetComponent<ParkingManager>() : nullptr;
  if (!manager || manager->attemptOver()) {
    HideFrom(0);  // parked or failed: nothing left to show
    return;
  }
  if (planner_.busy()) {
    TakePlan();
    return;
  }
  if (DueForALook() && !KeepToPath()) Replan();
}

void PathHint::TakePlan() {
  std::optional<PlanResult> plan = planner_.Take();
  if (!plan) return;
  if (plan->status == PlanStatus::Found) {
    path_ = std::move(plan->path);
    reached_ = 0;
    Draw();
    return;
  }
  // Wedged against something, say: the line comes back once the car has moved on.
  path_ = PlannedPath();
  HideFrom(0);
  if (Gamemanager* game = Gamemanager::Instance.get()) {
    game->showmsg("No way to the bay \n from here", Color::red());
  }
}

// A car that found no way is planned for again only once it has moved on: standing wedged, it
// would be told the same every second.
bool PathHint::DueForALook() const {
  return CarMovedOn() || (!path_.empty() && Time::time() >= nextCheck_);
}

bool PathHint::CarMovedOn() const {
  if (!checkedFrom_) return true;
  const CarPose now = CarPose::Of(car_->transform());
  return glm::length(now.at() - checkedFrom_->at()) > kMovedOn ||
         std::abs(AngleBetween(now.yaw, checkedFrom_->yaw)) > kTurnedOn;
}

bool PathHint::KeepToPath() {
  if (path_.empty()) return false;
  const CarShape shape = CarShape::Of(*car_);
  const CarPose now = CarPose::Of(car_->transform());
  const std::optional<size_t> at = path_.Locate(shape.AxleOf(now), reached_, kOffPath, kOffTurn);
  if (!at) return false;
  const LotMap lot = LotMap::Of(*sceneObject().world(), car_->sceneObject());
  if (!PathPlanner(shape).Clear(lot, path_, *at, kClearOfPath)) return false;
  checkedFrom_ = now;
  nextCheck_ = Time::time() + kCheckEvery;
  reached_ = *at;
  Draw();
  return true;
}

void PathHint::Replan() {
  if (!car_ || !bay_ || planner_.busy()) return;
  checkedFrom_ = CarPose::Of(car_->transform());
  nextCheck_ = Time::time() + kCheckEvery;
  planner_.Start(CarShape::Of(*car_), LotMap::Of(*sceneObject().world(), car_->sceneObject()),
                 *checkedFrom_, CarPose::Of(bay_->transform()));
}

// Dashes fall every so far along the whole path, so the ones ahead of the car stay put as it
// drives along.
void PathHint::Draw() {
  const CarShape shape = CarShape::Of(*car_);
  const auto& points = path_.points();
  size_t shown = 0;
  float next = 0.0f, along = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) {
    along += glm::length(points[i].axle.at() - points[i - 1].axle.at());
    if (along < next) continue;
    next = along + kDashEvery;
    if (i <= reached_) continue;
    const CarPose at = shape.OriginOf(points[i].axle);
    SceneObject& dash = Dash(shown++);
    dash.transform().setPosition({at.x, kAboveGround, at.z});
    dash.transform().setRotation(glm::angleAxis(at.yaw, glm::vec3(0, 1, 0)));
    dash.GetComponent<MeshRenderer>()->sharedMaterial =
        points[i].reverse ? reverseMaterial : forwardMaterial;
    dash.SetActive(true);
  }
  HideFrom(shown);
}

SceneObject& PathHint::Dash(size_t index) {
  while (dashes_.size() <= index) {
    auto dash = std::make_unique<SceneObject>("Dash");
    dash->transform().setLocalScale({kDashWidth, 1.0f, kDashLength});
    auto& renderer = dash->AddComponent<MeshRenderer>();
    renderer.mesh = MeshShape::Plane;
    renderer.castShadows = false;
    // The ghost object owns the dash and the list only refers to it, which is why HideFrom tests
    // each entry.
    dashes_.push_back(&ghost_->AddChild(std::move(dash)));
  }
  return *dashes_[index];
}

void PathHint::HideFrom(size_t index) {
  for (size_t i = index; i < dashes_.size(); ++i) {
    if (dashes_[i]) dashes_[i]->SetActive(false);
  }
}

size_t PathHint::dashesShown() const {
  size_t shown = 0;
  for (const Ref<SceneObject>& dash : dashes_) shown += dash && dash->activeSelf();
  return shown;
}
