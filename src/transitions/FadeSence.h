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
  static constexpr std::tuple list{
      RecordField{"fadeOutUIImage", &FadeSence::fadeOutUIImage, "The full-screen fade image."},
      RecordField{"fadeSpeed", &FadeSence::fadeSpeed, "Seconds a full fade takes."},
      RecordField{"RotationSpeed", &FadeSence::RotationSpeed,
                  "Degrees per second the loading spinner turns."},
      RecordField{"loadingison", &FadeSence::loadingison, "Whether the loading spinner turns now."},
      RecordField{"loadingpage", &FadeSence::loadingpage, "The loading page shown before a load."},
      RecordField{"whele", &FadeSence::whele, "The loading spinner's objects."},
      RecordField{"slider", &FadeSence::slider, "The loading progress bar."}};
};
