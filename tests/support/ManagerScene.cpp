/*
 * Makes a game manager and its widgets in code and runs them in a real engine. Build wires the
 * widgets into the manager's fields and also records them in `w`, from which a test reads them;
 * until Open the whole tree is held by `pending_`. Open hands the tree to the engine, and the
 * remaining helpers tick that engine by a number of frames, by game time or until a condition
 * holds.
 */
#include "support/ManagerScene.h"

#include <thread>

#include "platform/ui/RectTransform.h"

namespace {

template <class T>
T& Widget(SceneObject& parent, const std::string& name) {
  return parent.AddChild(std::make_unique<SceneObject>(name)).AddComponent<T>();
}

SceneObject& Child(SceneObject& parent, const std::string& name) {
  return parent.AddChild(std::make_unique<SceneObject>(name));
}

}  // namespace

ManagerScene::ManagerScene() = default;

// `pending_` is the last member and so goes first: a tree that was never opened is destroyed while
// the engine and the store still exist.
ManagerScene::~ManagerScene() = default;

ManagerWidgets& ManagerScene::Build(bool mainMenu, std::string txtFileLink) {
  // Building again before Open destroys the earlier tree. `w` is reset below for that reason, so
  // that no pointer into the old tree stays and the list of wheels does not grow.
  pending_ = std::make_unique<SceneObject>("Gamemanager");
  SceneObject& root = *pending_;
  w = ManagerWidgets{};
  w.root = &root;
  Gamemanager& m = root.AddComponent<Gamemanager>();
  w.manager = &m;
  m.ismainmenu = mainMenu;
  m.adsmanager.adsAppKey = "house";
  m.requistWebtext.txtFileLink = std::move(txtFileLink);

  w.gauge = &Widget<Image>(root, "FuelSlider");
  w.gauge->type = ImageType::Filled;
  w.fuelText = &Widget<Text>(root, "FuelText");
  w.cansText = &Widget<Text>(root, "CanGasolineText");
  w.btnPlusFuel = &Child(root, "BtnPlusFuel");
  w.btnPlusFuel->SetActive(false);
  w.cangazFuelbtn = &Child(root, "CanFuelButton");
  w.cangazFuelbtn->SetActive(false);
  w.coins = &Widget<Text>(root, "Coins");
  w.panelCash = &Widget<Text>(root, "FuelPanelCash");
  w.input = &Child(root, "InputSystem");
  // The manager is handed the input object, not the brake, so the brake has to be a component of
  // that same object.
  w.brake = &w.input->AddComponent<TestBrake>();
  m.fuelSystem.FuelSlider = w.gauge;
  m.fuelSystem.FuelText = w.fuelText;
  m.fuelSystem.cangasolineText = w.cansText;
  m.fuelSystem.btnPlusFuel = w.btnPlusFuel;
  m.fuelSystem.cangazFuelbtn = w.cangazFuelbtn;
  m.changecach = w.coins;
  m.gamePlay.FuelPanelcash = w.panelCash;
  m.gamePlay.inputsystem = w.input;

  SceneObject& banner = Child(root, "Banner");
  w.bannerAnimator = &banner.AddComponent<Animator>();
  AnimatorState open;
  open.name = "opencontactmsg";
  w.bannerAnimator->states.push_back(open);
  w.bannerAnimator->parameters.push_back("opencontactmsg");
  w.bannerAnimator->unscaledTime = true;
  w.bannerBackground = &Widget<Image>(banner, "Background");
  w.bannerText = &Widget<Text>(banner, "Message");
  m.adsmanager.connecttointernet = w.bannerAnimator;
  m.adsmanager.CnxBgColor = w.bannerBackground;
  m.mainMenusettings.infoconectingmsg = w.bannerText;

  w.gdprpanel = &Child(root, "GdprPanel");
  w.gdprpanel->SetActive(false);
  w.rateUs = &Child(root, "RateUs");
  w.rateUs->SetActive(false);
  w.rewardbg = &Child(root, "RewardBackground");
  m.mainMenusettings.gdprpanel = w.gdprpanel;
  m.mainMenusettings.rewardbg = w.rewardbg;
  m.requistWebtext.RateUs = w.rateUs;

  SceneObject& promotion = Child(root, "Promotion");
  promotion.AddComponent<RectTransform>();
  w.imgIchhar = &promotion.AddComponent<Image>();
  SceneObject& copy = Child(root, "PromotionCopy");
  copy.AddComponent<RectTransform>();
  w.imgIchharSucc = &copy.AddComponent<Image>();
  // Only the image is switched off; its object stays active, so enabling the image is enough to
  // show the copy.
  w.imgIchharSucc->setEnabled(false);
  w.successPanel = &Child(root, "SuccessPanel");
  w.successPanelTarget = &Child(root, "SuccessPanelTarget");
  // The panel stays where it was created and the target lies 120 up, so that a move to the target
  // shows.
  w.successPanelTarget->transform().setPosition({0.0f, 120.0f, 0.0f});
  m.requistWebtext.imgIchhar = w.imgIchhar;
  m.requistWebtext.imgIchharSucc = w.imgIchharSucc;
  m.adsmanager.seccesspanel = w.successPanel;
  m.adsmanager.newseccesspanelpos = w.successPanelTarget;

  w.fadeImage = &Widget<Image>(root, "Fade");
  w.fadeImage->color = Color::black();
  w.loadingpage = &Child(root, "LoadingPage");
  w.loadingpage->SetActive(false);
  for (int i = 0; i < 2; ++i) {
    w.wheels.push_back(&Child(*w.loadingpage, "Wheel" + std::to_string(i)));
    // Both lists are filled in the same order, so a wheel has the same index in `w` and in the
    // manager.
    m.fadesence.whele.push_back(w.wheels.back());
  }
  w.slider = &Widget<Slider>(*w.loadingpage, "Progress");
  m.fadesence.fadeOutUIImage = w.fadeImage;
  m.fadesence.loadingpage = w.loadingpage;
  m.fadesence.slider = w.slider;
  return w;
}

Gamemanager& ManagerScene::Open() {
  // Needs a Build before it, one for each call. The move passes on ownership and leaves the
  // objects where they are, so the pointers in `w` still hold afterwards.
  engine.AddRoot(std::move(pending_));
  return *w.manager;
}

Gamemanager& ManagerScene::Started(bool mainMenu, std::string txtFileLink) {
  Build(mainMenu, std::move(txtFileLink));
  Open();
  Frames(1);
  return *w.manager;
}

void ManagerScene::Frames(int count, double seconds) {
  for (int i = 0; i < count; ++i) engine.Tick(seconds);
}

void ManagerScene::Seconds(double seconds, double frame) {
  // With the default frame, 1 second runs four frames and 0.6 seconds runs three, since the last
  // frame is never shortened.
  for (double t = 0.0; t < seconds - 1e-9; t += frame) engine.Tick(frame);
}

bool ManagerScene::FramesUntil(const std::function<bool()>& done, double frame) {
  // The limit is 20 seconds of real time, whatever game time the frames add up to. The condition
  // is tested first, so one that already holds runs no frame, and the sleep gives work on other
  // threads real time to finish.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    engine.Tick(frame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
