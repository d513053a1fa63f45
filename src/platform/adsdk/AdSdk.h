#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Subsystem.h"

class Engine;

// The reward a rewarded video grants, as the mediation layer reports it.
struct AdPlacement {
  std::string placementName = "DefaultRewardedVideo";
  std::string rewardName = "Coins";
  int32_t rewardAmount = 1;
};

enum class BannerSize { Standard };
enum class BannerPosition { Bottom, Top };

// Puts house ads on the screen; the UI provides one, a headless run has none.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void InterstitialShown(bool shown) = 0;
  virtual void BannerShown(bool shown, BannerPosition position) = 0;
  // Called every frame while a rewarded video runs, with the seconds still to watch.
  virtual void RewardedVideoShown(bool shown, float secondsLeft) = 0;
};

// The ad mediation layer. Behind it are the game's own house ads: no network is used, but an
// advert is ready only after a load delay and only when the fill setting lets it, so that the
// game's "not ready" paths are real. Time runs in real seconds, so ads work while the game is
// paused. One lives for the whole run, across scenes.
class AdSdk : public Subsystem {
 public:
  struct Settings {
    double loadDelaySeconds = 1.5;
    double fill = 1.0;  // chance that a load brings an advert, 0 to 1
    double interstitialClosableAfter = 3.0;
    double rewardedVideoSeconds = 5.0;
    uint32_t seed = 1;
  };
  using HandlerId = uint64_t;
  using RewardHandler = std::function<void(const AdPlacement&)>;
  using BannerLoadedHandler = std::function<void()>;

  explicit AdSdk(Engine& engine);
  // The running engine's layer.
  static AdSdk& Get();

  const Settings& settings() const { return settings_; }
  void setSettings(const Settings& settings);
  AdPresenter* presenter() const { return presenter_; }
  void setPresenter(AdPresenter* presenter);

  void Init(std::string_view appKey, const std::vector<std::string>& adUnits);
  // Logs what a broken integration would miss (no key, a unit the layer does not serve).
  void ValidateIntegration();

  void LoadInterstitial();
  bool IsInterstitialReady() const { return interstitial_ == Slot::Ready; }
  void ShowInterstitial();
  bool interstitialShowing() const { return interstitial_ == Slot::Showing; }
  bool canCloseInterstitial() const;
  void CloseInterstitial();

  void LoadBanner(BannerSize size, BannerPosition position);
  void DisplayBanner();
  void HideBanner();
  void DestroyBanner();
  bool bannerLoaded() const { return banner_ == Slot::Ready || banner_ == Slot::Showing; }
  bool bannerShowing() const { return banner_ == Slot::Showing; }

  bool IsRewardedVideoAvailable() const { return rewarded_ == Slot::Ready; }
  void ShowRewardedVideo();
  bool rewardedVideoShowing() const { return rewarded_ == Slot::Showing; }
  // Closing before the end forfeits the reward.
  void CloseRewardedVideo();

  HandlerId AddRewardHandler(RewardHandler handler);
  void RemoveRewardHandler(HandlerId id);
  HandlerId AddBannerLoadedHandler(BannerLoadedHandler handler);
  void RemoveBannerLoadedHandler(HandlerId id);

  // Advances loads and running adverts.
  void CompleteAsyncWork() override;

 private:
  enum class Slot { Empty, Loading, Ready, Showing };

  double Now() const;
  void StartLoad(Slot& slot, double& readyAt);
  // True when a load in progress has just come to an end, filled or not.
  bool LoadEnded(Slot& slot, double readyAt);
  void AdvanceInterstitial();
  void AdvanceBanner();
  void AdvanceRewardedVideo();
  void EndRewardedVideo(bool rewarded);

  Engine& engine_;
  Settings settings_;
  AdPresenter* presenter_ = nullptr;
  std::mt19937 random_;
  bool initialised_ = false;
  std::string appKey_;
  std::vector<std::string> units_;
  Slot interstitial_ = Slot::Empty;
  double interstitialReadyAt_ = 0.0;
  double interstitialShownAt_ = 0.0;
  Slot banner_ = Slot::Empty;
  double bannerReadyAt_ = 0.0;
  bool bannerWanted_ = false;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
  Slot rewarded_ = Slot::Empty;
  double rewardedReadyAt_ = 0.0;
  double rewardedEndsAt_ = 0.0;
  HandlerId nextHandler_ = 1;
  std::vector<std::pair<HandlerId, RewardHandler>> rewardHandlers_;
  std::vector<std::pair<HandlerId, BannerLoadedHandler>> bannerLoadedHandlers_;
};
