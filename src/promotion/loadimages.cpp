/*
 * Fetches a remote text and, when that text allows it, downloads a picture and puts it on the
 * scene image tagged "ichhar". Start() finds the image and starts two routines. Check() fills the
 * fields through the layout table and hands on to loadImage() and changeImage(), while
 * checkscene() waits for the "Game" scene and looks the image up again there. They meet in
 * imgIchhar, which changeImage() reads at the moment it draws.
 */
#include "promotion/loadimages.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "promotion/RemoteSettingsReader.h"

namespace {

const ComponentRegistration<loadimages> registration(
    "loadimages",
    "The stand-alone promotion loader: reads its own remote text and shows the promotion picture "
    "in the image tagged \"ichhar\".",
    [](auto& type) {
      type.Field("txtFileLink", &loadimages::txtFileLink,
                 "The remote settings text to read (a file name under the remote address, or a "
                 "full address).")
          .Field("imgLink", &loadimages::imgLink,
                 "The promotion picture's address, until the remote text names one.")
          .Field("appLink", &loadimages::appLink,
                 "The promoted app's link, until the remote text names one.")
          .Field("imgIchhar", &loadimages::imgIchhar, "The image that shows the promotion picture.")
          .Operation("changeImage", &loadimages::changeImage,
                     "Shows the downloaded promotion picture.");
    });

}  // namespace

void loadimages::Awake() {
  sceneObject().setName("loadimages");
  Engine::Get().DontDestroyOnLoad(&sceneObject());
}

void loadimages::Start() {
  // With no tagged object in the first scene neither routine starts, so nothing is downloaded.
  if (!FindPromotionImage()) return;
  StartRoutine(Check());
  StartRoutine(checkscene());
}

bool loadimages::FindPromotionImage() {
  SceneObject* tagged = Engine::Get().FindWithTag("ichhar");
  if (!tagged) return false;
  // The result tells only that a tagged object exists. If it carries no Image, changeImage() finds
  // imgIchhar null and does nothing.
  imgIchhar = tagged->GetComponent<Image>();
  return true;
}

Routine loadimages::checkscene() {
  for (;;) {
    // alowdelay makes this a single look-up: once cleared, the loop goes on waiting but does no
    // more work.
    if (alowdelay && Engine::Get().activeSceneName() == "Game") {
      if (!FindPromotionImage()) co_return;
      alowdelay = false;
    }
    co_await WaitForSeconds{0.03f};
  }
}

Routine loadimages::Check() {
  bool complete = false;
  co_await remote_settings::Read(*this, kLoadimagesRemoteLayout, keys::Requestwebtextimg, complete);
  // The read has to finish first, because isichharapp is one of the fields it fills.
  if (complete && isichharapp) StartRoutine(loadImage());
}

Routine loadimages::loadImage() {
  bool loaded = false;
  co_await remote_settings::LoadPicture(*this, loaded);
  if (loaded) changeImage();
}

void loadimages::changeImage() {
  // Also registered as an operation, so it can be called before any download has filled imglink2.
  if (!imglink2 || !imgIchhar) return;
  imgIchhar->sprite = Sprite::FromImage(imglink2->image());
  Reveal(imgIchhar->sceneObject());
}

// The card stays hidden until it has a picture: an empty card would be a button to nowhere.
void loadimages::Reveal(SceneObject& card) {
  auto* group = card.GetComponent<CanvasGroup>();
  if (!group) return;
  group->alpha = 1.0f;
  group->interactable = true;
  group->blocksRaycasts = true;
}
