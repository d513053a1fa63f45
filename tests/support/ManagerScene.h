#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "manager/Gamemanager.h"
#include "manager/TankBrake.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/Journal.h"
#include "support/StoreFixture.h"
#include "support/TempDir.h"

// The banner's colours, and what labels start from so that a refusal that touches them shows.
constexpr Color kRed = Color::red();
constexpr Color kGreen = Color::green();
constexpr Color kBlue = Color::blue();
constexpr Color kWhite = Color::white();
constexpr const char* kUntouched = "untouched";

// The driving input as the fuel tank sees it: it only has to hold the car.
class TestBrake : public TankBrake {
 public:
  bool handBrake = false;
  bool isnofuel = true;
  int holds = 0;

  void HoldForEmptyTank() override {
    handBrake = true;
    isnofuel = false;
    ++holds;
  }
  void ReleaseForFuelledTank() override {
    handBrake = false;
    isnofuel = true;
  }
};

// The widgets a game manager drives, made in code under one root object.
struct ManagerWidgets {
  SceneObject* root = nullptr;
  Gamemanager* manager = nullptr;
  // Fuel.
  Image* gauge = nullptr;
  Text* fuelText = nullptr;
  Text* cansText = nullptr;
  SceneObject* btnPlusFuel = nullptr;
  SceneObject* cangazFuelbtn = nullptr;
  Text* coins = nullptr;      // changecach
  Text* panelCash = nullptr;  // gamePlay.FuelPanelcash
  SceneObject* input = nullptr;
  TestBrake* brake = nullptr;
  // Status banner.
  Text* bannerText = nullptr;
  Image* bannerBackground = nullptr;
  Animator* bannerAnimator = nullptr;
  // Consent, rate button, reward background.
  SceneObject* gdprpanel = nullptr;
  SceneObject* rateUs = nullptr;
  SceneObject* rewardbg = nullptr;
  // Promotion.
  Image* imgIchhar = nullptr;
  Image* imgIchharSucc = nullptr;
  SceneObject* successPanel = nullptr;
  SceneObject* successPanelTarget = nullptr;
  // Fade and loading page.
  Image* fadeImage = nullptr;
  SceneObject* loadingpage = nullptr;
  std::vector<SceneObject*> wheels;
  Slider* slider = nullptr;
};

// A real engine with a real store in a temporary folder, into which a test puts a game manager
// with all its widgets. Build() makes the objects detached, so that the test can set fields and
// saved keys before Open() adds them (creation and enabling run then, start at the next frame).
class ManagerScene {
 public:
  static constexpr double kFrame = 0.25;  // exact in binary, so waits end on known frames

  ManagerScene();
  ~ManagerScene();

  ManagerWidgets& Build(bool mainMenu, std::string txtFileLink = {});
  Gamemanager& Open();
  // Build, Open and one frame, so that the manager has started.
  Gamemanager& Started(bool mainMenu, std::string txtFileLink = {});

  void Frames(int count, double seconds = kFrame);
  void Seconds(double seconds, double frame = kFrame);
  // Runs frames, with a short sleep between them, until `done` or a real-time limit.
  bool FramesUntil(const std::function<bool()>& done, double frame = 1.0 / 60.0);

  Gamemanager& manager() const { return *w.manager; }
  AdSdk& ads() { return AdSdk::Get(); }

  LogLines log;  // what the game logs, kept off the test output
  TemporaryStore store;
  TempDir assets;
  Engine engine{assets.path()};
  ManagerWidgets w;

 private:
  std::unique_ptr<SceneObject> pending_;
};
