/*
 * Runs the garage scene around one car: applies the saved quality and sound, paints the car, sells
 * colours, switches panels and turns the camera each frame. Coins stay in the wallet, and this
 * component keeps only a copy of the balance for its display. A colour choice passes from
 * ActiveColor either straight to the car or, when not owned, through idchangecolor to
 * changecarcolorr, which pays for it. Saved colours and quality go through the shared keys, so the
 * next start finds them again.
 */
#include "menu/CameraMainMenu.h"

#include <algorithm>

#include "garage/CarGarage.h"
#include "manager/Gamemanager.h"
#include "menu/SoundOptions.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace {

// Binds the public string names to members. The string is what a lookup by name sees, so it has to
// stay stable even if the member behind it is renamed.
const ComponentRegistration<CameraMainMenu> registration(
    "CameraMainMenu",
    "The garage camera: turns around the car like a turntable and owns the garage's panels, money "
    "display, colour shop and sound switches.",
    [](auto& type) {
      using C = CameraMainMenu;
      type.Field("cameraRotateSpeed", &C::cameraRotateSpeed,
                 "How fast a swipe turns the camera around the car.")
          .Field("vehicleRoot", &C::vehicleRoot, "The car on the turntable.")
          .Field("x", &C::x, "Degrees turned this frame.")
          .Field("menuMusic", &C::menuMusic, "The garage's music.")
          .Field("menuPanels", &C::menuPanels, "The garage's panels.")
          .Field("allmoney", &C::allmoney, "The top bar's money display.")
          .Field("carsettings", &C::carsettings,
                 "The colour shop: its colours, price and balance label.")
          .Field("mainColor", &C::mainColor, "The colour on the car.")
          .Field("idchangecolor", &C::idchangecolor, "The colour offered for sale.")
          .Operation("UpdateDisplay", &C::UpdateDisplay, "Shows the wallet in the top bar again.")
          .Operation("SetMoney", &C::SetMoney, "Sets the wallet to the given coins.")
          .Operation("ChangeMoney", &C::ChangeMoney,
                     "Adds the given coins to the wallet (negative takes them).")
          .Operation("ActiveColor", &C::ActiveColor,
                     "Paints the car in the given colour when owned, else offers it for sale.")
          .Operation("changecarcolorr", &C::changecarcolorr,
                     "Buys the offered colour and paints the car in it.")
          .Operation("SettingActive", &C::SettingActive, "Shows or hides the settings panel.")
          .Operation("LevelSelectActive", &C::LevelSelectActive, "Shows or hides the level list.")
          .Operation("freeCachActive", &C::freeCachActive, "Shows or hides the free coins panel.")
          .Operation("setactivegameobject", &C::setactivegameobject,
                     "Shows the given object when hidden, hides it when shown.")
          .Operation("Soundclick", &C::Soundclick, "Plays the given object's sound from its start.")
          .Operation("ClickExitButton", &C::ClickExitButton, "Quits the game.")
          .Operation("QualitySetting", &C::QualitySetting, "Sets the graphics quality level.")
          .Operation("DisableMusicButton", &C::DisableMusicButton,
                     "Switches the music by the given toggle's state.")
          .Operation("DisableAudioButton", &C::DisableAudioButton,
                     "Switches the sounds by the given toggle's state.");
    });

// Counted from one, since a saved 0 means that nothing was chosen yet: 4 is stored and level 3 is
// applied.
constexpr int32_t kFirstQualitySettings = 4;

// Moves part of the way towards the target. Clamping t keeps a long frame from overshooting: from
// 60 to 50 with t 0.1 gives 59, and any t above 1 lands on 50.
float Ease(float from, float to, float t) {
  return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

// A drag that began on a button (the car chooser's arrows) belongs to the button, not to the
// turntable.
bool OnTheUi(const Touch& touch) {
  // Without an engine or a UI system no touch counts as captured, so the drag goes to the
  // turntable.
  const Engine* engine = Engine::Current();
  const UiSystem* ui = engine ? engine->FindSubsystem<UiSystem>() : nullptr;
  return ui && ui->Captured(touch.fingerId);
}

}  // namespace

void CameraMainMenu::Awake() {
  AudioListener::setPause(false);
  const int32_t quality = keys::QualitySettings.Get();
  if (quality != 0) {
    // The saved number is one above the engine's level, so a saved 3 applies level 2.
    QualitySettings::SetQualityLevel(SaturatingSub(quality, 1), true);
  } else {
    keys::QualitySettings.Set(kFirstQualitySettings);
    QualitySettings::SetQualityLevel(kFirstQualitySettings - 1, true);
  }
  sound_options::ApplySavedMusic(menuMusic.get());
  sound_options::ApplySavedSound();
}

// Each car keeps its own colour: the garage shows the car that drives in its colour.
void CameraMainMenu::Start() {
  // A saved index outside the shop's list gives no paint, and the car then keeps the material
  // colour it has.
  if (const Color* paint = Paint(car_garage::Colour(car_garage::Selected()))) PutOnCar(*paint);
  if (allmoney.totalMoneyKey != keys::Coins.name) {
    Log::Write("the money display shows the wallet, not \"" + allmoney.totalMoneyKey + "\"");
  }
  // Both labels are handed to the wallet before UpdateDisplay asks it to show the balance again.
  Wallet::Get().Show(allmoney.totalMoneyText, coin_wording::kMoney);
  Wallet::Get().Show(carsettings.coins);
  UpdateDisplay();
}

// --- Money ---------------------------------------------------------------------------------

// The display and `totalMoney` follow the wallet, so that they never disagree with the colour
// shop or go stale after a reward or a purchase elsewhere in the garage.
void CameraMainMenu::UpdateDisplay() {
  allmoney.totalMoney = Wallet::Get().Balance();
  Wallet::Get().ShowAgain();
}

// Returns the copy taken by the last UpdateDisplay, not a fresh reading of the wallet.
int32_t CameraMainMenu::GetMoney() const {
  return allmoney.totalMoney;
}

// A negative amount is a spend: refused, with nothing changed, when the balance is short.
void CameraMainMenu::SetMoney(int32_t amount) {
  Wallet& wallet = Wallet::Get();
  if (amount >= 0) {
    wallet.Earn(amount);
  } else {
    // An amount of -500 becomes a spend of 500. Plain negation of the lowest int32_t would
    // overflow; the saturating subtraction stops at the highest value instead.
    wallet.Spend(SaturatingSub(0, amount));
  }
  UpdateDisplay();
}

// The amount is a change to the balance: 200 earns 200 coins and -200 tries to spend 200.
void CameraMainMenu::ChangeMoney(int32_t amount) {
  SetMoney(amount);
}

// --- Colours -------------------------------------------------------------------------------

const Color* CameraMainMenu::Paint(int32_t colour) const {
  // With three colours, indexes 0 to 2 are valid while -1 and 3 give null. The pointer leads into
  // the vector itself, so it must not be kept across a change to the list.
  const std::vector<Color>& colours = carsettings.carchangecolor;
  if (colour < 0 || static_cast<size_t>(colour) >= colours.size()) return nullptr;
  return &colours[static_cast<size_t>(colour)];
}

void CameraMainMenu::PutOnCar(const Color& paint) const {
  if (carsettings.bodyMat) carsettings.bodyMat->SetColor("_Color", paint);
}

void CameraMainMenu::ActiveColor(int32_t colour) {
  const Color* paint = Paint(colour);
  if (!paint) return;  // not one of the shop's colours
  // A colour not yet owned is only remembered and offered. The car and the saved colour stay
  // untouched until changecarcolorr completes the purchase.
  if (keys::carisBought.Get(colour) == 0) {
    idchangecolor = colour;
    Show(menuPanels.changecolor, true);
    return;
  }
  Wear(colour);
  mainColor = *paint;
  PutOnCar(mainColor);
}

// Writes the choice twice: once to a key shared by the whole garage and once for the selected car.
// Start reads the per-car value back.
void CameraMainMenu::Wear(int32_t colour) const {
  keys::numbercoloronstart.Set(colour);
  car_garage::SetColour(car_garage::Selected(), colour);
}

void CameraMainMenu::changecarcolorr() {
  const Color* paint = Paint(idchangecolor);
  if (!paint) return;
  // Painting, marking as owned and saving the worn colour travel with the payment as one callback,
  // so keep any further effect of a purchase inside it.
  const bool bought = Wallet::Get().Buy(carsettings.price, [&] {
    mainColor = *paint;
    PutOnCar(mainColor);
    keys::carisBought.Set(idchangecolor, 1);
    Wear(idchangecolor);
  });
  // The question closes whatever the outcome; a refused purchase then opens the panel about
  // missing coins.
  Show(menuPanels.changecolor, false);
  if (!bought) Show(menuPanels.EnoughMoney, true);
}

// --- Panels and buttons --------------------------------------------------------------------

void CameraMainMenu::SettingActive(bool shown) {
  Show(menuPanels.Settings, shown);
}

void CameraMainMenu::LevelSelectActive(bool shown) {
  Show(menuPanels.SelectLevel, shown);
}

void CameraMainMenu::freeCachActive(bool shown) {
  const Gamemanager* manager = Gamemanager::Instance.get();
  if (manager && manager->isrewardedvidaviable()) Show(menuPanels.freeCach, shown);
}

void CameraMainMenu::setactivegameobject(SceneObject* target) {
  if (target) target->SetActive(!target->activeSelf());
}

void CameraMainMenu::Soundclick(SceneObject* source) {
  sound_options::PlayFromStart(source);
}

void CameraMainMenu::ClickExitButton() {
  Application::Quit();
}

// --- Sound and quality ---------------------------------------------------------------------

void CameraMainMenu::QualitySetting(int32_t level) {
  sound_options::SetQuality(level);
}

void CameraMainMenu::DisableMusicButton(SceneObject* toggle) {
  const Toggle* widget = sound_options::ToggleOf(toggle);
  if (!widget) return;
  // With no music assigned a null source is passed on, and the switch is still called with the
  // toggle's state.
  AudioSource* music = menuMusic ? menuMusic->sceneObject().GetComponent<AudioSource>() : nullptr;
  sound_options::SwitchMusic(music, widget->isOn());
}

void CameraMainMenu::DisableAudioButton(SceneObject* toggle) {
  if (const Toggle* widget = sound_options::ToggleOf(toggle)) {
    sound_options::SwitchSound(widget->isOn());
  }
}

// --- Turntable -----------------------------------------------------------------------------

void CameraMainMenu::Update() {
  Turn();
}

void CameraMainMenu::Turn() {
  const float dt = Time::deltaTime();
  Camera* camera = Camera::main();
  const bool levelsShown = menuPanels.SelectLevel && menuPanels.SelectLevel->activeSelf();
  // No finger, several fingers or an open level list all lead to the idle turn below.
  if (Input::touchCount() == 1 && !levelsShown) {
    const Touch touch = Input::GetTouch(0);
    // A single finger that rests or belongs to the UI leaves x alone, so the camera goes on
    // turning at its last rate.
    if (touch.phase == TouchPhase::Moved && !OnTheUi(touch)) {
      const float swipe = std::clamp(touch.deltaPosition.x, -2.0f, 2.0f);
      // The clamp limits a fast flick. At speed 5 a swipe of 2 aims for 10 degrees a frame; with
      // dt 0.02 the step is 0.1, taking x from 0 to 1.
      x = Ease(x, swipe * cameraRotateSpeed, dt * 5.0f);
      if (camera) {
        // Swiping narrows the view towards 50, starting from a value first forced into 50 to 60;
        // idling widens it back to 60.
        camera->fieldOfView = Ease(std::clamp(camera->fieldOfView, 50.0f, 60.0f), 50.0f, dt);
      }
    }
  } else {
    // At speed 5 the idle turn settles at 0.1 degrees a frame.
    x = Ease(x, cameraRotateSpeed * 0.02f, dt * 5.0f);
    if (camera) camera->fieldOfView = Ease(camera->fieldOfView, 60.0f, dt);
  }
  if (!vehicleRoot) return;
  // Around the vertical line through the car; turning with it keeps the camera facing the car.
  const glm::vec3 pivot = vehicleRoot->transform().position();
  const glm::quat spin = glm::angleAxis(glm::radians(x), glm::vec3(0.0f, 1.0f, 0.0f));
  Transform& own = transform();
  // Only the offset from the car is rotated, which preserves distance and height: 90 degrees takes
  // an offset of (0, 0, 5) to (5, 0, 0).
  own.setPosition(pivot + spin * (own.position() - pivot));
  own.setRotation(spin * own.rotation());
}
