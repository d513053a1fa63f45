#pragma once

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
#include "support/TempDir.h"

// A level made in code: a game manager and a parking manager with every widget it writes, and a
// car with a rigid body. The bay flags are set by hand, as the kit's triggers would.
struct LevelScene {
  TemporaryStore store;
  TempDir assets;
  LogLines log;
  Engine engine{assets.path()};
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
  Rigidbody* car = nullptr;

  // `configure` sets the parking manager's scene values before it is created.
  explicit LevelScene(const std::function<void(ParkingManager&)>& configure = {});

  void SetBay(bool holds);
  // Runs frames of `dt` until `seconds` of game time have passed.
  void Run(double seconds, double dt = 0.25);
};
