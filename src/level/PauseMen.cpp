/*
 * Drives the in-level menu: its registered operations open and close panels over the game or take
 * the player out of the level. Pausing and the fuel shop only show a panel and stop the engine
 * sound, and the matching resume undoes both. Retry, Restart, Gomainmenu, NextLevel and Exit each
 * end the attempt before anything else, through the attempt_ handle that Start binds, so a finish
 * still waiting cannot score while the level is being left.
 */
#include "level/PauseMen.h"

#include "level/InputSystem.h"
#include "manager/Gamemanager.h"
#include "menu/ModalPanels.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/app/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MathUtil.h"
#include "platform/input/Input.h"
#include "platform/ui/TypeScale.h"
#include "state/SavedKeys.h"

namespace {

// Constructed during static initialisation, so nothing calls it by name. The quoted names are
// separate from the C++ ones: renaming a member leaves its registered name as it was.
const ComponentRegistration<PauseMen> registration(
    "PauseMen",
    "The in-level menu: pause and resume, the fuel shop, retry, next level and the ways out of the "
    "level.",
    [](auto& type) {
      using P = PauseMen;
      type.Field("PauseMenu", &P::PauseMenu, "The pause menu's panel.")
          .Field("mobileControlls", &P::mobileControlls,
                 "The on-screen controls, hidden while paused.")
          .Field("LoadingText", &P::LoadingText, "Shows the loading progress while a scene loads.")
          .Field("loading", &P::loading, "The loading screen, shown while a scene loads.")
          .Field("levels", &P::levels, "The panel shown after moving on to the next level.")
          .Field("garageName", &P::garageName, "The scene Exit loads.")
          .Field("enginecaraudio", &P::enginecaraudio, "The engine sound, paused with the game.")
          .Field("FuelPanel", &P::FuelPanel, "The in-level fuel shop's panel.")
          .Operation("Pause", &P::Pause,
                     "Pauses the game and opens the pause menu, when pausing is allowed.")
          .Operation("Resume", &P::Resume, "Closes the pause menu and resumes the game.")
          .Operation("Retry", &P::Retry, "Plays the level again at once.")
          .Operation("Restart", &P::Restart, "Plays the level again, with a loading screen.")
          .Operation("FuelShop", &P::FuelShop, "Opens the fuel shop over the paused game.")
          .Operation("ResumeFuelShop", &P::ResumeFuelShop,
                     "Closes the fuel shop and resumes the game.")
          .Operation("Gomainmenu", &P::Gomainmenu,
                     "Leaves the level for the named scene, with a loading screen.")
          .Operation(
              "NextLevel", &P::NextLevel,
              "Moves on to the next level and shows the levels panel (the argument is unused).")
          .Operation("Exit", &P::Exit, "Leaves the level for the garage scene.")
          .Operation("SetTrue", &P::SetTrue, "Shows the given object.")
          .Operation("SetFalse", &P::SetFalse, "Hides the given object.");
    });

}  // namespace

void PauseMen::Awake() {
  // Without an InputSystem on this object, the controls stay as the scene set them.
  const InputSystem* input = sceneObject().GetComponent<InputSystem>();
  if (input && input->controllType == InputType::Keyboard) Show(mobileControlls, false);
}

void PauseMen::Start() {
  attempt_.Bind(Engine::Get());
}

void PauseMen::Update() {
  // Away from the window, a level in play stops where it is; a menu or panel already up stays.
  if (Input::FocusLost() && !PanelOpen()) Pause();
  // P and O set the tank to half or nearly empty: for testing, never for players.
  Gamemanager* manager = Gamemanager::Instance.get();
  if (!manager || !Application::developerMode()) return;
  if (Input::GetKeyDown(KeyCode::P)) manager->SettotalFuel(50);
  if (Input::GetKeyDown(KeyCode::O)) manager->SettotalFuel(3);
}

// With no ModalPanels this answers false, so losing focus still goes on to Pause.
bool PauseMen::PanelOpen() {
  ModalPanels* panels = ModalPanels::Current();
  return panels && !panels->Open().empty();
}

// Not over the finish or failure screen, not under an advert's card, and not while the next
// scene is on its way.
bool PauseMen::PauseAllowed() const {
  const AdSdk& ads = AdSdk::Get();
  return !Engine::Get().sceneSwitchPending() && !attempt_.over() && !ads.interstitialShowing() &&
         !ads.rewardedVideoShowing();
}

// A missing InputSystem counts as not mobile, so the resume methods then leave the controls as
// they are.
bool PauseMen::MobileControls() const {
  const InputSystem* input = sceneObject().GetComponent<InputSystem>();
  return input && input->controllType == InputType::Mobile;
}

void PauseMen::PauseEngineSound(bool paused) {
  AudioSource* sound = enginecaraudio.get();
  if (!sound) return;
  if (paused) {
    sound->Pause();
  } else {
    sound->Play();
  }
}

// Game time stands still while the pause screen (a modal panel) is up: ModalPanels holds it.
void PauseMen::Pause() {
  // A refused pause changes nothing: the panel stays closed and the engine keeps sounding.
  if (!PauseAllowed()) return;
  Show(PauseMenu, true);
  PauseEngineSound(true);
}

// Also called by PathHint::ShowPath once the line is paid for, so that the player sees it on the
// ground.
void PauseMen::Resume() {
  if (MobileControls()) Show(mobileControlls, true);
  Show(PauseMenu, false);
  PauseEngineSound(false);
}

void PauseMen::Retry() {
  attempt_.End();
  SetText(LoadingText, "Please Wait...");
  Show(PauseMenu, false);
  Engine::Get().LoadScene(Engine::Get().activeSceneName());
}

void PauseMen::Restart() {
  attempt_.End();
  // The name is read now, before Reload waits a frame, so it is the scene the player asked to
  // restart.
  StartRoutine(Reload(Engine::Get().activeSceneName()));
}

void PauseMen::FuelShop() {
  Show(FuelPanel, true);
  PauseEngineSound(true);
  if (Gamemanager* manager = Gamemanager::Instance.get()) {
    // Hands over the tank's present level before the shop is used. ResumeFuelShop copies the total
    // back into the tank, and an older total would overwrite what the tank holds now.
    manager->SettotalFuel(manager->fuelSystem.TotalFuel);
  }
}

void PauseMen::ResumeFuelShop() {
  if (MobileControls()) Show(mobileControlls, true);
  Show(FuelPanel, false);
  Gamemanager* manager = Gamemanager::Instance.get();
  if (manager) {
    manager->fuelSystem.TotalFuel = manager->GettotalFuel();
    // Puts the label back to white and title size, whatever look it had before the shop opened.
    if (Text* label = manager->fuelSystem.FuelText.get()) {
      label->color = Color::white();
      label->fontSize = type_scale::kTitle;
    }
  }
  PauseEngineSound(false);
  // Comes last because the tank must already hold the total read back above when the car's release
  // is decided.
  if (manager) manager->ReleaseCarIfFuelled();
}

void PauseMen::Gomainmenu(std::string mainmenu) {
  attempt_.End();
  StartRoutine(Reload(std::move(mainmenu)));
}

void PauseMen::NextLevel(std::string) {
  attempt_.End();
  // Level 4 becomes 5, while the highest value stays put instead of wrapping round. No scene is
  // loaded here; the levels panel takes over. The ended attempt keeps the index it read at its
  // start.
  keys::LevelID.Set(SaturatingAdd(keys::LevelID.Get(), 1));
  Show(levels, true);
}

void PauseMen::Exit() {
  attempt_.End();
  // This way out shows no loading screen, so the text's own object has to be switched on for the
  // message to be seen.
  if (LoadingText) LoadingText->sceneObject().SetActive(true);
  SetText(LoadingText, "Please Wait...");
  Engine::Get().LoadScene(garageName);
}

void PauseMen::SetTrue(SceneObject* target) {
  if (target) target->SetActive(true);
}

void PauseMen::SetFalse(SceneObject* target) {
  if (target) target->SetActive(false);
}

// Takes the name by value because the routine outlives its caller: the string must survive every
// wait. Nothing is shown or loaded until the first wait is over, and by then the caller has
// already ended the attempt.
Routine PauseMen::Reload(std::string scene) {
  co_await WaitForNextFrame{};
  Show(loading, true);
  const auto operation = Engine::Get().LoadSceneAsync(scene);
  while (!operation->isDone()) co_await WaitForNextFrame{};
}
