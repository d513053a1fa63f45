#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"

// Stars won fill in one after another whenever their panel is shown: each filled image rises from
// empty to full from the bottom up, swelling a little as it completes, with an optional chime.
class StarFill : public Component {
 public:
  std::vector<Ref<Image>> stars;  // the filling images, in the order they fill
  float delay = 0.25f;            // seconds, real time, before the first
  float fillSeconds = 0.35f;      // for each star
  Ref<AudioSource> sound;

  void OnEnable() override;
  void OnDisable() override;

  bool filling() const { return filling_.running(); }

 private:
  Routine Fill();

  RoutineHandle filling_;
};
