#pragma once

#include <array>
#include <memory>
#include <string>
#include <tuple>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Image.h"
#include "promotion/RemoteText.h"

// The game manager's remote settings: what the remote text sets, the promotion image, and the
// state of both requests. Its flags only ever go from false to true, except `canloadimage`.
struct RequistWebtext {
  std::string imgLink;
  std::string appLink;
  // Not part of the layout, so reading the text never changes where it is fetched from.
  std::string txtFileLink;
  int32_t widthichharapp = 0;
  int32_t heightichharapp = 0;
  int32_t countshowinterstitial = 0;
  bool isratebutton = false;
  bool isichharapp = false;
  bool ischangeichharsize = false;
  bool canloadimage = false;
  Ref<Image> imgIchhar;
  Ref<Image> imgIchharSucc;
  Ref<SceneObject> showichhar;
  Ref<SceneObject> RateUs;
  bool startLoadImage = false;
  // Set when the picture request ends, even if it failed; errorYes tells the failure.
  bool LoadingImageIsDone = false;
  bool LoadingTxtIsDone = false;
  bool errorYes = false;
  bool imageChnagedSuccessfully = false;
  // Null until a request is created, which does not happen when the address fails to resolve.
  std::shared_ptr<WebRequest> imglink2;
  std::shared_ptr<WebRequest> w;
};

// Leaves out the request state, from startLoadImage to `w`.
template <>
struct RecordFields<RequistWebtext> {
  using R = RequistWebtext;
  static constexpr std::tuple list{
      RecordField{"imgLink", &R::imgLink},
      RecordField{"appLink", &R::appLink},
      RecordField{"txtFileLink", &R::txtFileLink},
      RecordField{"widthichharapp", &R::widthichharapp},
      RecordField{"heightichharapp", &R::heightichharapp},
      RecordField{"countshowinterstitial", &R::countshowinterstitial},
      RecordField{"isratebutton", &R::isratebutton},
      RecordField{"isichharapp", &R::isichharapp},
      RecordField{"ischangeichharsize", &R::ischangeichharsize},
      RecordField{"canloadimage", &R::canloadimage},
      RecordField{"imgIchhar", &R::imgIchhar},
      RecordField{"imgIchharSucc", &R::imgIchharSucc},
      RecordField{"showichhar", &R::showichhar},
      RecordField{"RateUs", &R::RateUs},
  };
};

// The lines of the remote text as the game manager reads them.
inline constexpr std::array<remote_text::Line<RequistWebtext>, 8> kGamemanagerRemoteLayout{{
    {"imgLink", &RequistWebtext::imgLink},
    {"appLink", &RequistWebtext::appLink},
    {"countshowinterstitial", &RequistWebtext::countshowinterstitial},
    {"isratebutton", &RequistWebtext::isratebutton},
    {"isichharapp", &RequistWebtext::isichharapp},
    {"ischangeichharsize", &RequistWebtext::ischangeichharsize},
    {"widthichharapp", &RequistWebtext::widthichharapp},
    {"heightichharapp", &RequistWebtext::heightichharapp},
}};
