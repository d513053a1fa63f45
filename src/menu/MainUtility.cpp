#include "menu/MainUtility.h"

#include <utility>

#include "manager/Gamemanager.h"
#include "platform/app/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Prefs.h"
#include "platform/input/Input.h"
#include "platform/notify/LocalNotifications.h"
#include "platform/render/Screen.h"
#include "promotion/LinkConfirmation.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace {

const ComponentRegistration<MainUtility> registration(
    "MainUtility",
    "The garage's start-up (screen size, experience level and its bar) and the small actions of "
    "its buttons.",
    [](auto& type) {
      using M = MainUtility;
      type.Field("Loading", &M::Loading, "The loading screen shown while a level loads.")
          .Field("exitMenu", &M::exitMenu, "The quit question.")
          .Field("getfreeCoins", &M::getfreeCoins,
                 "The free coins offer, hidden once a video is asked for.")
          .Field("startingScore", &M::startingScore, "Kept for older scene files; not used.")
          .Field("xx", &M::xx, "Window width at start, in pixels.")
          .Field("yy", &M::yy, "Window height at start, in pixels.")
          .Field("levelName", &M::levelName, "The level scene StartGame loads.")
          .Field("sliderLevelxp", &M::sliderLevelxp, "The experience bar.")
          .Field("textLevelxp", &M::textLevelxp,
                 "Shows the experience points toward the next level (\"12/40 xp\").")
          .Field("levelUp", &M::levelUp, "Shows the experience level.")
          .Operation("StartGame", &M::StartGame, "Loads the level scene.")
          .Operation("LoadLevel", &M::LoadLevel, "Loads the named scene with the loading screen.")
          .Operation("Exit", &M::Exit, "Quits the game.")
          .Operation("ExitButton", &M::ExitButton, "Shows or hides the quit question.")
          .Operation("ShowVideoAds", &M::ShowVideoAds,
                     "Shows a rewarded video and hides the free coins offer.")
          .Operation("SetTrue", &M::SetTrue, "Shows the given object.")
          .Operation("SetFalse", &M::SetFalse, "Hides the given object.")
          .Operation("ToggleObject", &M::ToggleObject,
                     "Shows the given object when hidden, hides it when shown.")
          .Operation("OpenURL", &M::OpenURL,
                     "Asks whether to open the given link (http, https or market only).")
          .Operation("levelxp", &M::levelxp,
                     "Turns enough saved experience into the next experience level and shows it.")
          .Operation(
              "ResetProgress", &M::ResetProgress,
              "Starts the save afresh, keeping a copy of the old one, and opens the garage again.");
    });

constexpr int32_t kDeveloperCoinBonus = 14000;

void Flip(SceneObject* target) {
  if (target) target->SetActive(!target->activeSelf());
}

}  // namespace

// A new save already has its first-start values: their owner writes them before any scene's
// objects are created, the garage's included.
void MainUtility::Awake() {
  Screen::SetResolution(xx, yy, true);
  levelxp();
}

void MainUtility::levelxp() {
  const int32_t points = keys::LevelXP.Get();
  const int32_t needed = keys::LevelXPtoUp.Get();
  // Each call grants one level at most and raises the next threshold by 10. With 35 points against
  // 10, the first call leaves 25 against 20 and the next leaves 5 against 30.
  if (points >= needed) {
    keys::LevelXP.Set(SaturatingSub(points, needed));
    keys::Levelxpup.Set(SaturatingAdd(keys::Levelxpup.Get(), 1));
    keys::LevelXPtoUp.Set(SaturatingAdd(needed, 10));
  }
  ShowExperience();
}

void MainUtility::ShowExperience() const {
  // Read again rather than passed in, since levelxp may just have changed both values.
  const int32_t points = keys::LevelXP.Get();
  const int32_t needed = keys::LevelXPtoUp.Get();
  SetText(levelUp, std::to_string(keys::Levelxpup.Get()));
  SetText(textLevelxp, std::to_string(points) + "/" + std::to_string(needed) + " xp");
  // A threshold of 0 or less only comes from a damaged save; the bar then reads full.
  const float progress =
      needed > 0 ? static_cast<float>(points) / static_cast<float>(needed) : 1.0f;
  if (Image* bar = sliderLevelxp.get()) bar->setFillAmount(progress);
}

// Escape reaches `ExitButton` through the scene's ModalPanels, only with no panel open.
void MainUtility::Update() {
  if (Application::developerMode()) DeveloperShortcuts();
}

// H wipes the save (a copy is kept beside it) and E adds coins: for testing the game only.
void MainUtility::DeveloperShortcuts() const {
  if (Input::GetKeyDown(KeyCode::H)) {
    WipeSave();
    Log::Write("all preferences deleted");
  }
  if (Input::GetKeyDown(KeyCode::E)) {
    Wallet::Get().Earn(kDeveloperCoinBonus);
  }
}

// The reminder goes first: its pending list lives in the save, and a reminder of a wiped
// calendar would call the player back to nothing.
void MainUtility::WipeSave() {
  LocalNotifications::Get().Cancel(Gamemanager::kDailyReminderId);
  if (Prefs* prefs = Prefs::Current()) prefs->DeleteAllKeepingCopy();
  Wallet::Get().ShowAgain();
}

// Reloading the scene writes the first-start values before any of its objects is made again, so
// every screen shows the new save.
void MainUtility::ResetProgress() {
  WipeSave();
  Engine::Get().LoadScene(Engine::Get().activeSceneName());
}

void MainUtility::StartGame() {
  LoadLevel(levelName);
}

// StartGame comes through here too, so both ways into a level show the loading panel before the
// load is requested. An unset panel does not stop the load.
void MainUtility::LoadLevel(std::string name) {
  Show(Loading, true);
  Engine::Get().LoadSceneAsync(name);
}

void MainUtility::Exit() {
  Application::Quit();
}

void MainUtility::ExitButton() {
  Flip(exitMenu.get());
}

void MainUtility::ShowVideoAds() {
  if (Gamemanager* manager = Gamemanager::Instance.get()) manager->ShowRewardBasedVideo();
  Show(getfreeCoins, false);
}

void MainUtility::SetTrue(SceneObject* target) {
  if (target) target->SetActive(true);
}

void MainUtility::SetFalse(SceneObject* target) {
  if (target) target->SetActive(false);
}

void MainUtility::ToggleObject(SceneObject* target) {
  Flip(target);
}

void MainUtility::OpenURL(std::string link) {
  LinkConfirmation::Ask(std::move(link));
}
