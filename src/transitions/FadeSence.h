#pragma once

#include <tuple>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

// The game manager's fade settings: the full-screen fade image, the loading page with its
// spinner and progress bar.
struct FadeSence {
  Ref<Image> fadeOutUIImage;
  float fadeSpeed = 0.8f;       // seconds for a full fade
  float RotationSpeed = 20.0f;  // loading spinner, degrees per second
  bool loadingison = false;
  Ref<SceneObject> loadingpage;
  std::vector<Ref<SceneObject>> whele;
  Ref<Slider> slider;
};

template <>
struct RecordFields<FadeSence> {
  static constexpr std::tuple list{RecordField{"fadeOutUIImage", &FadeSence::fadeOutUIImage},
                                   RecordField{"fadeSpeed", &FadeSence::fadeSpeed},
                                   RecordField{"RotationSpeed", &FadeSence::RotationSpeed},
                                   RecordField{"loadingison", &FadeSence::loadingison},
                                   RecordField{"loadingpage", &FadeSence::loadingpage},
                                   RecordField{"whele", &FadeSence::whele},
                                   RecordField{"slider", &FadeSence::slider}};
};
