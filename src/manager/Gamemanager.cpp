/*
 * Runs a scene's fuel, cans, rewards, adverts, status messages, remote settings and fades. Awake
 * publishes the shared instance and starts reading the remote settings, and Start loads the stored
 * tank and fills the HUD. Update then watches saving and the refill key, while FixedUpdate polls
 * the flags that tell when the promotion can load and show. Purchases check the stored tank, pay
 * through the Wallet and answer through showmsg. The stored tank and the working level in
 * `fuelSystem` are separate values, and burning lowers only the working one.
 */
#include "manager/Gamemanager.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "manager/TankBrake.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/net/Browser.h"
#include "platform/notify/LocalNotifications.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TypeScale.h"
#include "platform/ui/UiSystem.h"
#include "promotion/LinkConfirmation.h"
#include "promotion/RemoteSettingsReader.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"
#include "transitions/ScreenFade.h"

// Set by each manager as it wakes, so the latest one is found here. Callers such as the fuel
// shop's question test it for null first.
Ref<Gamemanager> Gamemanager::Instance;

namespace {

const ComponentRegistration<Gamemanager> registration(
    "Gamemanager",
    "The one manager of a scene: the fuel tank, gasoline cans, status banner, adverts, remote "
    "settings, promotion picture and screen fade.",
    [](auto& type) {
      using G = Gamemanager;
      type.Field("ismainmenu", &G::ismainmenu,
                 "Set in the garage: daily rewards and the garage's start-up run.")
          .Field("fadesence", &G::fadesence, "The screen fade between scenes.")
          .Field("requistWebtext", &G::requistWebtext,
                 "The remote settings text and the promotion picture it names.")
          .Field("adsmanager", &G::adsmanager, "How often adverts show and their placements.")
          .Field("mainMenusettings", &G::mainMenusettings,
                 "The garage's consent panel, rewards panel and such.")
          .Field("gamePlay", &G::gamePlay, "The level's fuel refill buttons and messages.")
          .Field("fuelSystem", &G::fuelSystem,
                 "The fuel tank: its gauge, label and how fast it burns.")
          .Field("changecach", &G::changecach, "The scene's coin label.")
          .Field("rewardcach", &G::rewardcach, "Coins a finished rewarded video pays.")
          .Field("startanim", &G::startanim,
                 "Whether the next empty tank shows the \"fuel tank is empty\" banner.")
          .Operation(
              "fillfueltankbtn", &G::fillfueltankbtn,
              "Buys the fuel offer of the given price, when the tank is not full enough already.")
          .Operation("refreshdataUI", &G::refreshdataUI, "Shows the cans and the coins again.")
          .Operation("cangazcharge", &G::cangazcharge,
                     "Buys a pack of the given number of gasoline cans.")
          .Operation("cangasoline", &G::cangasoline, "Fills the tank from a gasoline can.")
          .Operation("cangasbtnongame", &G::cangasbtnongame,
                     "Fills the tank from a gasoline can during a level and lets the car go.")
          .Operation("showbaner", &G::showbaner, "Shows the advert banner.")
          .Operation("hidebaner", &G::hidebaner, "Hides the advert banner.")
          .Operation("showinterstitial", &G::showinterstitial,
                     "Shows a full-screen advert when one is ready.")
          .Operation("ShowRewardBasedVideo", &G::ShowRewardBasedVideo,
                     "Shows a rewarded video, or says why it cannot.")
          .Operation("showrewardforcach", &G::showrewardforcach,
                     "Shows a rewarded video that pays coins.")
          .Operation("GetFreeCoins", &G::GetFreeCoins, "Shows a rewarded video that pays coins.")
          .Operation("OnClaimPrizeDailyRewards", &G::OnClaimPrizeDailyRewards,
                     "Pays the daily reward of the given day.")
          .Operation("sentrewaeddailynotify", &G::sentrewaeddailynotify,
                     "Schedules the notification that the next daily reward is ready.")
          .Operation("Gdpraccept", &G::Gdpraccept,
                     "Accepts the consent question and hides its panel.")
          .Operation("rateUs", &G::rateUs, "Asks whether to open the game's page in the store.")
          .Operation("GameobjectInavtive", &G::GameobjectInavtive,
                     "Hides the given object and shows the advert banner again.")
          .Operation("showhidegameobject", &G::showhidegameobject,
                     "Shows the given object when hidden, hides it when shown.")
          .Operation("SetDailyReminder", &G::SetDailyReminder,
                     "Switches the daily reward reminder on or off; off cancels the pending one.")
          .Operation("changeImage", &G::changeImage, "Shows the downloaded promotion picture.")
          .Operation("urladsapp", &G::urladsapp, "Asks whether to open the promoted app's link.")
          .Operation("testfade", &G::testfade, "Fades the screen in.");
    });

const std::vector<std::string> kAdUnits = {"rewardedvideo", "interstitial", "offerwall", "banner"};

// Red marks a refusal or trouble, green a success, and blue a tank that is already full.
constexpr Color kRed = Color::red();
constexpr Color kGreen = Color::green();
constexpr Color kBlue = Color::blue();

// The promotion's size comes from the remote text: kept within a corner tile of the HUD, so that
// it never covers the bay or the buttons (a tap on it opens a link), and never too small to tap.
constexpr glm::vec2 kPromotionMaxSize{400.0f, 300.0f};
constexpr float kPromotionMinSide = 44.0f;

// Both sides shrink by one factor, so the shape holds unless a side would end below 44. A size of
// 800 by 300 fits at 0.5 and becomes 400 by 150; 4000 by 50 fits at 0.1, giving 400 by 5, and the
// last step lifts that to 400 by 44. Zero or negative sizes are raised to 44 first, which also
// keeps the divisions away from zero.
glm::vec2 PromotionSize(int32_t width, int32_t height) {
  const glm::vec2 asked = glm::max(glm::vec2(static_cast<float>(width), static_cast<float>(height)),
                                   glm::vec2(kPromotionMinSide));
  const float fit = std::min({1.0f, kPromotionMaxSize.x / asked.x, kPromotionMaxSize.y / asked.y});
  return glm::max(asked * fit, glm::vec2(kPromotionMinSide));
}

// A fuel text after a refill: white, large.
void StyleFilled(const Ref<Text>& label) {
  if (!label) return;
  label->color = Color::white();
  label->fontSize = type_scale::kTitle;
}

void StyleEmpty(const Ref<Text>& label, int32_t fontSize) {
  if (!label) return;
  label->setText("The fuel tank is empty");
  label->color = kRed;
  label->fontSize = fontSize;
}

std::string Percent(int32_t level) {
  return std::to_string(level) + "%";
}

// A coin price the player pays, or nothing for an amount that is not sold.
struct FuelOffer {
  int32_t price;
  int32_t fullAt;  // refused as full from this stored level on
  int32_t level;   // what the tank is set to
};

// An offer sets the tank to its level instead of adding to it: 150 coins bring a tank at 30 to 50,
// and are refused from a stored 50 on. An amount other than these two gives nothing, and the
// callers then sell nothing.
std::optional<FuelOffer> FuelOfferFor(int32_t money) {
  if (money == 150) return FuelOffer{150, 50, 50};
  if (money == 250) return FuelOffer{250, 100, 100};
  return std::nullopt;
}

// Five cans cost 250 each and ten cost 225 each. Any other count is not sold.
std::optional<int32_t> CanPackPrice(int32_t value) {
  if (value == 5) return 1250;
  if (value == 10) return 2250;
  return std::nullopt;
}

// The success panel takes the place of its marker. A UI object is placed by its rectangle, not
// its transform, so the panel takes the marker's rectangle as well.
void MoveTo(SceneObject& panel, const SceneObject& marker) {
  panel.transform().setPosition(marker.transform().position());
  auto* rect = panel.GetComponent<RectTransform>();
  const auto* place = marker.GetComponent<RectTransform>();
  // Unless both objects have a rectangle, the panel takes only the marker's transform position.
  if (!rect || !place) return;
  rect->anchorMin = place->anchorMin;
  rect->anchorMax = place->anchorMax;
  rect->pivot = place->pivot;
  rect->anchoredPosition = place->anchoredPosition;
  rect->sizeDelta = place->sizeDelta;
}

// The button on `object` when a pointer at its centre would press it right now.
Button* PressableButton(SceneObject* object) {
  if (!object || !object->activeInHierarchy()) return nullptr;
  auto* button = object->GetComponent<Button>();
  const auto* rect = object->GetComponent<RectTransform>();
  const UiSystem* ui = Engine::Get().FindSubsystem<UiSystem>();
  if (!button || !button->interactable || !rect || !ui) return nullptr;
  // The hit test gives what a pointer at the centre would really reach, so a panel lying over the
  // button makes this null even though the button itself is active and interactable.
  return ui->TargetAt(rect->placed().At({0.5f, 0.5f})) == button ? button : nullptr;
}

}  // namespace

// --- Lifecycle -----------------------------------------------------------------------------

void Gamemanager::Awake() {
  Instance = this;
  Time::setTargetFrameRate(60);
  if (ismainmenu) {
    // The value stays 0 until Gdpraccept stores its answer, so the question and the full tank come
    // on each garage start before that.
    if (keys::firstgdpr.Get() == 0) {
      Show(mainMenusettings.gdprpanel, true);
      SettotalFuel(100);
    }
    // The count of advert chances begins again with each visit to the garage.
    keys::countads.Set(0);
  }
  // The scene's own choice holds from the first frame, whenever the remote text comes.
  ShowRateButtonWhenAsked();
  // The read spans several frames. Its result arrives later through the flags in `requistWebtext`,
  // which UpdatePromotion polls.
  StartRoutine(Check());
}

void Gamemanager::OnEnable() {
  StartRoutine(Fade(FadeDirection::Out));
  // Paired with OnDisable, so the claim handler is registered only while the garage's manager is
  // enabled.
  if (ismainmenu) SubscribeDailyRewards();
}

void Gamemanager::Start() {
  AdSdk& ads = AdSdk::Get();
  ads.Init(adsmanager.adsAppKey, kAdUnits);
  ads.ValidateIntegration();
  ads.LoadInterstitial();
  fuelSystem.TotalFuel = GettotalFuel();
  // The handler captures this manager, so OnDestroy has to remove it; a reward arriving later
  // would otherwise call into a destroyed object.
  rewardHandler_ =
      ads.AddRewardHandler([this](const AdPlacement& p) { RewardedVideoAdRewardedEvent(p); });
  bannerLoadedHandler_ = ads.AddBannerLoadedHandler([] {});
  // The HUD is true from the first frame: the stored tank, the refill buttons by their rule,
  // the coins.
  ShowCans();
  if (Image* gauge = fuelSystem.FuelSlider.get()) {
    gauge->setFillAmount(static_cast<float>(fuelSystem.TotalFuel) * 0.01f);
  }
  if (fuelSystem.TotalFuel > 0) {
    SetText(fuelSystem.FuelText, Percent(fuelSystem.TotalFuel));
  } else {
    StyleEmpty(fuelSystem.FuelText, type_scale::kCaption);
  }
  if (!ismainmenu) {
    ShowRefillButtons();
    ads.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    ads.DisplayBanner();
  }
  ShowCoins();
}

void Gamemanager::OnDisable() {
  if (ismainmenu) UnsubscribeDailyRewards();
}

void Gamemanager::OnDestroy() {
  AdSdk& ads = AdSdk::Get();
  ads.RemoveBannerLoadedHandler(bannerLoadedHandler_);
  ads.RemoveRewardHandler(rewardHandler_);
  ads.DestroyBanner();
}

void Gamemanager::Update() {
  Wallet::Get().CatchUp();
  TellSaveHealth();
  PressRefillByKey();
}

// Once when progress stops reaching the disk, once more when it does again, across scenes.
void Gamemanager::TellSaveHealth() {
  // Static, so that the manager of the next scene knows what the player was already told. It
  // begins as Saving, so a healthy start shows no message.
  static SaveHealth told = SaveHealth::Saving;
  const Prefs* prefs = Prefs::Current();
  if (!prefs || prefs->health() == told) return;
  told = prefs->health();
  if (told == SaveHealth::Failing) {
    showmsg("Progress can't be saved right now", kRed);
  } else {
    showmsg("Progress is saved again", kGreen);
  }
}

void Gamemanager::FixedUpdate() {
  screen_fade::SpinLoadingWheels(fadesence, Time::deltaTime());
  UpdatePromotion();
}

void Gamemanager::SubscribeDailyRewards() {
  claimHandler_ = DailyRewardsService::Get().AddClaimHandler(
      [this](int32_t day) { OnClaimPrizeDailyRewards(day); });
  LocalNotifications::Get();  // wakes the reminders the last run left
}

void Gamemanager::UnsubscribeDailyRewards() {
  // Find may give null, and then there is no handler to take off.
  if (DailyRewardsService* rewards = DailyRewardsService::Find())
    rewards->RemoveClaimHandler(claimHandler_);
}

// --- Daily rewards -------------------------------------------------------------------------

void Gamemanager::OnClaimPrizeDailyRewards(int32_t day) {
  // The pending reminder is for the reward being claimed now. The call at the end schedules the
  // next one, a day ahead.
  LocalNotifications::Get().Cancel(kDailyReminderId);
  const DailyReward& reward = DailyRewardsService::Get().GetReward(day);
  // What is stored under MY_REWARD_KEY is paid on top of the day's reward: 100 stored and a reward
  // of 50 pay 150. The sum stops at the int32 limit instead of wrapping.
  const int32_t amount = SaturatingAdd(keys::MY_REWARD_KEY.Get(), reward.reward);
  Prefs& prefs = *Prefs::Current();
  // Coins must go through the Wallet, which also feeds the coin labels. Other rewards are added to
  // whatever their own key holds.
  if (reward.saveKey == keys::Coins.name) {
    Wallet::Get().Earn(amount);
  } else {
    prefs.SetInt(reward.saveKey, SaturatingAdd(amount, prefs.GetInt(reward.saveKey)));
  }
  // Written out at once, before the labels are refreshed and the next reminder is scheduled.
  prefs.Flush();
  refreshdataUI();
  sentrewaeddailynotify();
}

void Gamemanager::sentrewaeddailynotify() {
  // A player who switched the reminder off gets none after later claims either.
  if (keys::DailyReminderOff.Get() != 0) return;
  Notification reminder;
  // The fixed id is what lets a claim or the switch cancel this reminder later.
  reminder.id = kDailyReminderId;
  reminder.title = "Zendrik";
  reminder.message = "Your Free Reward is ready to open!";
  reminder.ticker = "Ticker";
  reminder.sound = reminder.vibration = reminder.lights = true;
  reminder.smallIcon = "princess";
  reminder.smallIconColor = {248, 159, 2, 255};
  reminder.largeIcon = "app_icon";
  LocalNotifications::Get().Schedule(std::move(reminder), std::chrono::hours(24));
}

void Gamemanager::SetDailyReminder(bool on) {
  // The key stores the "off" state, so on writes 0 and off writes 1. Switching on schedules
  // nothing by itself; the next reminder comes with the next call to sentrewaeddailynotify.
  keys::DailyReminderOff.Set(on ? 0 : 1);
  if (!on) LocalNotifications::Get().Cancel(kDailyReminderId);
}

// --- Fuel tank -----------------------------------------------------------------------------

int32_t Gamemanager::GettotalFuel() const {
  return keys::CarFuel.Get();
}

void Gamemanager::SettotalFuel(int32_t value) {
  keys::CarFuel.Set(value);
  // At the end of the frame, so that a tank bought reaches the disk with its price.
  if (Prefs* prefs = Prefs::Current()) prefs->FlushAtEndOfFrame();
}

// The loop has no end of its own. While `alowdelay` is false its ticks do nothing, so burning goes
// on after a refill without a new routine.
Routine Gamemanager::FuelValue() {
  for (;;) {
    co_await WaitForSeconds{fuelSystem.FualInterval};
    BurnFuel();
  }
}

void Gamemanager::BurnFuel() {
  FuelSystem& f = fuelSystem;
  if (!f.alowdelay) return;
  f.TotalFuel = SaturatingAdd(f.TotalFuel, -1);
  ShowFuelLevel(f.TotalFuel);
  ShowRefillButtons();
  // The tank still counts as running at 0%. The tick after that takes the level to -1, and only
  // then is the car held and the empty text shown.
  if (f.TotalFuel < 0) {
    HoldCarForEmptyTank();
    // The banner comes once for each time the tank runs dry: the flag drops here and is raised
    // again by a tick that still finds fuel.
    if (startanim) {
      showmsg("The fuel tank \n is empty", kRed);
      startanim = false;
    }
    // Later ticks now return at the top, so the level rests at -1 instead of falling further.
    f.alowdelay = false;
    if (Image* gauge = f.FuelSlider.get())
      gauge->setFillAmount(static_cast<float>(f.TotalFuel) * 0.01f);
    StyleEmpty(f.FuelText, type_scale::kBody);
  } else {
    startanim = true;
  }
}

void Gamemanager::ShowFuelLevel(int32_t level) {
  if (Image* gauge = fuelSystem.FuelSlider.get()) {
    // The gauge fills from 0 to 1, so a level of 45 gives 0.45.
    gauge->setFillAmount(static_cast<float>(level) * 0.01f);
  }
  SetText(fuelSystem.FuelText, Percent(level));
}

// From 50 percent on both buttons are hidden. Below that, owning a can decides which one is shown:
// the can button if there is one, the buying button if not. A branch below 50 only shows its own
// button and leaves the other as it is.
void Gamemanager::ShowRefillButtons() {
  if (fuelSystem.TotalFuel >= 50) {
    Show(fuelSystem.cangazFuelbtn, false);
    Show(fuelSystem.btnPlusFuel, false);
  } else if (keys::CanGasoline.Get() > 0) {
    Show(fuelSystem.cangazFuelbtn, true);
  } else {
    Show(fuelSystem.btnPlusFuel, true);
  }
}

void Gamemanager::HoldCarForEmptyTank() {
  // The garage has no car to hold, and a level without an input object is left alone.
  if (ismainmenu || !gamePlay.inputsystem) return;
  if (auto* input = gamePlay.inputsystem->GetComponent<TankBrake>()) input->HoldForEmptyTank();
}

void Gamemanager::ReleaseCarIfFuelled() {
  // This asks the stored tank, not the working level, so a refill has to call SettotalFuel before
  // it calls this.
  if (ismainmenu || !gamePlay.inputsystem || GettotalFuel() <= 0) return;
  if (auto* input = gamePlay.inputsystem->GetComponent<TankBrake>()) input->ReleaseForFuelledTank();
}

// F or pad Back presses the HUD's refill button, "Use can" before "+ Fuel", when a pointer could
// press it now (not under a panel, not while the game stands still).
void Gamemanager::PressRefillByKey() {
  if (ismainmenu || Time::timeScale() == 0.0f) return;
  if (!Input::GetKeyDown(KeyCode::F) && !Input::GetButtonDown(GamepadButton::Back)) return;
  for (const Ref<SceneObject>& refill : {fuelSystem.cangazFuelbtn, fuelSystem.btnPlusFuel}) {
    // Returning at the first button that can be pressed keeps one key press from both using a can
    // and buying fuel.
    if (Button* button = PressableButton(refill.get())) return button->Submit();
  }
}

void Gamemanager::fillfueltankbtn(int32_t money) {
  const std::optional<FuelOffer> offer = FuelOfferFor(money);
  if (!offer) return;
  // Fullness is tested before the money, so a player with a full tank is told that even when the
  // coins are short too.
  if (GettotalFuel() >= offer->fullAt) return showmsg("The fuel tank is full", kBlue);
  // The callback holds `offer` by reference, so it may run only while this call is still on the
  // stack.
  if (!Wallet::Get().Buy(offer->price, [this, &offer] { SettotalFuel(offer->level); })) {
    return showmsg("There is not \n enough money", kRed);
  }
  showmsg("The fuel tank \n was filled", kGreen);
  ShowFuelLevel(offer->level);
  StyleFilled(fuelSystem.FuelText);
}

// Gives the price only when fillfueltankbtn would accept the purchase, so the checks in the two
// must stay alike. With 200 coins the 250 offer gives nothing, and the shop then skips its
// question and lets the refusal show.
std::optional<int32_t> Gamemanager::FuelSpend(int32_t money) const {
  const std::optional<FuelOffer> offer = FuelOfferFor(money);
  if (!offer || GettotalFuel() >= offer->fullAt || Wallet::Get().Balance() < offer->price) {
    return std::nullopt;
  }
  return offer->price;
}

// The counterpart of cangazcharge: an unsold count or too few coins gives nothing. There is no
// test for a full stock, because the purchase has no upper limit on cans either.
std::optional<int32_t> Gamemanager::CanSpend(int32_t count) const {
  const std::optional<int32_t> price = CanPackPrice(count);
  if (!price || Wallet::Get().Balance() < *price) return std::nullopt;
  return price;
}

void Gamemanager::refreshdataUI() {
  ShowCans();
  Wallet::Get().ShowAgain();
}

// Both coin labels show the wallet from now on: the garage's in its money wording.
void Gamemanager::ShowCoins() const {
  Wallet& wallet = Wallet::Get();
  wallet.Show(gamePlay.FuelPanelcash);
  // The garage label gets the money wording, while a level's label keeps the default one.
  wallet.Show(changecach, ismainmenu ? coin_wording::kMoney : CoinWording{});
}

void Gamemanager::ShowCans() {
  SetText(fuelSystem.cangasolineText, std::to_string(keys::CanGasoline.Get()));
}

void Gamemanager::ShowFuelFull() {
  ShowFuelLevel(100);
  StyleFilled(fuelSystem.FuelText);
}

// --- Gasoline cans -------------------------------------------------------------------------

void Gamemanager::cangazcharge(int32_t value) {
  const std::optional<int32_t> price = CanPackPrice(value);
  if (!price) return;
  const bool bought = Wallet::Get().Buy(
      *price, [value] { keys::CanGasoline.Set(SaturatingAdd(keys::CanGasoline.Get(), value)); });
  if (!bought) return showmsg("There is not \n enough money", kRed);
  showmsg("A gasoline can \n was added", kGreen);
  ShowCans();
}

void Gamemanager::cangasoline() {
  // Tested before the cans are counted, so a full tank never costs one.
  if (GettotalFuel() >= 100) return showmsg("The fuel tank is full", kBlue);
  const int32_t cans = keys::CanGasoline.Get();
  if (cans < 1) return showmsg("There is no \n can gasoline", kRed);
  SettotalFuel(100);
  // The count was at least 1 when it was read above, so it cannot fall below zero here.
  keys::CanGasoline.Set(cans - 1);
  showmsg("The fuel tank \n was filled", kGreen);
  ShowCans();
  ShowFuelFull();
}

void Gamemanager::cangasbtnongame() {
  StartRoutine(cangasongame());
}

Routine Gamemanager::cangasongame() {
  const int32_t cans = keys::CanGasoline.Get();
  if (cans < 1) {
    showmsg("There is no \n can gasoline", kRed);
    co_return;
  }
  // Burning stands still from here until 0.3 seconds of game time after the refill, so a tick that
  // falls in between leaves the tank at 100.
  fuelSystem.alowdelay = false;
  fuelSystem.TotalFuel = 100;
  SettotalFuel(100);
  keys::CanGasoline.Set(cans - 1);
  showmsg("The fuel tank \n was filled", kGreen);
  StyleFilled(fuelSystem.FuelText);
  // Comes after SettotalFuel, because the release looks at the stored tank and would do nothing
  // while that is still empty.
  ReleaseCarIfFuelled();
  co_await WaitForSeconds{0.3f};
  fuelSystem.alowdelay = true;
}

// --- Status banner -------------------------------------------------------------------------

// Real-time waits, so that the banner also runs while the game is paused. Each message runs on
// its own: a second one takes over the banner at once while the first keeps its schedule.
Routine Gamemanager::StartAnimationconnect(std::string msg, Color color) {
  constexpr std::string_view kState = "opencontactmsg";
  // The newest message owns the banner for its whole time: an older one, still running, no
  // longer closes it early, and a close under way does not swallow the new text.
  const uint64_t message = ++bannerMessages_;
  // Gives the animator only while this message is the newest. If one message starts at 0 s and
  // another at 1 s, the first wakes at 2 s, gets null and closes nothing; the second closes the
  // banner at 3 s and switches the animator off at 4.5 s.
  auto banner = [this, message]() -> Animator* {
    return message == bannerMessages_ ? adsmanager.connecttointernet.get() : nullptr;
  };
  SetText(mainMenusettings.infoconectingmsg, msg);
  if (Image* background = adsmanager.CnxBgColor.get()) background->color = color;
  if (Animator* animator = banner()) {
    animator->setEnabled(true);
    // An earlier message may have left the closing flag set, so it is cleared before the animation
    // starts from its beginning.
    animator->SetBool(kState, false);
    animator->Play(kState);
  }
  co_await WaitForSecondsRealtime{0.5f};
  if (Animator* animator = banner()) animator->setEnabled(true);
  co_await WaitForSecondsRealtime{1.5f};
  if (Animator* animator = banner()) animator->SetBool(kState, true);
  co_await WaitForSecondsRealtime{1.5f};
  if (Animator* animator = banner()) {
    animator->SetBool(kState, false);
    // Reached only by the newest message, so an older one cannot switch the animator off under a
    // text still on show.
    animator->setEnabled(false);
  }
}

void Gamemanager::showmsg(std::string msg, Color color) {
  // The routine owns its copy of the text, because it goes on for seconds after this call has
  // returned.
  StartRoutine(StartAnimationconnect(std::move(msg), color));
}

// --- Adverts -------------------------------------------------------------------------------

void Gamemanager::showbaner() {
  AdSdk::Get().DisplayBanner();
}

void Gamemanager::hidebaner() {
  AdSdk::Get().HideBanner();
}

// Each call counts as one chance, and only every `every`-th one may show an advert: with 3 these
// are the calls 3, 6 and 9. The count moves on even when no advert is ready, so a chance missed at
// 3 comes back at 6.
void Gamemanager::showinterstitial() {
  const int32_t n = SaturatingAdd(keys::countads.Get(), 1);
  keys::countads.Set(n);
  int32_t every = keys::countshowinterstitial.Get();
  if (every < 1) {
    // The remote text must carry 1 or more; a stored 0 would divide by zero.
    Log::Write("countshowinterstitial " + std::to_string(every) + " is below 1: using 1");
    every = 1;
  }
  if (n % every == 0) {
    AdSdk& ads = AdSdk::Get();
    if (ads.IsInterstitialReady()) {
      ads.ShowInterstitial();
    } else {
      Log::Write("Interstitial is not ready yet");
    }
  }
}

bool Gamemanager::isinterstitialaviable() const {
  return AdSdk::Get().IsInterstitialReady();
}

// --- Rewarded video ------------------------------------------------------------------------

void Gamemanager::ShowRewardBasedVideo() {
  AdSdk& ads = AdSdk::Get();
  // Nothing is paid here. The coins come through RewardedVideoAdRewardedEvent once the advert
  // layer reports the reward.
  if (ads.IsRewardedVideoAvailable()) return ads.ShowRewardedVideo();
  // An error in the remote settings is taken as a sign of no connection, and it chooses between
  // the two messages.
  if (requistWebtext.errorYes) return showmsg("Please connect to \n the internet", kRed);
  showmsg("Ad not ready yet", kRed);
  Log::Write("Reward based video ad is not ready yet.");
}

void Gamemanager::showrewardforcach() {
  ShowRewardBasedVideo();
}

void Gamemanager::GetFreeCoins() {
  ShowRewardBasedVideo();
}

bool Gamemanager::isrewardedvidaviable() const {
  return AdSdk::Get().IsRewardedVideoAvailable();
}

void Gamemanager::RewardedVideoAdRewardedEvent(const AdPlacement&) {
  // Pays the same amount whichever placement was watched, since the placement is not looked at.
  Wallet::Get().Earn(rewardcach);
  if (!ismainmenu) showmsg("You got free money", kGreen);
}

// --- Consent, rating and object toggles ----------------------------------------------------

void Gamemanager::Gdpraccept() {
  Show(mainMenusettings.gdprpanel, false);
  // Awake asks only while the value is 0, so this ends the question for later starts.
  keys::firstgdpr.Set(4);
}

void Gamemanager::rateUs() {
  LinkConfirmation::Ask("market://details?id=" + std::string(browser::ApplicationIdentifier()));
}

void Gamemanager::GameobjectInavtive(SceneObject* obj) {
  if (obj) obj->SetActive(false);
  // The banner comes back even when no object was given.
  AdSdk::Get().DisplayBanner();
}

void Gamemanager::showhidegameobject(SceneObject* obj) {
  // Goes by the object's own switch, not by whether its parents are showing, so it also flips an
  // object under a hidden parent.
  if (obj) obj->SetActive(!obj->activeSelf());
}

// --- Remote settings and promotion ---------------------------------------------------------

Routine Gamemanager::Check() {
  // Lives in the routine's own frame, so the reference passed to Read stays valid across the wait.
  bool complete = false;
  co_await remote_settings::Read(requistWebtext, kGamemanagerRemoteLayout, keys::wwrequistwebtext,
                                 complete);
  // An incomplete read leaves the stored advert interval as it was and starts no picture load.
  if (!complete) co_return;
  const int32_t interval = requistWebtext.countshowinterstitial;
  // The key is written only when the interval differs, so an unchanged remote text causes no
  // write.
  if (keys::countshowinterstitial.Get(0) != interval) keys::countshowinterstitial.Set(interval);
  requistWebtext.canloadimage = true;
}

// Called from Awake and again on each fixed step, because the remote text can ask for the button
// later. It only ever shows the button, so a later change of the setting does not hide it.
void Gamemanager::ShowRateButtonWhenAsked() {
  const RequistWebtext& r = requistWebtext;
  if (!r.errorYes && r.isratebutton && ismainmenu) Show(r.RateUs, true);
}

void Gamemanager::UpdatePromotion() {
  RequistWebtext& r = requistWebtext;
  ShowRateButtonWhenAsked();
  if (ismainmenu) {
    if (SceneObject* background = mainMenusettings.rewardbg.get()) {
      Transform& t = background->transform();
      // The speed is in degrees per second: 90 with a step of 0.02 seconds turns the picture by
      // 1.8 degrees about its z axis.
      const float degrees = mainMenusettings.rewardbgRotatespeed * Time::deltaTime();
      t.setLocalRotation(t.localRotation() *
                         glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
    }
    // The garage stops here, so this method loads and places the promotion picture only in levels.
    return;
  }
  // Check raises `canloadimage` and this block lowers it, so one finished read starts one load.
  // changeImage refuses to run until `startLoadImage` is set here.
  if (!r.errorYes && r.canloadimage) {
    StartRoutine(loadImage());
    r.startLoadImage = true;
    r.canloadimage = false;
  }
  // Tried on each step after the download until changeImage reports success.
  if (r.LoadingImageIsDone && !r.imageChnagedSuccessfully) changeImage();
}

void Gamemanager::urladsapp() {
  LinkConfirmation::Ask(requistWebtext.appLink);
}

Routine Gamemanager::loadImage() {
  bool loaded = false;
  co_await remote_settings::LoadPicture(requistWebtext, loaded);
}

void Gamemanager::changeImage() {
  RequistWebtext& r = requistWebtext;
  // changeImage is also an operation that can be called from outside, so it checks the whole chain
  // itself: a load was started, there was no error, it has finished, and there is a picture to
  // read.
  if (!r.startLoadImage || r.errorYes || !r.LoadingImageIsDone || !r.imglink2) return;
  const SpriteRef picture = Sprite::FromImage(r.imglink2->image());
  if (Image* image = r.imgIchhar.get()) {
    image->sprite = picture;
    // With the promotion switched off the picture is still assigned but stays hidden.
    image->setEnabled(r.isichharapp);
  }
  if (r.ischangeichharsize) {
    const glm::vec2 size = PromotionSize(r.widthichharapp, r.heightichharapp);
    // The HUD picture and its copy on the success panel get the same size; a missing image or
    // rectangle is skipped.
    for (const Ref<Image>& image : {r.imgIchhar, r.imgIchharSucc}) {
      if (auto* rect = image ? image->sceneObject().GetComponent<RectTransform>() : nullptr) {
        rect->sizeDelta = size;
      }
    }
  }
  if (r.isichharapp) {
    SceneObject* panel = adsmanager.seccesspanel.get();
    SceneObject* target = adsmanager.newseccesspanelpos.get();
    // The panel makes room only for a promotion that shows, and only when both the panel and its
    // marker are set.
    if (panel && target) MoveTo(*panel, *target);
    if (Image* copy = r.imgIchharSucc.get()) {
      copy->sprite = picture;
      copy->setEnabled(true);
    }
  }
  // Set last, as it ends the calls from UpdatePromotion. The early return above leaves it false,
  // so the next step tries again.
  r.imageChnagedSuccessfully = true;
}

// --- Fade and scene loading ----------------------------------------------------------------

Routine Gamemanager::Fade(FadeDirection fadeDirection) {
  // Only makes the routine. It has to be handed to StartRoutine, as OnEnable and testfade do.
  return screen_fade::Fade(fadesence, fadeDirection);
}

Routine Gamemanager::FadeAndLoadScene(FadeDirection fadeDirection, std::string sceneToLoad) {
  return screen_fade::FadeAndLoadScene(fadesence, ismainmenu, fadeDirection,
                                       std::move(sceneToLoad));
}

void Gamemanager::LoadLevel(FadeDirection fadeDirection, std::string sceneToLoad) {
  // Starts the load and returns at once, so the caller's code runs on while the scene is still
  // loading. The scene name is moved along, since the routine may need it after this call.
  StartRoutine(LoadAsynchronously(fadeDirection, std::move(sceneToLoad)));
}

Routine Gamemanager::LoadAsynchronously(FadeDirection fadeDirection, std::string sceneToLoad) {
  return screen_fade::LoadAsynchronously(fadesence, ismainmenu, fadeDirection,
                                         std::move(sceneToLoad));
}

void Gamemanager::testfade() {
  StartRoutine(Fade(FadeDirection::In));
}
