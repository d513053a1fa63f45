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
  static constexpr std::tuple list{RecordField{"Settings", &MenuPanels::Settings},
                                   RecordField{"freeCach", &MenuPanels::freeCach},
                                   RecordField{"SelectLevel", &MenuPanels::SelectLevel},
                                   RecordField{"changecarcolor", &MenuPanels::changecarcolor},
                                   RecordField{"changecolor", &MenuPanels::changecolor},
                                   RecordField{"EnoughMoney", &MenuPanels::EnoughMoney}};
};

template <>
struct RecordFields<AllMoney> {
  static constexpr std::tuple list{RecordField{"totalMoney", &AllMoney::totalMoney},
                                   RecordField{"totalMoneyKey", &AllMoney::totalMoneyKey},
                                   RecordField{"totalMoneyText", &AllMoney::totalMoneyText}};
};

template <>
struct RecordFields<CarSettings> {
  static constexpr std::tuple list{RecordField{"bodyMat", &CarSettings::bodyMat},
                                   RecordField{"carchangecolor", &CarSettings::carchangecolor},
                                   RecordField{"price", &CarSettings::price},
                                   RecordField{"coins", &CarSettings::coins},
                                   RecordField{"Bought", &CarSettings::Bought}};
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
