#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "manager/Adsmanager.h"
#include "manager/FuelSystem.h"
#include "manager/GamePlay.h"
#include "manager/MainMenusettings.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "promotion/RequistWebtext.h"
#include "rewards/DailyRewardsService.h"
#include "transitions/FadeDirection.h"
#include "transitions/FadeSence.h"

// The one manager of a scene (garage or level): the fuel tank, gasoline cans, the status banner,
// the adverts, the remote settings, the promotion picture and the screen fade are reached
// through it. It wakes these features up in a fixed order; their rules live with each feature.
class Gamemanager : public Component {
 public:
  using FadeDirection = ::FadeDirection;

  // The manager of the current scene; set at creation, and null once that manager is destroyed.
  static Ref<Gamemanager> Instance;

  bool ismainmenu = false;
  FadeSence fadesence;
  RequistWebtext requistWebtext;
  Adsmanager adsmanager;
  MainMenusettings mainMenusettings;
  GamePlay gamePlay;
  FuelSystem fuelSystem;
  Ref<Text> changecach;  // the scene's coin label (the garage's top bar, the level HUD's)
  int32_t rewardcach = 0;
  bool startanim = true;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

  // Fuel tank.
  int32_t GettotalFuel() const;
  void SettotalFuel(int32_t value);
  Routine FuelValue();
  void fillfueltankbtn(int32_t money);
  // What fillfueltankbtn(money) and cangazcharge(count) would take from the balance now: the
  // price when the purchase would go through, nothing when it would be refused (a full tank, too
  // few coins, no such offer).
  std::optional<int32_t> FuelSpend(int32_t money) const;
  std::optional<int32_t> CanSpend(int32_t count) const;
  void refreshdataUI();
  // The tank owns the hold an empty tank puts on the car: this lets the car go once "CarFuel"
  // is above 0 again, whoever refilled it.
  void ReleaseCarIfFuelled();

  // Gasoline cans.
  void cangazcharge(int32_t value);
  void cangasoline();
  void cangasbtnongame();
  Routine cangasongame();

  // Status banner.
  Routine StartAnimationconnect(std::string msg, Color color);
  void showmsg(std::string msg, Color color);

  // Adverts.
  void showbaner();
  void hidebaner();
  void showinterstitial();
  bool isinterstitialaviable() const;

  // Rewarded video.
  void ShowRewardBasedVideo();
  void showrewardforcach();
  void GetFreeCoins();
  bool isrewardedvidaviable() const;
  void RewardedVideoAdRewardedEvent(const AdPlacement& placement);

  // Daily rewards (garage only).
  void OnClaimPrizeDailyRewards(int32_t day);
  void sentrewaeddailynotify();
  static constexpr int32_t kDailyReminderId = 1;
  // The settings' switch: off cancels the pending reminder and schedules none until on again.
  void SetDailyReminder(bool on);

  // Consent, rating and object toggles.
  void Gdpraccept();
  void rateUs();
  void GameobjectInavtive(SceneObject* obj);
  void showhidegameobject(SceneObject* obj);

  // Promotion.
  void changeImage();
  void urladsapp();

  // Fade and scene loading.
  Routine FadeAndLoadScene(FadeDirection fadeDirection, std::string sceneToLoad);
  void LoadLevel(FadeDirection fadeDirection, std::string sceneToLoad);
  void testfade();

 private:
  Routine Check();
  Routine Fade(FadeDirection fadeDirection);
  Routine LoadAsynchronously(FadeDirection fadeDirection, std::string sceneToLoad);
  Routine loadImage();

  void BurnFuel();
  void ShowFuelLevel(int32_t level);
  void ShowRefillButtons();
  void HoldCarForEmptyTank();
  void PressRefillByKey();
  void ShowFuelFull();
  void ShowCoins() const;
  void ShowCans();
  void ShowRateButtonWhenAsked();
  void UpdatePromotion();
  void TellSaveHealth();
  void SubscribeDailyRewards();
  void UnsubscribeDailyRewards();

  uint64_t bannerMessages_ = 0;  // messages shown so far; the latest drives the banner
  AdSdk::HandlerId rewardHandler_ = 0;
  AdSdk::HandlerId bannerLoadedHandler_ = 0;
  DailyRewardsService::HandlerId claimHandler_ = 0;
};
