/*
 * Runs an interstitial, a banner and a rewarded video as three slots that go from empty through
 * loading and ready to showing. Public calls start loads and shows, while CompleteAsyncWork ends
 * them by comparing stored times with the real-time clock. Init has to come first, because loads
 * before it are ignored. Changes on screen go to the presenter if there is one, and registered
 * handlers hear of loaded banners and earned rewards.
 */
#include "platform/adsdk/AdSdk.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

// The units the house ads can serve.
constexpr std::string_view kServedUnits[] = {"rewardedvideo", "interstitial", "offerwall",
                                             "banner"};

template <class List>
void RemoveHandler(List& list, uint64_t id) {
  std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace

// The seed can be read here because settings_ is declared before random_ and so is initialised
// first.
AdSdk::AdSdk(Engine& engine) : engine_(engine), random_(settings_.seed) {}

AdSdk& AdSdk::Get() {
  return Engine::Get().GetOrAddSubsystem<AdSdk>();
}

void AdSdk::setSettings(const Settings& settings) {
  settings_ = settings;
  // Reseeding restarts the sequence of fill draws, so the same seed and the same order of loads
  // give the same results.
  random_.seed(settings_.seed);
}

void AdSdk::setPresenter(AdPresenter* presenter) {
  presenter_ = presenter;
  if (!presenter_) return;
  // A screen that comes later shows what is already up.
  presenter_->InterstitialShown(interstitial_ == Slot::Showing);
  presenter_->BannerShown(banner_ == Slot::Showing, bannerPosition_);
}

double AdSdk::Now() const {
  return engine_.clock().realtime;
}

void AdSdk::Init(std::string_view appKey, const std::vector<std::string>& adUnits) {
  initialised_ = true;
  appKey_ = appKey;
  units_ = adUnits;
  const bool wantsRewarded =
      std::find(units_.begin(), units_.end(), "rewardedvideo") != units_.end();
  // The rewarded slot has no public load call, so its first load starts here. A repeated Init
  // leaves a slot that is already in use alone.
  if (wantsRewarded && rewarded_ == Slot::Empty) StartLoad(rewarded_, rewardedReadyAt_);
}

void AdSdk::ValidateIntegration() {
  if (!initialised_) return Log::Write("ads: validation before initialisation");
  if (appKey_.empty()) Log::Write("ads: no application key");
  for (const std::string& unit : units_) {
    if (std::find(std::begin(kServedUnits), std::end(kServedUnits), unit) ==
        std::end(kServedUnits)) {
      Log::Write("ads: unit '" + unit + "' is not served");
    }
  }
}

void AdSdk::StartLoad(Slot& slot, double& readyAt) {
  if (!initialised_) return Log::Write("ads: load before initialisation ignored");
  // A repeated request neither restarts a running load nor discards an advert that is ready or
  // showing.
  if (slot != Slot::Empty) return;
  slot = Slot::Loading;
  // With the default delay, a load begun at 10.0 may end from 11.5 on.
  readyAt = Now() + settings_.loadDelaySeconds;
}

bool AdSdk::LoadEnded(Slot& slot, double readyAt) {
  if (slot != Slot::Loading || Now() < readyAt) return false;
  // The draw lies in [0, 1), so a fill of 1 brings an advert each time and a fill of 0 never does.
  // It is made once per load, when the load ends.
  const bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(random_) < settings_.fill;
  slot = filled ? Slot::Ready : Slot::Empty;
  return true;
}

void AdSdk::LoadInterstitial() {
  StartLoad(interstitial_, interstitialReadyAt_);
}

void AdSdk::ShowInterstitial() {
  if (interstitial_ != Slot::Ready) return;
  interstitial_ = Slot::Showing;
  interstitialShownAt_ = Now();
  if (presenter_) presenter_->InterstitialShown(true);
}

bool AdSdk::canCloseInterstitial() const {
  return interstitial_ == Slot::Showing &&
         Now() - interstitialShownAt_ >= settings_.interstitialClosableAfter;
}

void AdSdk::CloseInterstitial() {
  if (!canCloseInterstitial()) return;
  interstitial_ = Slot::Empty;
  if (presenter_) presenter_->InterstitialShown(false);
}

void AdSdk::LoadBanner(BannerSize, BannerPosition position) {
  bannerPosition_ = position;
  StartLoad(banner_, bannerReadyAt_);
}

void AdSdk::DisplayBanner() {
  // The wish is kept even if nothing is ready yet; AdvanceBanner acts on it when the load ends.
  bannerWanted_ = true;
  if (banner_ != Slot::Ready) return;
  banner_ = Slot::Showing;
  if (presenter_) presenter_->BannerShown(true, bannerPosition_);
}

void AdSdk::HideBanner() {
  bannerWanted_ = false;
  if (banner_ != Slot::Showing) return;
  // A hidden banner stays loaded, so DisplayBanner can bring it back without a new load.
  banner_ = Slot::Ready;
  if (presenter_) presenter_->BannerShown(false, bannerPosition_);
}

void AdSdk::DestroyBanner() {
  // Hiding first tells the presenter and clears the wish. Emptying the slot afterwards also
  // abandons a load in progress, since LoadEnded acts on loading slots only.
  HideBanner();
  banner_ = Slot::Empty;
}

void AdSdk::ShowRewardedVideo() {
  if (rewarded_ != Slot::Ready) return;
  rewarded_ = Slot::Showing;
  rewardedEndsAt_ = Now() + settings_.rewardedVideoSeconds;
}

void AdSdk::CloseRewardedVideo() {
  if (rewarded_ == Slot::Showing) EndRewardedVideo(/*rewarded=*/false);
}

void AdSdk::EndRewardedVideo(bool rewarded) {
  // StartLoad ignores a slot that is not empty, so this must come before it. The next load is
  // already under way when the reward handlers run.
  rewarded_ = Slot::Empty;
  if (presenter_) presenter_->RewardedVideoShown(false, 0.0f);
  StartLoad(rewarded_, rewardedReadyAt_);
  if (!rewarded) return;
  const AdPlacement placement;
  // A handler may unregister itself (its scene ends): call a copy.
  const auto handlers = rewardHandlers_;
  for (const auto& [id, handler] : handlers) handler(placement);
}

AdSdk::HandlerId AdSdk::AddRewardHandler(RewardHandler handler) {
  // Both handler lists draw ids from the same counter, so an id is not reused between them.
  rewardHandlers_.emplace_back(nextHandler_, std::move(handler));
  return nextHandler_++;
}

void AdSdk::RemoveRewardHandler(HandlerId id) {
  RemoveHandler(rewardHandlers_, id);
}

AdSdk::HandlerId AdSdk::AddBannerLoadedHandler(BannerLoadedHandler handler) {
  bannerLoadedHandlers_.emplace_back(nextHandler_, std::move(handler));
  return nextHandler_++;
}

void AdSdk::RemoveBannerLoadedHandler(HandlerId id) {
  RemoveHandler(bannerLoadedHandlers_, id);
}

void AdSdk::CompleteAsyncWork() {
  AdvanceInterstitial();
  AdvanceBanner();
  AdvanceRewardedVideo();
}

void AdSdk::AdvanceInterstitial() {
  LoadEnded(interstitial_, interstitialReadyAt_);
  // Nobody can tap "close" without a screen.
  if (!presenter_) CloseInterstitial();
}

void AdSdk::AdvanceBanner() {
  // An unfilled banner load stops here with the slot empty; unlike the rewarded video, it is not
  // retried.
  if (!LoadEnded(banner_, bannerReadyAt_) || banner_ != Slot::Ready) return;
  const auto handlers = bannerLoadedHandlers_;
  for (const auto& [id, handler] : handlers) handler();
  // Handlers run first and may call HideBanner to withdraw the wish, or DisplayBanner themselves,
  // which makes this call do nothing.
  if (bannerWanted_) DisplayBanner();
}

void AdSdk::AdvanceRewardedVideo() {
  if (LoadEnded(rewarded_, rewardedReadyAt_) && rewarded_ == Slot::Empty) {
    StartLoad(rewarded_, rewardedReadyAt_);  // unfilled: keep trying, as mediation layers do
  }
  if (rewarded_ != Slot::Showing) return;
  // A video started at 12.0 with the default length ends at 17.0, so at 15.5 there are 1.5 seconds
  // left.
  const double left = rewardedEndsAt_ - Now();
  if (left > 0.0) {
    if (presenter_) presenter_->RewardedVideoShown(true, static_cast<float>(left));
    return;
  }
  EndRewardedVideo(/*rewarded=*/true);
}
