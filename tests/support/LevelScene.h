#pragma once

#include <functional>
#include <memory>
#include <string>

#include "level/ParkingManager.h"
#include "manager/Gamemanager.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/Journal.h"
#include "support/StoreFixture.h"

// Level 0 of the shipped dusk level scene, with handles on what its parking manager writes. The
// bay flags are set by hand, as the kit's triggers would; the car stands still at its start.
struct LevelScene {
  TemporaryStore store;
  LogLines log;
  Engine engine{PARKING_ASSETS_DIR};
  Gamemanager* manager = nullptr;
  ParkingManager* parking = nullptr;
  Text* countdown = nullptr;
  SceneObject* countdownDisplay = nullptr;
  Slider* progress = nullptr;
  SceneObject* wheel = nullptr;
  Text* limitText = nullptr;
  Text* coinsLine = nullptr;
  Text* bestTime = nullptr;
  Text* currentTime = nullptr;
  Text* clock = nullptr;
  SceneObject* stars[3] = {};  // one, two and three stars
  SceneObject* finishMenu = nullptr;
  SceneObject* failedMenu = nullptr;
  SceneObject* controls = nullptr;
  SceneObject* timeDisplay = nullptr;
  SceneObject* startPoint = nullptr;
  Rigidbody* car = nullptr;

  // `configure` sets the parking manager's scene values after the scene is created, before it
  // starts.
  explicit LevelScene(const std::function<void(ParkingManager&)>& configure = {});

  void SetBay(bool holds);
  // Runs frames of `dt` until `seconds` of game time have passed.
  void Run(double seconds, double dt = 0.25);
};
