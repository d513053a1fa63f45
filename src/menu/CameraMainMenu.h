#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/ui/Text.h"

// The garage's panels.
struct MenuPanels {
  Ref<SceneObject> Settings;
  Ref<SceneObject> freeCach;
  Ref<SceneObject> SelectLevel;  // while shown, swipes do not turn the car
  Ref<SceneObject> changecarcolor;
  Ref<SceneObject> changecolor;  // buy-colour confirmation
  Ref<SceneObject> EnoughMoney;
};

// The money display.
struct AllMoney {
  int32_t totalMoney = 0;     // the wallet's balance as last shown here
  std::string totalMoneyKey;  // "Coins": the display shows the wallet
  Ref<Text> totalMoneyText;
};

// The colour shop.
struct CarSettings {
  MaterialRef bodyMat;
  std::vector<Color> carchangecolor;  // the index is the colour index
  int32_t price = 1500;
  Ref<Text> coins;  // balance shown inside the shop (the wallet keeps it up to date)
  bool Bought = false;
};

template <>
struct RecordFields<MenuPanels> {
  static constexpr std::tuple list{
      RecordField{"Settings", &MenuPanels::Settings, "The settings panel."},
      RecordField{"freeCach", &MenuPanels::freeCach, "The free coins panel."},
      RecordField{"SelectLevel", &MenuPanels::SelectLevel,
                  "The level list; while shown, swipes do not turn the car."},
      RecordField{"changecarcolor", &MenuPanels::changecarcolor, "The colour shop."},
      RecordField{"changecolor", &MenuPanels::changecolor,
                  "The question that confirms buying a colour."},
      RecordField{"EnoughMoney", &MenuPanels::EnoughMoney, "Shown when the coins fall short."}};
};

template <>
struct RecordFields<AllMoney> {
  static constexpr std::tuple list{
      RecordField{"totalMoney", &AllMoney::totalMoney, "The wallet's balance as last shown."},
      RecordField{"totalMoneyKey", &AllMoney::totalMoneyKey,
                  "Must be \"Coins\": the display shows the wallet."},
      RecordField{"totalMoneyText", &AllMoney::totalMoneyText, "The top bar's money text."}};
};

template <>
struct RecordFields<CarSettings> {
  static constexpr std::tuple list{
      RecordField{"bodyMat", &CarSettings::bodyMat, "The car body's material the colours paint."},
      RecordField{"carchangecolor", &CarSettings::carchangecolor,
                  "The colours on sale, by colour index."},
      RecordField{"price", &CarSettings::price, "Coins a colour costs."},
      RecordField{"coins", &CarSettings::coins, "The balance shown inside the colour shop."},
      RecordField{"Bought", &CarSettings::Bought, "Whether the colour offered is owned."}};
};

// The garage camera: it turns around the car like a turntable, and owns the garage's panels, the
// money display, the colour shop and the sound and quality switches.
class CameraMainMenu : public Component {
 public:
  float cameraRotateSpeed = 5.0f;
  Ref<SceneObject> vehicleRoot;
  float x = 0.0f;  // degrees turned this frame
  Ref<AudioSource> menuMusic;
  MenuPanels menuPanels;
  AllMoney allmoney;
  CarSettings carsettings;
  Color mainColor{0.0f, 0.0f, 0.0f, 0.0f};
  int32_t idchangecolor = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Money: the top bar shows the wallet in the garage's wording ("1,234,567 $").
  void UpdateDisplay();
  int32_t GetMoney() const;
  void SetMoney(int32_t amount);
  void ChangeMoney(int32_t amount);

  // Colours.
  void ActiveColor(int32_t colour);
  void changecarcolorr();

  // Panels and buttons.
  void SettingActive(bool shown);
  void LevelSelectActive(bool shown);
  void freeCachActive(bool shown);
  void setactivegameobject(SceneObject* target);
  void Soundclick(SceneObject* source);
  void ClickExitButton();

  // Sound and quality switches.
  void QualitySetting(int32_t level);
  void DisableMusicButton(SceneObject* toggle);
  void DisableAudioButton(SceneObject* toggle);

 private:
  const Color* Paint(int32_t colour) const;
  void PutOnCar(const Color& paint) const;
  // The colour in use, for the car that drives.
  void Wear(int32_t colour) const;
  void Turn();
};
