/*
 * Builds the three advert panels once, hidden, and then shows or hides them as the ad layer asks.
 * While enabled, the component is the layer's presenter, and the layer's calls to the Shown
 * methods switch the panels. Presses on the close buttons travel the other way, through operations
 * registered by name, to the layer. The banner's size and the screen edge kept clear for it are
 * worked out again every frame from the canvas scale and pixel density.
 */
#include "platform/adsdk/HouseAdScreen.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TypeScale.h"

namespace {

// CloseButton finds these operations by name, so the names here must match the strings Awake
// passes to it.
const ComponentRegistration<HouseAdScreen> registration(
    "HouseAdScreen",
    "Shows the house adverts: a full-screen card, a banner strip and a rewarded \"video\" with its "
    "countdown.",
    [](auto& type) {
      type.Operation("CloseInterstitial", &HouseAdScreen::CloseInterstitial,
                     "Closes the full-screen advert, once it may be closed.")
          .Operation("CloseRewardedVideo", &HouseAdScreen::CloseRewardedVideo,
                     "Closes the rewarded video; it pays only when it ran to the end.");
    });

// Above the game's screens and panels; only what must stay readable over an advert sorts higher.
constexpr int32_t kAdsSortingOrder = 1000;
// The banner's size in CSS pixels, whatever the screen: a phone's standard banner, centred on
// its edge. The scene keeps the whole strip along that edge.
constexpr glm::vec2 kBannerCss{320.0f, 50.0f};

// With spread anchors the default zero size fills the area between them; with both anchors on one
// point, `size` is the whole size.
RectTransform& Place(SceneObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                     glm::vec2 size = {0.0f, 0.0f}) {
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.sizeDelta = size;
  return rect;
}

}  // namespace

void HouseAdScreen::Awake() {
  sceneObject().AddComponent<Canvas>().sortingOrder = kAdsSortingOrder;
  if (!sceneObject().GetComponent<RectTransform>()) Place(sceneObject(), {0, 0}, {1, 1});

  SceneObject& card = Panel("Interstitial", {0.08f, 0.1f, 0.16f, 0.96f}, {0, 0}, {1, 1});
  Label(card, "From our studio\nNew parking lots are on the way", type_scale::kDisplay);
  interstitialClose_ = &CloseButton(card, "CloseInterstitial");
  interstitial_ = &card;

  // Both anchors are one point and no size is given, so the strip has no extent until
  // ReserveBannerStrip sets it.
  SceneObject& strip = Panel("Banner", {0.95f, 0.75f, 0.1f, 1.0f}, {0.5f, 0}, {0.5f, 0});
  strip.GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
  Label(strip, "More coins in the garage", type_scale::kBody).color = {0.1f, 0.1f, 0.1f, 1.0f};
  banner_ = &strip;

  SceneObject& video = Panel("RewardedVideo", {0.05f, 0.2f, 0.12f, 0.97f}, {0, 0}, {1, 1});
  countdown_ = &Label(video, "", type_scale::kDisplay);
  CloseButton(video, "CloseRewardedVideo");
  rewarded_ = &video;
}

SceneObject& HouseAdScreen::Panel(const char* name, Color color, glm::vec2 anchorMin,
                                  glm::vec2 anchorMax) {
  auto object = std::make_unique<SceneObject>(name);
  Place(*object, anchorMin, anchorMax);
  object->AddComponent<Image>().color = color;  // also catches pointers meant for the game
  // Switched off before it joins the tree, so nothing shows until the ad layer asks for it.
  object->SetActive(false);
  return sceneObject().AddChild(std::move(object));
}

Text& HouseAdScreen::Label(SceneObject& parent, std::string_view text, int32_t fontSize) {
  auto object = std::make_unique<SceneObject>("Label");
  Place(*object, {0.1f, 0.1f}, {0.9f, 0.9f});
  auto& label = object->AddComponent<Text>();
  label.setText(text);
  label.fontSize = fontSize;
  label.color = Color::white();
  label.alignment = TextAnchor::MiddleCenter;
  // The label covers the middle 80% of its parent each way, so it must let pointers through to the
  // button or card beneath.
  label.raycastTarget = false;
  parent.AddChild(std::move(object));
  // The reference outlives the move above: only the ownership of the object passed to the parent,
  // the component stayed where it was.
  return label;
}

SceneObject& HouseAdScreen::CloseButton(SceneObject& panel, const char* operation) {
  auto object = std::make_unique<SceneObject>("Close");
  RectTransform& rect = Place(*object, {1, 1}, {1, 1}, {72.0f, 72.0f});
  rect.pivot = {1.0f, 1.0f};
  // The pivot is the button's top right corner, so the 72-unit square lies between 24 and 96 units
  // in from the panel's right and top edges.
  rect.anchoredPosition = {-24.0f, -24.0f};
  object->AddComponent<Image>().color = {1.0f, 1.0f, 1.0f, 0.9f};
  auto& button = object->AddComponent<Button>();
  const ComponentType* self = type();
  button.onClick.Add({&sceneObject(), self, self->FindOperation(operation), std::nullopt});
  SceneObject& added = panel.AddChild(std::move(object));
  Label(added, "X", type_scale::kHeading).color = {0.1f, 0.1f, 0.1f, 1.0f};
  // Keys and the gamepad reach the card too: the close button has the focus and is "back".
  auto& scope = panel.AddComponent<FocusScope>();
  scope.firstSelected = &button;
  scope.backButton = &button;
  return added;
}

void HouseAdScreen::OnEnable() {
  AdSdk::Get().setPresenter(this);
}

void HouseAdScreen::OnDisable() {
  AdSdk& ads = AdSdk::Get();
  // Another presenter may have been set since OnEnable; that one must stay.
  if (ads.presenter() == this) ads.setPresenter(nullptr);
  // LateUpdate no longer runs to give the edge back, so it is done here.
  Camera::ReserveScreenEdges(0, 0);
}

void HouseAdScreen::Update() {
  const AdSdk& ads = AdSdk::Get();
  // Polled each frame, because the presenter interface has no call for the moment the advert
  // becomes closable.
  Show(interstitialClose_, ads.canCloseInterstitial());
}

void HouseAdScreen::LateUpdate() {
  ReserveBannerStrip();
}

// The banner keeps its CSS size and the scene is laid out beside it, never under it; both follow
// the window's size and density, which may change in any frame.
void HouseAdScreen::ReserveBannerStrip() {
  SceneObject* strip = banner_.get();
  const Canvas* canvas = sceneObject().GetComponent<Canvas>();
  if (!strip || !canvas || !strip->activeSelf()) {
    Camera::ReserveScreenEdges(0, 0);
    return;
  }
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // Canvas scale is pixels per unit; divided by pixels per CSS pixel it gives CSS pixels per unit.
  // With scale 3 and density 2 that is 1.5, so the 50-pixel height becomes 33.3 units, which draw
  // as 100 real pixels.
  const float cssPerUnit = canvas->ScaleFor(screen) / Screen::pixelsPerPoint();
  auto* rect = strip->GetComponent<RectTransform>();
  rect->sizeDelta = kBannerCss / cssPerUnit;
  // Rounded up so that the scene never reaches under a partly covered row: at density 1.25 the
  // strip is 62.5 pixels high and 63 are kept clear.
  const auto pixels = static_cast<int32_t>(std::ceil(kBannerCss.y * Screen::pixelsPerPoint()));
  // The anchor doubles as the record of the banner's edge. The exact comparison works because this
  // class assigns it just 0 or 1.
  const bool bottom = rect->anchorMin.y == 0.0f;
  Camera::ReserveScreenEdges(bottom ? pixels : 0, bottom ? 0 : pixels);
}

void HouseAdScreen::CloseInterstitial() {
  // Only passes the request on; the card itself is switched in InterstitialShown.
  AdSdk::Get().CloseInterstitial();
}

void HouseAdScreen::CloseRewardedVideo() {
  AdSdk::Get().CloseRewardedVideo();
}

void HouseAdScreen::InterstitialShown(bool shown) {
  Show(interstitial_, shown);
}

void HouseAdScreen::BannerShown(bool shown, BannerPosition position) {
  Show(banner_, shown);
  if (!banner_) return;
  auto* rect = banner_->GetComponent<RectTransform>();
  const float y = position == BannerPosition::Bottom ? 0.0f : 1.0f;
  rect->anchorMin = {0.5f, y};
  rect->anchorMax = {0.5f, y};
  rect->pivot = {0.5f, y};
  // Must come after the switch and the new anchors, since it reads both. Calling it here moves the
  // reserved edge along with the strip instead of at the next LateUpdate.
  ReserveBannerStrip();
}

void HouseAdScreen::RewardedVideoShown(bool shown, float secondsLeft) {
  Show(rewarded_, shown);
  if (!shown || !countdown_) return;
  // Whole seconds, so the label changes (and re-lays out) once a second.
  const int seconds = static_cast<int>(std::ceil(secondsLeft));
  char text[48];
  // With 4.2 seconds left the label reads 5, and it reaches 0 only when no time is left.
  std::snprintf(text, sizeof text, "Reward in %d s", seconds);
  countdown_->setText(text);
}
