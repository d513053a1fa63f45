#pragma once

#include "platform/adsdk/AdSdk.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

// The house ads on screen: a full-screen card whose close button appears once the advert may be
// closed, a phone-sized banner centred on the bottom or top edge, and a rewarded "video" with its
// countdown. It builds its own canvas; one in a scene is enough. While the banner shows, the
// scene's viewport keeps clear of its strip (Camera::ReserveScreenEdges).
class HouseAdScreen : public Component, public AdPresenter {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

  // For the close buttons.
  void CloseInterstitial();
  void CloseRewardedVideo();

  void InterstitialShown(bool shown) override;
  void BannerShown(bool shown, BannerPosition position) override;
  void RewardedVideoShown(bool shown, float secondsLeft) override;

 private:
  SceneObject& Panel(const char* name, Color color, glm::vec2 anchorMin, glm::vec2 anchorMax);
  Text& Label(SceneObject& parent, std::string_view text, int32_t fontSize);
  SceneObject& CloseButton(SceneObject& panel, const char* operation);
  void ReserveBannerStrip();

  Ref<SceneObject> interstitial_;
  Ref<SceneObject> interstitialClose_;
  Ref<SceneObject> banner_;
  Ref<SceneObject> rewarded_;
  Ref<Text> countdown_;
};
