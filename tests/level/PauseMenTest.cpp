/*
 * Runs the pause menu inside an engine that is ticked by hand and checks what the menu leaves
 * behind: visible panels, time scale, engine sound, hand brake, saved keys and active scene. A
 * test calls Open first, which writes the scene files, builds and wires the objects and runs one
 * tick. It then either taps a key and ticks, so that the press goes through the input subsystem,
 * or calls the menu's methods directly. The fuel shop test also covers the handover between the
 * saved fuel level and the manager's working level.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "level/InputSystem.h"
#include "level/PauseMen.h"
#include "manager/Gamemanager.h"
#include "menu/ModalPanels.h"
#include "platform/app/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusScope.h"
#include "state/SavedKeys.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 0.25;

// A level made in code with its panels, the pause menu and the driving input on one object, a
// game manager, and two tiny scenes to leave for.
class PauseMenTest : public ::testing::Test {
 protected:
  // Declaration order matters: the engine is built from the path of assets, and destruction in
  // reverse order ends the engine before the directory and the store go away.
  TemporaryStore store;
  TempDir assets;
  Engine engine{assets.path()};
  Input& input = engine.GetOrAddSubsystem<Input>();
  // These pointers own nothing. Open fills them anew on each call, and the engine owns the objects
  // from AddRoot on.
  Gamemanager* manager = nullptr;
  PauseMen* menu = nullptr;
  InputSystem* driving = nullptr;
  AudioSource* engineSound = nullptr;
  SceneObject* pauseScreen = nullptr;
  SceneObject* controls = nullptr;
  SceneObject* fuelPanel = nullptr;
  SceneObject* loadingScreen = nullptr;
  Text* loadingText = nullptr;

  // May be called again in one test, provided the roots of the earlier call have been destroyed
  // first.
  void Open(InputType type) {
    for (const char* scene : {"Garage", "Level"}) {
      std::filesystem::create_directories(assets.path() / "scenes");
      // For Garage the file reads {"objects": [{"name": "Garage"}]}. The temporary stream closes
      // at the end of the statement, so the file is complete before anything loads it.
      std::ofstream(assets.path() / "scenes" / (std::string(scene) + ".json"))
          << R"({"objects": [{"name": ")" << scene << R"("}]})";
    }
    auto managerRoot = std::make_unique<SceneObject>("GameManager");
    manager = &managerRoot->AddComponent<Gamemanager>();
    manager->fuelSystem.FuelText = &managerRoot->AddComponent<Text>();

    auto root = std::make_unique<SceneObject>("Menus");
    auto& panels = root->AddComponent<ModalPanels>();
    driving = &root->AddComponent<InputSystem>();
    driving->controllType = type;
    menu = &root->AddComponent<PauseMen>();
    // Ties the panels' back event to the menu's Pause, looked up by its operation name.
    panels.onBack.Add(
        {root.get(), menu->type(), menu->type()->FindOperation("Pause"), std::nullopt});
    engineSound = &root->AddComponent<AudioSource>();
    engineSound->loop = true;
    engineSound->clip = AudioClip::Named("EngineLoop");
    menu->enginecaraudio = engineSound;
    const auto child = [&](const char* name) {
      return &root->AddChild(std::make_unique<SceneObject>(name));
    };
    menu->PauseMenu = pauseScreen = child("Pause");
    menu->mobileControlls = controls = child("Controls");
    menu->FuelPanel = fuelPanel = child("FuelShop");
    menu->loading = loadingScreen = child("Loading");
    SceneObject* message = child("LoadingMessage");
    loadingText = &message->AddComponent<Text>();
    menu->LoadingText = loadingText;
    for (SceneObject* panel : {pauseScreen, fuelPanel}) panel->AddComponent<FocusScope>();
    // The controls are left out on purpose: whether they show has to follow from the input type.
    for (SceneObject* panel : {pauseScreen, fuelPanel, loadingScreen, message}) {
      panel->SetActive(false);
    }
    manager->gamePlay.inputsystem = root.get();
    // Moving the owners leaves the objects where they are, so the raw pointers taken above stay
    // valid.
    engine.AddRoot(std::move(managerRoot));
    engine.AddRoot(std::move(root));
    engine.Tick(kFrame);
  }
};

// The controls return after a resume just for the mobile type; with a keyboard they must stay
// hidden throughout.
TEST_F(PauseMenTest, PauseStopsTimeAndTheEngineSoundAndResumeBringsThemBack) {
  for (const InputType type : {InputType::Keyboard, InputType::Mobile}) {
    SCOPED_TRACE(type == InputType::Keyboard ? "keyboard" : "on-screen controls");
    Open(type);
    EXPECT_EQ(controls->activeSelf(), type == InputType::Mobile);
    engineSound->Play();
    input.Tap(KeyCode::Escape);
    engine.Tick(kFrame);
    EXPECT_TRUE(pauseScreen->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(engineSound->isPaused());
    menu->Resume();
    engine.Tick(kFrame);
    EXPECT_FALSE(pauseScreen->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(engineSound->isPlaying());
    EXPECT_EQ(controls->activeSelf(), type == InputType::Mobile);
    // Without this the second round would put another manager and menu beside the first. The tick
    // lets the destruction take effect.
    engine.Destroy(&menu->sceneObject());
    engine.Destroy(&manager->sceneObject());
    engine.Tick(kFrame);
  }
}

TEST_F(PauseMenTest, TheFuelShopReleasesTheEmptyTankBrakeOnlyAfterABuy) {
  Open(InputType::Mobile);
  // Below zero is the state in which the car is held, so the brake is put on by hand to match it.
  manager->fuelSystem.TotalFuel = -4;
  driving->HoldForEmptyTank();
  menu->FuelShop();
  EXPECT_EQ(keys::CarFuel.Get(), -4);  // the working level is saved for the shop
  engine.Tick(kFrame);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  menu->ResumeFuelShop();
  EXPECT_TRUE(driving->handBrakeOn());  // nothing bought

  menu->FuelShop();
  // 300 coins cover the full tank at 250. The purchase writes 100 to the saved level, and closing
  // the shop carries it into TotalFuel and lets the brake go.
  keys::Coins.Set(300);
  manager->fillfueltankbtn(250);
  menu->ResumeFuelShop();
  EXPECT_FALSE(fuelPanel->activeSelf());
  EXPECT_EQ(manager->fuelSystem.TotalFuel, 100);
  EXPECT_FALSE(driving->handBrakeOn());
  EXPECT_EQ(manager->fuelSystem.FuelText->fontSize, 27);
}

TEST_F(PauseMenTest, NextLevelAndTheDeveloperFuelKeysWriteTheStore) {
  Open(InputType::Keyboard);
  keys::LevelID.Set(2);
  // The argument plays no part: the level number goes from 2 to 3 whatever the text is.
  menu->NextLevel("ignored");
  EXPECT_EQ(keys::LevelID.Get(), 3);
  const int32_t fuel = keys::CarFuel.Get();
  input.Tap(KeyCode::P);
  engine.Tick(kFrame);
  EXPECT_EQ(keys::CarFuel.Get(), fuel);  // players never hit the fuel keys
  Application::setDeveloperMode(true);
  input.Tap(KeyCode::P);
  engine.Tick(kFrame);
  EXPECT_EQ(keys::CarFuel.Get(), 50);
  input.Tap(KeyCode::O);
  engine.Tick(kFrame);
  // The switch is static and would outlast this test, so it is turned off again here.
  Application::setDeveloperMode(false);
  EXPECT_EQ(keys::CarFuel.Get(), 3);
}

TEST_F(PauseMenTest, ExitLoadsTheGarageAtOnceWithAMessage) {
  Open(InputType::Keyboard);
  menu->Pause();
  // Leaves from a paused game, so the time scale has to be back at 1 once the garage is active.
  menu->Exit();
  // Read before the tick, which already makes the garage the active scene.
  EXPECT_EQ(loadingText->text(), "Please Wait...");
  EXPECT_TRUE(loadingText->sceneObject().activeSelf());
  engine.Tick(kFrame);
  EXPECT_EQ(engine.activeSceneName(), "Garage");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PauseMenTest, GoingToAMenuShowsTheLoadingScreenAndLoadsAsynchronously) {
  Open(InputType::Keyboard);
  menu->Gomainmenu("Level");
  EXPECT_FALSE(loadingScreen->activeSelf());
  engine.Tick(kFrame);  // one frame later
  EXPECT_TRUE(loadingScreen->activeSelf());
  // The file is read off the main thread: give it wall time.
  for (int i = 0; i < 2000 && engine.activeSceneName() != "Level"; ++i) {
    // Up to 2000 rounds with a sleep of at least 1 ms give the load two seconds or more, and the
    // loop ends early once the scene has changed.
    engine.Tick(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(engine.activeSceneName(), "Level");
}

}  // namespace
