/*
 * Groups the references that the game manager's status messages and promotion work on, and lists
 * each member with its name and description for the field codec.
 */
#pragma once

#include <string>
#include <tuple>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"

// The game manager's ad settings, the status banner's animator and background, and the
// transforms the promotion moves the success panel between.
struct Adsmanager {
  std::string adsAppKey;
  // Switched on by each status message and off again when the newest one has run its 3.5 seconds.
  Ref<Animator> connecttointernet;
  Ref<Image> CnxBgColor;
  // Moves only when `newseccesspanelpos` is set too; otherwise the panel stays where it is.
  Ref<SceneObject> seccesspanel;
  Ref<SceneObject> newseccesspanelpos;
};

template <>
struct RecordFields<Adsmanager> {
  static constexpr std::tuple list{
      RecordField{"adsAppKey", &Adsmanager::adsAppKey, "The app key the advert layer starts with."},
      RecordField{"connecttointernet", &Adsmanager::connecttointernet,
                  "The status banner's animator."},
      RecordField{"CnxBgColor", &Adsmanager::CnxBgColor,
                  "The status banner's background, coloured by the message."},
      RecordField{"seccesspanel", &Adsmanager::seccesspanel,
                  "The finish panel moved aside when a promotion shows."},
      RecordField{"newseccesspanelpos", &Adsmanager::newseccesspanelpos,
                  "Where the finish panel moves when a promotion shows."}};
};
