#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Image.h"
#include "promotion/RemoteText.h"

// The stand-alone promotion loader: it survives scene changes, reads its own remote text and
// puts the promotion picture into the scene image tagged "ichhar".
class loadimages : public Component {
 public:
  std::shared_ptr<WebRequest> imglink2;
  std::shared_ptr<WebRequest> w;
  std::string txtFileLink;
  std::string imgLink;
  std::string appLink;
  bool LoadingTxtIsDone = false;
  bool errorYes = false;
  bool isichharapp = false;
  bool ischangeichharsize = false;
  bool LoadingImageIsDone = false;
  int32_t widthichharapp = 0;
  int32_t heightichharapp = 0;
  Ref<Image> imgIchhar;
  bool alowdelay = true;

  void Awake() override;
  void Start() override;
  void changeImage();

 private:
  Routine checkscene();
  Routine Check();
  Routine loadImage();
  bool FindPromotionImage();
  static void Reveal(SceneObject& card);
};

// The lines of the remote text as the loader reads them.
inline constexpr std::array<remote_text::Line<loadimages>, 6> kLoadimagesRemoteLayout{{
    {"imgLink", &loadimages::imgLink},
    {"appLink", &loadimages::appLink},
    {"isichharapp", &loadimages::isichharapp},
    {"ischangeichharsize", &loadimages::ischangeichharsize},
    {"widthichharapp", &loadimages::widthichharapp},
    {"heightichharapp", &loadimages::heightichharapp},
}};
