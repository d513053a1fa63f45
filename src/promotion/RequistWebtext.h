/*
 * Keeps the settings for the promotion, the rate button and the advert pacing beside the state of
 * the two requests that refresh them. RecordFields describes the settings a scene can give, and
 * kGamemanagerRemoteLayout picks the eight that the remote text overwrites, in line order. The
 * record has the members that the remote_settings routines need of their Owner, by these exact
 * names.
 */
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
  // Not in the remote layout, so the text cannot redirect its own source.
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
  // Set once the picture request ends, even when it failed.
  bool LoadingImageIsDone = false;
  bool LoadingTxtIsDone = false;
  // Shared by both requests, so it does not tell which one failed; a text body of "0" sets it too.
  bool errorYes = false;
  bool imageChnagedSuccessfully = false;
  std::shared_ptr<WebRequest> imglink2;
  // Read looks at this member again after its wait, so replacing it meanwhile would make it judge
  // another request.
  std::shared_ptr<WebRequest> w;
};

template <>
struct RecordFields<RequistWebtext> {
  using R = RequistWebtext;
  // Request state, from startLoadImage on, is left out.
  static constexpr std::tuple list{
      RecordField{"imgLink", &R::imgLink,
                  "The promotion picture's address, until the remote text names one."},
      RecordField{"appLink", &R::appLink,
                  "The promoted app's link, until the remote text names one."},
      RecordField{"txtFileLink", &R::txtFileLink,
                  "The remote settings text to read (a file name under the remote address, or a "
                  "full address)."},
      RecordField{"widthichharapp", &R::widthichharapp,
                  "Width of the promotion picture when its size is changed."},
      RecordField{"heightichharapp", &R::heightichharapp,
                  "Height of the promotion picture when its size is changed."},
      RecordField{"countshowinterstitial", &R::countshowinterstitial,
                  "Levels between full-screen adverts, until the remote text says."},
      RecordField{"isratebutton", &R::isratebutton, "Shows the rate button in the garage."},
      RecordField{"isichharapp", &R::isichharapp, "Shows the promotion picture."},
      RecordField{"ischangeichharsize", &R::ischangeichharsize,
                  "Resizes the promotion picture to the given width and height."},
      RecordField{"canloadimage", &R::canloadimage,
                  "Whether the promotion picture may be fetched."},
      RecordField{"imgIchhar", &R::imgIchhar, "The image that shows the promotion picture."},
      RecordField{"imgIchharSucc", &R::imgIchharSucc,
                  "The finish screen's copy of the promotion picture."},
      RecordField{"showichhar", &R::showichhar, "The promotion card."},
      RecordField{"RateUs", &R::RateUs, "The rate button."},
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
