/*
 * Loads the "Game" scene into a real engine and gathers references to the objects and widgets a
 * test looks at. The constructor does the lookups through two helpers that throw with the path
 * when an object or component is missing, so a test can use the handles without null checks. After
 * that a test sets the bay flags by hand and moves game time on with Run.
 */
#include "support/LevelScene.h"

#include <stdexcept>

#include "state/SavedKeys.h"

namespace {

SceneObject& Object(const Engine& engine, const std::string& path) {
  SceneObject* found = engine.Find(path);
  if (!found) throw std::runtime_error("no " + path + " in the level scene");
  return *found;
}

template <class T>
T& Widget(const Engine& engine, const std::string& path) {
  T* found = Object(engine, path).GetComponent<T>();
  if (!found) throw std::runtime_error("nothing of the kind on " + path);
  return *found;
}

}  // namespace

LevelScene::LevelScene(const std::function<void(ParkingManager&)>& configure) {
  // Saved before the load, so that code the load runs already finds 100.
  keys::CarFuel.Set(100);
  if (!engine.LoadSceneNow("Game")) throw std::runtime_error("the level scene was refused");
  manager = Gamemanager::Instance.get();
  parking = &Widget<ParkingManager>(engine, "Levels/Level0/Manager");
  countdown = &Widget<Text>(engine, "Hud/Countdown/Digits");
  countdownDisplay = &Object(engine, "Hud/Countdown");
  progress = &Widget<Slider>(engine, "Hud/Countdown/Progress");
  progress->maxValue = 10.0f;  // room to see the bar go on across stays
  wheel = &Object(engine, "Hud/Countdown/Spinner1");
  limitText = &Widget<Text>(engine, "Hud/Collisions/Limit");
  coinsLine = &Widget<Text>(engine, "Hud/FinishMenu/CoinsLine");
  bestTime = &Widget<Text>(engine, "Hud/FinishMenu/BestTime");
  currentTime = &Widget<Text>(engine, "Hud/FinishMenu/CurrentTime");
  clock = &Widget<Text>(engine, "Hud/TimeLimit/Remaining");
  for (int i = 0; i < 3; ++i) {
    // The objects are numbered from one: stars[0] is "Stars1".
    stars[i] = &Object(engine, "Hud/FinishMenu/Stars" + std::to_string(i + 1));
  }
  finishMenu = &Object(engine, "Hud/FinishMenu");
  failedMenu = &Object(engine, "Hud/FailedMenu");
  controls = &Object(engine, "Controls/OnScreen");
  timeDisplay = &Object(engine, "Hud/TimeLimit");
  startPoint = &Object(engine, "Levels/Level0/StartPoint");
  car = &Widget<Rigidbody>(engine, "Car");
  if (configure) configure(*parking);
}

void LevelScene::SetBay(bool holds) {
  for (BayFlag flag :
       {BayFlag::t0, BayFlag::t1, BayFlag::t2, BayFlag::t3, BayFlag::tFront, BayFlag::tBack}) {
    parking->Flag(flag) = holds;
  }
}

void LevelScene::Run(double seconds, double dt) {
  // The margin absorbs rounding in the summed time: ten steps of 0.1 add up to just under 1.0 and
  // would otherwise run an eleventh frame. A part of a frame counts as a whole one, so 0.3 seconds
  // at 0.25 runs two.
  for (double t = 0.0; t < seconds - 1e-9; t += dt) engine.Tick(dt);
}
