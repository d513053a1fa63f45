#include "support/LevelScene.h"

namespace {

template <class T>
T& Widget(SceneObject& parent, const std::string& name) {
  return parent.AddChild(std::make_unique<SceneObject>(name)).AddComponent<T>();
}

SceneObject& Child(SceneObject& parent, const std::string& name, bool active = true) {
  auto object = std::make_unique<SceneObject>(name);
  object->SetActive(active);
  return parent.AddChild(std::move(object));
}

}  // namespace

LevelScene::LevelScene(const std::function<void(ParkingManager&)>& configure) {
  auto managerRoot = std::make_unique<SceneObject>("GameManager");
  manager = &managerRoot->AddComponent<Gamemanager>();
  engine.AddRoot(std::move(managerRoot));

  auto root = std::make_unique<SceneObject>("Level");
  root->setTag("Manager");
  ParkingManager& p = root->AddComponent<ParkingManager>();
  parking = &p;
  countdown = &Widget<Text>(*root, "Countdown");
  p.cartimercountText = countdown;
  countdownDisplay = &Child(*root, "CountdownDisplay", false);
  p.cartimercount = countdownDisplay;
  progress = &Widget<Slider>(*root, "Progress");
  progress->maxValue = 10.0f;
  p.parkingloading = progress;
  wheel = &Child(*root, "Spinner");
  p.wheels = {wheel, &Child(*root, "Spinner2")};
  limitText = &Widget<Text>(*root, "Limit");
  p.failedText = limitText;
  coinsLine = &Widget<Text>(*root, "CoinsLine");
  p.FinishScoreText = coinsLine;
  bestTime = &Widget<Text>(*root, "BestTime");
  p.bestTime = bestTime;
  currentTime = &Widget<Text>(*root, "CurrentTime");
  p.currentTime = currentTime;
  clock = &Widget<Text>(*root, "Clock");
  p._text = clock;
  for (int i = 0; i < 3; ++i) stars[i] = &Child(*root, "Star" + std::to_string(i + 1), false);
  p.star1 = stars[0];
  p.star2 = stars[1];
  p.star3 = stars[2];
  finishMenu = &Child(*root, "Finish", false);
  p.FinishMenu = finishMenu;
  failedMenu = &Child(*root, "Failed", false);
  p.FailedMenu = failedMenu;
  controls = &Child(*root, "Controls");
  p.Controller = controls;
  timeDisplay = &Child(*root, "TimeDisplay");
  p.TimeDownMenu = timeDisplay;
  SceneObject& carObject = Child(*root, "Car");
  car = &carObject.AddComponent<Rigidbody>();
  p.mycaar = &carObject;
  p.Vehicle = &carObject;
  SceneObject& start = Child(*root, "Start");
  start.transform().setPosition({4.0f, 0.0f, -9.0f});
  p.carstartin = &start;
  if (configure) configure(p);
  engine.AddRoot(std::move(root));
}

void LevelScene::SetBay(bool holds) {
  for (BayFlag flag :
       {BayFlag::t0, BayFlag::t1, BayFlag::t2, BayFlag::t3, BayFlag::tFront, BayFlag::tBack}) {
    parking->Flag(flag) = holds;
  }
}

void LevelScene::Run(double seconds, double dt) {
  for (double t = 0.0; t < seconds - 1e-9; t += dt) engine.Tick(dt);
}
