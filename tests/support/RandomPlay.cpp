/*
 * Plays the game as a seeded random player, or replays a recorded list of actions, and judges each
 * frame against a table of rules. Play builds a Player, whose Next picks an action from the last
 * snapshot and whose Perform turns it into input and frames. Each Tick runs one engine frame,
 * takes a new snapshot with Look and compares it with the one before. The first broken rule that
 * the options do not expect ends the run. Shrink replays ever smaller lists to find a short one
 * that still breaks the same rule.
 */
#include "support/RandomPlay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <exception>
#include <glm/gtc/constants.hpp>
#include <map>
#include <sstream>
#include <thread>

#include "level/ControlScheme.h"
#include "level/InputSystem.h"
#include "level/ParkingManager.h"
#include "level/PauseMen.h"
#include "manager/Gamemanager.h"
#include "menu/ModalPanels.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/app/Application.h"
#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/net/Browser.h"
#include "platform/parking/Obstacle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screen.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "promotion/loadimages.h"
#include "state/FirstStart.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"
#include "support/Journal.h"
#include "support/LevelDriver.h"
#include "support/PlayerControls.h"
#include "support/StoreFixture.h"

namespace random_play {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSlowFrame = 0.25;  // a busy phone's frame: long waits pass in fewer frames
constexpr int32_t kLevels = 30;
// PlayerControls uses the same finger numbers for its gear and pedals. That works because Park and
// Ram destroy their controls, which lifts those fingers, before another action touches the screen.
constexpr int64_t kTapFinger = 2;
constexpr int64_t kDragFinger = 3;
constexpr int64_t kReadFrames = 40;
constexpr int kMostArrows = 12;  // to bring the focus to a button of one panel
// Each round is one attempt at a button or Escape, followed by the frames it takes to settle.
constexpr int kRecoveryRounds = 16;
// A ram lets go when the car would reach the obstacle within the lead at its speed.
constexpr float kCarReach = 2.4f;  // m from the car's centre to its bumper and a cone's side
// Below this speed Ram keeps the throttle on, so a car that starts close to its target does not
// let go while it is still standing.
constexpr float kRamSpeed = 1.0f;  // m/s
// At 10 m/s this is 0.7 m of gap, so with kCarReach the hands come off about 3.1 m from the
// obstacle's centre.
constexpr float kLeadSeconds = 0.07f;
// StartFor and Next pick from this list by position, so a changed order or length gives existing
// seeds other runs.
const std::array<const char*, 5> kScenes{"Garage", "Game", "Day_Scene", "Sandbox", "Lot"};
const std::array<const char*, 2> kLevelScenes{"Game", "Day_Scene"};
// Quitting ends the game for good: the run stops short of it.
const std::array<const char*, 1> kNeverPressed{"Menu/Exit/Card/Yes"};

// A name is written into recorded actions and read back with `>>`, so it has to be one word
// without spaces.
struct KeyName {
  const char* name;
  KeyCode key;
};
// The random player picks by index: adding or moving an entry changes what a seed plays, while
// recorded lists, which hold names, keep their meaning.
const std::array<KeyName, 10> kKeys{{{"Escape", KeyCode::Escape},
                                     {"Return", KeyCode::Return},
                                     {"Space", KeyCode::Space},
                                     {"UpArrow", KeyCode::UpArrow},
                                     {"DownArrow", KeyCode::DownArrow},
                                     {"LeftArrow", KeyCode::LeftArrow},
                                     {"RightArrow", KeyCode::RightArrow},
                                     {"R", KeyCode::R},
                                     {"C", KeyCode::C},
                                     {"F", KeyCode::F}}};
struct PadName {
  const char* name;
  GamepadButton button;
};
const std::array<PadName, 10> kPads{{{"South", GamepadButton::South},
                                     {"East", GamepadButton::East},
                                     {"West", GamepadButton::West},
                                     {"North", GamepadButton::North},
                                     {"Start", GamepadButton::Start},
                                     {"Back", GamepadButton::Back},
                                     {"DPadUp", GamepadButton::DPadUp},
                                     {"DPadDown", GamepadButton::DPadDown},
                                     {"DPadLeft", GamepadButton::DPadLeft},
                                     {"DPadRight", GamepadButton::DPadRight}}};

// An unknown name gives no key, and Perform then sends no input for that action.
std::optional<KeyCode> KeyNamed(const std::string& name) {
  for (const KeyName& k : kKeys) {
    if (name == k.name) return k.key;
  }
  return std::nullopt;
}

std::optional<GamepadButton> PadNamed(const std::string& name) {
  for (const PadName& p : kPads) {
    if (name == p.name) return p.button;
  }
  return std::nullopt;
}

struct KindName {
  Action::Kind kind;
  const char* name;
};
// These words are the format of recorded actions, for writing and reading alike. After a renaming,
// Read drops the lines that carry the old word.
const std::array<KindName, 12> kKinds{{{Action::Kind::Tap, "tap"},
                                       {Action::Kind::Key, "key"},
                                       {Action::Kind::Hold, "hold"},
                                       {Action::Kind::Pad, "pad"},
                                       {Action::Kind::Drag, "drag"},
                                       {Action::Kind::LeaveWindow, "leave-window"},
                                       {Action::Kind::Wait, "wait"},
                                       {Action::Kind::SlowWait, "slow-wait"},
                                       {Action::Kind::Park, "park"},
                                       {Action::Kind::Ram, "ram"},
                                       {Action::Kind::PickLevel, "pick-level"},
                                       {Action::Kind::Relaunch, "relaunch"}}};

const char* NameOf(Action::Kind kind) {
  for (const KindName& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "?";
}

bool IsLevelScene(const std::string& scene) {
  return std::find(kLevelScenes.begin(), kLevelScenes.end(), scene) != kLevelScenes.end();
}

// Null counts as not shown, so callers can pass the result of a failed lookup straight in.
bool Shown(const SceneObject* object) {
  return object && object->activeInHierarchy();
}

}  // namespace

// --- Text of actions and starts ----------------------------------------------------------------

std::string Action::Text() const {
  // The order of the fields has to match Parse: a hold is written as "hold UpArrow 30". Drag
  // coordinates go out with the stream's six significant digits, so 1234.567 is read back as
  // 1234.57.
  std::ostringstream out;
  out << NameOf(kind);
  switch (kind) {
    case Kind::Tap:
    case Kind::Key:
    case Kind::Pad:
    case Kind::Relaunch:
      out << ' ' << what;
      break;
    case Kind::Hold:
      out << ' ' << what << ' ' << frames;
      break;
    case Kind::Drag:
      out << ' ' << from.x << ' ' << from.y << ' ' << to.x << ' ' << to.y << ' ' << frames;
      break;
    case Kind::Wait:
    case Kind::SlowWait:
    case Kind::Park:
    case Kind::Ram:
    case Kind::PickLevel:
      // For a pick-level action this number is the level, counted from 0, and not a number of
      // frames.
      out << ' ' << frames;
      break;
    case Kind::LeaveWindow:
      break;
  }
  return out.str();
}

// Gives nothing for an empty line, an unknown first word or a missing or malformed field. Words
// after the last expected field are ignored.
std::optional<Action> Action::Parse(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  if (!(in >> word)) return std::nullopt;
  Action action;
  const auto kind =
      std::find_if(kKinds.begin(), kKinds.end(), [&](const KindName& k) { return word == k.name; });
  if (kind == kKinds.end()) return std::nullopt;
  action.kind = kind->kind;
  switch (action.kind) {
    case Kind::Tap:
    case Kind::Key:
    case Kind::Pad:
    case Kind::Relaunch:
      if (!(in >> action.what)) return std::nullopt;
      break;
    case Kind::Hold:
      if (!(in >> action.what >> action.frames)) return std::nullopt;
      break;
    case Kind::Drag:
      if (!(in >> action.from.x >> action.from.y >> action.to.x >> action.to.y >> action.frames)) {
        return std::nullopt;
      }
      break;
    case Kind::Wait:
    case Kind::SlowWait:
    case Kind::Park:
    case Kind::Ram:
    case Kind::PickLevel:
      if (!(in >> action.frames)) return std::nullopt;
      break;
    case Kind::LeaveWindow:
      break;
  }
  return action;
}

std::string Write(const Actions& actions) {
  std::string text;
  for (const Action& action : actions) text += action.Text() + "\n";
  return text;
}

Actions Read(const std::string& text) {
  Actions actions;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // A line that does not parse is skipped without a word, so the indices of the actions can
    // differ from the line numbers of the text.
    if (std::optional<Action> action = Action::Parse(line)) actions.push_back(*action);
  }
  return actions;
}

std::string Start::Text() const {
  std::ostringstream out;
  out << scene;
  // A new player's start is the scene name alone, such as "Garage". A returning player's reads
  // "Game coins 100 fuel 50 cans 2 levels 7".
  if (returningPlayer) {
    out << " coins " << coins << " fuel " << fuel << " cans " << cans << " levels " << levelsOpen;
  }
  return out.str();
}

std::optional<Start> Start::Parse(const std::string& line) {
  std::istringstream in(line);
  Start start;
  if (!(in >> start.scene)) return std::nullopt;
  std::string word;
  int32_t value = 0;
  // Reads pairs until one does not parse. The first pair makes this a returning player even when
  // its word is unknown, and values not named keep their defaults.
  while (in >> word >> value) {
    start.returningPlayer = true;
    if (word == "coins") start.coins = value;
    if (word == "fuel") start.fuel = value;
    if (word == "cans") start.cans = value;
    if (word == "levels") start.levelsOpen = value;
  }
  return start;
}

Start StartFor(uint64_t seed) {
  // The same seed gives the same start as long as the order of the picks below stays: one more
  // pick in between shifts the ones after it. The distributions are left to the standard library,
  // so another library may give a seed another start.
  std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 1);
  auto pick = [&](int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(rng);
  };
  Start start;
  start.scene = kScenes[static_cast<size_t>(pick(0, static_cast<int32_t>(kScenes.size()) - 1))];
  // Two starts in three are a returning player's.
  start.returningPlayer = pick(0, 2) > 0;
  if (start.returningPlayer) {
    // One time in four the purse is empty on purpose, since 0 would hardly come up among 6001
    // values.
    start.coins = pick(0, 3) == 0 ? 0 : pick(0, 6000);
    // One time in four the tank starts between -3 and 2, around the point where it runs empty;
    // otherwise it holds 3 to 100.
    start.fuel = pick(0, 3) == 0 ? pick(-3, 2) : pick(3, 100);
    start.cans = pick(0, 3);
    start.levelsOpen = pick(1, kLevels);
  }
  return start;
}

// --- What the screen shows -------------------------------------------------------------------
// Each of these reads the scene tree as it stands; they are the one place to change when the
// game offers the answer itself.

namespace {

// The place of a UI object in the draw order: its canvas's sorting order, then scene order.
struct DrawPlace {
  // The canvas order decides first: {1, 5} lies below {2, 0}. The scene order settles ties within
  // one canvas order, and the greater place is drawn on top.
  int32_t canvasOrder = 0;
  size_t sceneOrder = 0;
  bool operator<(const DrawPlace& o) const {
    return canvasOrder != o.canvasOrder ? canvasOrder < o.canvasOrder : sceneOrder < o.sceneOrder;
  }
};

struct Panel {
  SceneObject* object;
  DrawPlace place;
};

bool IsAdvertCard(const SceneObject& object) {
  const SceneObject* parent = object.parent();
  return parent && parent->name() == "HouseAds" &&
         (object.name() == "Interstitial" || object.name() == "RewardedVideo");
}

// A panel that takes the screen: a focus scope that is not a whole menu canvas, or an advert's
// card.
bool IsModalPanel(const SceneObject& object) {
  // Asked first because an advert's card counts as a panel with or without a focus scope.
  if (IsAdvertCard(object)) return true;
  const FocusScope* scope = object.GetComponent<FocusScope>();
  // A scope on an object that is itself a canvas belongs to a whole menu, which is open all the
  // time and must not count as a panel over the game.
  return scope && scope->enabled() && !object.GetComponent<Canvas>();
}

// Every object in scene order with its draw place, handed to `visit`.
template <class Visit>
void WalkDrawOrder(const Engine& engine, Visit&& visit) {
  // Counts active objects alone, so a number means something only against others from the same,
  // unchanged tree. An object showing or hiding between two walks shifts those after it.
  size_t order = 0;
  engine.ForEachObject([&](SceneObject& object) {
    if (!object.activeInHierarchy()) return false;
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    // Objects outside a canvas get canvas order 0. The visitor's return value false lets the walk
    // go on.
    visit(object, DrawPlace{canvas ? canvas->sortingOrder : 0, order++});
    return false;
  });
}

std::optional<DrawPlace> PlaceOf(const Engine& engine, const SceneObject* target);

// The modal panels open, top first: the scene's stack says; a scene without one, its tree.
std::vector<Panel> OpenPanels(const Engine& engine) {
  std::vector<Panel> panels;
  if (ModalPanels* stack = ModalPanels::Current()) {
    for (FocusScope* scope : stack->Open()) {
      SceneObject* object = &scope->sceneObject();
      // A scope on the stack whose object is hidden has no place in the draw order and gets the
      // lowest one, {0, 0}.
      panels.push_back({object, PlaceOf(engine, object).value_or(DrawPlace{})});
    }
    return panels;
  }
  WalkDrawOrder(engine, [&](SceneObject& object, DrawPlace place) {
    if (IsModalPanel(object)) panels.push_back({&object, place});
  });
  // Descending, so that front() is the top panel, as it is in the stack's own list. Look, the
  // focus rule and WayBack rely on that.
  std::sort(panels.begin(), panels.end(),
            [](const Panel& a, const Panel& b) { return b.place < a.place; });
  return panels;
}

// Nothing for a null or hidden object. Each call walks the scene tree, so it is not something to
// do per object.
std::optional<DrawPlace> PlaceOf(const Engine& engine, const SceneObject* target) {
  std::optional<DrawPlace> found;
  if (!Shown(target)) return found;
  WalkDrawOrder(engine, [&](SceneObject& object, DrawPlace place) {
    if (&object == target) found = place;
  });
  return found;
}

// An object lies within itself, so focus on the panel's own object counts as inside. A null object
// lies within nothing.
bool Within(const SceneObject* object, const SceneObject* ancestor) {
  for (; object; object = object->parent()) {
    if (object == ancestor) return true;
  }
  return false;
}

ParkingManager* AttemptOn(const Engine& engine) {
  SceneObject* manager = engine.FindWithTag("Manager");
  return manager ? manager->GetComponent<ParkingManager>() : nullptr;
}

// Null in the main menu too, so the tank and driving fields of a snapshot keep their defaults
// there.
Gamemanager* LevelManager() {
  Gamemanager* manager = Gamemanager::Instance.get();
  return manager && !manager->ismainmenu ? manager : nullptr;
}

InputSystem* DrivingInput() {
  Gamemanager* manager = LevelManager();
  SceneObject* input = manager ? manager->gamePlay.inputsystem.get() : nullptr;
  return input ? input->GetComponent<InputSystem>() : nullptr;
}

bool OnScreenControlsShown() {
  const ControlScheme* scheme = ControlScheme::Current();
  return scheme && scheme->onScreenShown();
}

bool PauseScreenShown(const Engine& engine) {
  const PauseMen* menu = engine.FindObjectOfType<PauseMen>();
  return menu && Shown(menu->PauseMenu.get());
}

struct CoinLabel {
  std::string path;
  std::string shows;
  std::string expected;  // the balance in the label's wording
};

// The coin labels on screen, as the wallet has them.
std::vector<CoinLabel> ShownCoinLabels() {
  std::vector<CoinLabel> shown;
  for (const Wallet::Reading& reading : Wallet::Get().ShownLabels()) {
    shown.push_back({reading.label->sceneObject().path(), reading.shows, reading.expected});
  }
  return shown;
}

// The status banner, when it is up with a message.
const SceneObject* BannerShown() {
  Gamemanager* manager = Gamemanager::Instance.get();
  if (!manager) return nullptr;
  const Animator* banner = manager->adsmanager.connecttointernet.get();
  // The banner counts as up only when it has a text, its object is active and its animator's flag
  // is set: a banner on its way out, with the flag cleared, is not judged.
  const Text* message = manager->mainMenusettings.infoconectingmsg.get();
  if (!banner || !message || !Shown(&banner->sceneObject()) || message->text().empty()) {
    return nullptr;
  }
  return banner->GetBool("opencontactmsg") ? &banner->sceneObject() : nullptr;
}

// --- What a frame left -------------------------------------------------------------------------

// Plain values only: nothing here points into the scenes, which the next frame may replace.
struct Seen {
  // Look fills one of these per frame. The rules compare two of them, and the random player
  // chooses its next action from the latest.
  std::string scene;
  uint64_t sceneNumber = 0;
  int64_t frame = 0;
  int32_t coins = 0, levelNum = 0, levelId = 0, passed = 0, failed = 0, carFuel = 0, cans = 0;
  int32_t collisions = 0;
  std::array<int32_t, kLevels> stars{};
  std::array<float, kLevels> minutes{}, seconds{};
  bool inLevel = false;  // a level scene with an attempt
  bool inPlay = false;   // and the attempt is going on, driven, nothing over it
  bool attemptOver = false;
  bool finishPending = false;  // the car stands in the bay, the finish still to come
  bool resultShown = false;    // the finish or the failure screen is up
  bool switchPending = false;
  float timeScale = 1.0f;
  // Paths and not pointers, because a message may be built after the panel itself is gone.
  std::vector<std::string> panels;  // top first
  bool focusOffTop = false;         // a panel is open and the focus is on a widget outside it
  std::string focused;
  bool tank = false;  // a level's tank is running
  int32_t tankFuel = 0;
  bool carHeld = false, tankHolds = false;
  bool pauseShown = false, controlsShown = false;
  std::vector<CoinLabel> coinLabels;
  int32_t walletBalance = 0;
  std::optional<std::string> bannerUnder;  // the panel drawn above a shown banner
  bool firstStart = false;
  bool advertShowing = false;
};

// Reads the whole state in one go between two frames, so that the fields of a snapshot belong
// together. Fields further down are worked out from those above, which makes the order matter.
Seen Look(const Engine& engine, int64_t frame) {
  Seen s;
  s.scene = engine.activeSceneName();
  s.sceneNumber = engine.sceneSwitches();
  s.frame = frame;
  // Progress is taken from the saved keys and not from the managers, so it can be compared across
  // scene switches.
  s.coins = keys::Coins.Get();
  s.levelNum = keys::LevelNum.Get();
  s.levelId = keys::LevelID.Get();
  s.passed = keys::TotalPassed.Get();
  s.failed = keys::TotalFailed.Get();
  s.collisions = keys::TotalCollisions.Get();
  s.carFuel = keys::CarFuel.Get();
  s.cans = keys::CanGasoline.Get();
  for (int32_t i = 0; i < kLevels; ++i) {
    s.stars[i] = keys::Star.Get(i);
    s.minutes[i] = keys::Minutes.Get(i);
    s.seconds[i] = keys::Seconds.Get(i);
  }
  s.switchPending = engine.sceneSwitchPending();
  s.timeScale = Time::timeScale();
  const AdSdk& ads = AdSdk::Get();
  s.advertShowing = ads.interstitialShowing() || ads.rewardedVideoShowing();
  const std::vector<Panel> panels = OpenPanels(engine);
  for (const Panel& p : panels) s.panels.push_back(p.object->path());
  const UiSystem* ui = engine.FindSubsystem<UiSystem>();
  const Selectable* focus = ui ? ui->focus().focused() : nullptr;
  if (focus) s.focused = focus->sceneObject().path();
  // No focus at all is allowed under an open panel; only a focused widget outside the top panel
  // counts.
  s.focusOffTop = !panels.empty() && focus && !Within(&focus->sceneObject(), panels[0].object);
  // Null outside a level scene, which turns the attempt fields below to false in one go.
  const ParkingManager* attempt = IsLevelScene(s.scene) ? AttemptOn(engine) : nullptr;
  s.inLevel = attempt != nullptr;
  s.attemptOver = attempt && attempt->attemptOver();
  s.finishPending = attempt && attempt->finishCheckPending();
  s.resultShown = attempt && (Shown(attempt->FinishMenu.get()) || Shown(attempt->FailedMenu.get()));
  // Needs the panels, the time scale, the pending switch and the advert already filled in above.
  // The driving rules look at frames with this flag and leave the others alone.
  s.inPlay = s.inLevel && !s.attemptOver && panels.empty() && s.timeScale > 0.0f &&
             !s.switchPending && !s.advertShowing;
  if (Gamemanager* manager = LevelManager()) {
    s.tank = true;
    s.tankFuel = manager->fuelSystem.TotalFuel;
  }
  if (const InputSystem* input = DrivingInput()) {
    s.carHeld = input->handBrakeOn();
    s.tankHolds = !input->hasFuel();
  }
  s.pauseShown = PauseScreenShown(engine);
  s.controlsShown = OnScreenControlsShown();
  s.coinLabels = ShownCoinLabels();
  s.walletBalance = Wallet::Get().Balance();
  if (const SceneObject* banner = BannerShown()) {
    const std::optional<DrawPlace> at = PlaceOf(engine, banner);
    for (const Panel& p : panels) {
      // The panels run from the top down, so the first one above the banner is the topmost. Both
      // places come from walks of the same unchanged tree.
      if (at && *at < p.place) {
        s.bannerUnder = p.object->path();
        break;
      }
    }
  }
  s.firstStart = first_start::ValuesPresent();
  return s;
}

// What the player did in the action that this frame belongs to.
struct Doing {
  // The fields live for different spans: `pressed` holds for a whole action, `leftWindow` and
  // `enterOn` for one frame, and `touched` until a later input changes it.
  bool pressed = false;     // a tap, a key or a pad button that can press a widget
  bool leftWindow = false;  // this frame is the first after leaving the window
  bool wasInPlay = false;   // ...and the level was in play before it
  bool touched = false;     // the latest input of the player was a touch
  // Tells a touch in the level being played from one made before that level was loaded; the two
  // touch rules differ in just this.
  uint64_t touchedIn = 0;   // ...in the scene of this number (Engine::sceneSwitches)
  std::string enterOn;      // Enter, Space or pad A went to this focused widget this frame
  bool enterTaken = false;  // ...and it showed the press (or went away)
};

// The attempt the frame's results belong to.
struct AttemptBook {
  // Compared in TrackAttempt to see when another attempt has begun.
  Ref<ParkingManager> attempt;
  // -1 while no attempt is going on.
  int32_t level = -1;
  int32_t results = 0;  // scores and failures counted for it
};

// Holds references into the Player and into CheckRules, so it must not outlive the call that built
// it.
struct Frame {
  const Seen& before;
  const Seen& after;
  const Doing& doing;
  const AttemptBook& book;
  int64_t framesInRun = 0;
};

using Verdict = std::optional<std::string>;

// --- The rules -------------------------------------------------------------------------------

Verdict CoinsNeverNegative(const Frame& f) {
  if (f.after.coins < 0) return "\"Coins\" is " + std::to_string(f.after.coins);
  return std::nullopt;
}

// Coins are spent only on something the player pressed.
Verdict CoinsFallOnlyOnAPress(const Frame& f) {
  // `pressed` stays set for every frame of an action, so a purchase that lands a few frames after
  // the tap still counts as pressed.
  if (f.after.coins < f.before.coins && !f.doing.pressed) {
    return "\"Coins\" fell " + std::to_string(f.before.coins) + " -> " +
           std::to_string(f.after.coins) + " with nothing pressed";
  }
  return std::nullopt;
}

Verdict AttemptCountedAtMostOnce(const Frame& f) {
  // The count grows over the whole attempt, so a pass in one frame and a failure much later are
  // caught together as 2.
  if (f.book.results > 1) {
    return "one attempt at level " + std::to_string(f.book.level) + " counted " +
           std::to_string(f.book.results) + " results (passed " + std::to_string(f.after.passed) +
           ", failed " + std::to_string(f.after.failed) + ")";
  }
  return std::nullopt;
}

// Once the level shows its result, or is being left, hits, scores and failures count nothing.
Verdict NothingCountsAfterTheEnd(const Frame& f) {
  // Asks the snapshot before the frame: the frame that scores and brings up the result passes, and
  // the next one is the first to be held to this.
  if (!f.before.inLevel || !(f.before.resultShown || f.before.switchPending)) return std::nullopt;
  if (f.after.collisions == f.before.collisions && f.after.failed == f.before.failed &&
      f.after.passed == f.before.passed) {
    return std::nullopt;
  }
  return std::string("after the attempt's end ") +
         (f.before.resultShown ? "(its result shown)" : "(the level being left)") +
         " \"TotalCollisions\" " + std::to_string(f.before.collisions) + " -> " +
         std::to_string(f.after.collisions) + ", \"TotalFailed\" " +
         std::to_string(f.before.failed) + " -> " + std::to_string(f.after.failed) +
         ", \"TotalPassed\" " + std::to_string(f.before.passed) + " -> " +
         std::to_string(f.after.passed);
}

Verdict ScoredOnlyForTheLevelPlayed(const Frame& f) {
  for (int32_t i = 0; i < kLevels; ++i) {
    const bool changed = f.after.stars[i] != f.before.stars[i] ||
                         f.after.minutes[i] != f.before.minutes[i] ||
                         f.after.seconds[i] != f.before.seconds[i];
    // With no attempt going on the booked level is -1, which matches no index, so any change to a
    // score breaks the rule then.
    if (changed && i != f.book.level) {
      return "level " + std::to_string(i) + "'s stars or best time changed during an attempt at " +
             (f.book.level < 0 ? std::string("no level") : "level " + std::to_string(f.book.level));
    }
  }
  return std::nullopt;
}

Verdict LevelNumRisesOnlyForTheHighestLevel(const Frame& f) {
  const int32_t rise = f.after.levelNum - f.before.levelNum;
  // The step from 0 to 1 is the first start writing its value, not a level passed.
  if (rise == 0 || (f.before.levelNum == 0 && f.after.levelNum == 1)) return std::nullopt;
  // With "LevelNum" 5 the levels 0 to 4 are open and the highest is 4. One pass booked for level 4
  // may raise it to 6; a pass at level 2, a rise by two or a fall breaks the rule.
  const bool highestPassed =
      f.after.passed == f.before.passed + 1 && f.book.level == f.before.levelNum - 1;
  if (rise == 1 && highestPassed) return std::nullopt;
  return "\"LevelNum\" " + std::to_string(f.before.levelNum) + " -> " +
         std::to_string(f.after.levelNum) + " in an attempt at level " +
         std::to_string(f.book.level);
}

// In a level: the clock runs exactly while no modal panel is open.
Verdict TimeRunsExactlyWithoutAPanel(const Frame& f) {
  // Once the attempt is over or the level is being left, the clock may stand or run either way.
  if (!f.after.inLevel || f.after.attemptOver || f.after.switchPending) return std::nullopt;
  const bool running = f.after.timeScale > 0.0f;
  // Works in both directions: time standing with no panel is as wrong as time running under one.
  // Any scale above 0 counts as running.
  if (running == f.after.panels.empty()) return std::nullopt;
  return running ? "time runs under " + f.after.panels.front() : "time stands with no panel open";
}

Verdict FocusOnTheTopPanel(const Frame& f) {
  if (!f.after.focusOffTop) return std::nullopt;
  return "the focus is on " + f.after.focused + ", the top panel is " + f.after.panels.front();
}

Verdict CoinLabelsShowTheBalance(const Frame& f) {
  // First the wallet against the saved key, then the labels against the wallet's wording. A label
  // is thus checked against a balance already known to match the save.
  if (f.after.walletBalance != f.after.coins) {
    return "the wallet holds " + std::to_string(f.after.walletBalance) + ", \"Coins\" is " +
           std::to_string(f.after.coins);
  }
  for (const CoinLabel& label : f.after.coinLabels) {
    if (label.shows != label.expected) {
      return label.path + " shows \"" + label.shows + "\" for \"" + label.expected + "\"";
    }
  }
  return std::nullopt;
}

Verdict FuelNeverAboveFull(const Frame& f) {
  if (f.after.carFuel > 100) return "\"CarFuel\" is " + std::to_string(f.after.carFuel);
  // The saved value and the running tank are separate numbers, and either can go over on its own.
  // Exactly 100 is full and allowed.
  if (f.after.tank && f.after.tankFuel > 100) {
    return "the tank holds " + std::to_string(f.after.tankFuel) + " %";
  }
  return std::nullopt;
}

Verdict EmptyTankHoldsTheCar(const Frame& f) {
  if (f.after.inPlay && f.after.tankHolds && !f.after.carHeld) {
    return "the tank is empty (" + std::to_string(f.after.tankFuel) + " %) and the car is free";
  }
  return std::nullopt;
}

Verdict FuelledTankFreesTheCar(const Frame& f) {
  // Without a running tank `tankFuel` is 0, so the rule passes.
  if (f.after.inPlay && f.after.tankFuel > 0 && f.after.tankHolds) {
    return "the tank holds " + std::to_string(f.after.tankFuel) + " % and still holds the car";
  }
  return std::nullopt;
}

Verdict LeavingTheWindowPausesPlay(const Frame& f) {
  // Judged in the single frame after the focus was lost, and only when the level was in play
  // before the action.
  if (!f.doing.leftWindow || !f.doing.wasInPlay) return std::nullopt;
  if (f.after.pauseShown && f.after.timeScale == 0.0f) return std::nullopt;
  return "the level played on after the window lost the focus";
}

Verdict EnterPressesTheFocus(const Frame& f) {
  // `enterTaken` is worked out in CheckRules just before the rules run.
  if (f.doing.enterOn.empty() || f.doing.enterTaken) return std::nullopt;
  return "Enter on the focused " + f.doing.enterOn + " pressed nothing";
}

Verdict BannerAbovePanels(const Frame& f) {
  if (!f.after.bannerUnder) return std::nullopt;
  return "the status message is drawn under " + *f.after.bannerUnder;
}

// Once any scene has opened the save, the first-start values are in it.
Verdict FirstStartValuesOnceOpened(const Frame& f) {
  // The first two frames of the run are let off. The count is of the run, not of the scene, so a
  // relaunch gets no new grace.
  if (f.framesInRun < 3 || f.after.firstStart) return std::nullopt;
  return "after a start in " + f.after.scene +
         " the first-start values are missing (\"FirstRun\" " +
         std::to_string(keys::FirstRun.Get()) + ", \"LevelNum\" " +
         std::to_string(f.after.levelNum) + ")";
}

// The part the two touch rules share. They split on where the touch happened, so that a run can
// expect one to break and still hold the game to the other.
bool NoControlsAfterATouch(const Frame& f) {
  return f.after.inPlay && f.doing.touched && !f.after.controlsShown;
}

Verdict TouchShowsTheOnScreenControls(const Frame& f) {
  if (!NoControlsAfterATouch(f) || f.doing.touchedIn != f.after.sceneNumber) return std::nullopt;
  return "a level in " + f.after.scene + " touched has no on-screen controls";
}

Verdict TouchBeforeALevelShowsItsControls(const Frame& f) {
  if (!NoControlsAfterATouch(f) || f.doing.touchedIn == f.after.sceneNumber) return std::nullopt;
  return "a level in " + f.after.scene + " loaded after a touch has no on-screen controls";
}

struct Rule {
  const char* name;
  Verdict (*check)(const Frame&);
};

// The names serve as identifiers: the options' expected list and Shrink compare them as text. When
// several rules break in one frame, the earliest entry is the one reported. Raising the count
// without adding an entry would leave a null function to be called.
const std::array<Rule, 18> kRules{{
    {"coins-never-negative", CoinsNeverNegative},
    {"coins-fall-only-on-a-press", CoinsFallOnlyOnAPress},
    {"attempt-counted-at-most-once", AttemptCountedAtMostOnce},
    {"nothing-counts-after-the-end", NothingCountsAfterTheEnd},
    {"scored-only-for-the-level-played", ScoredOnlyForTheLevelPlayed},
    {"levelnum-rises-only-for-the-highest-level", LevelNumRisesOnlyForTheHighestLevel},
    {"time-runs-exactly-without-a-panel", TimeRunsExactlyWithoutAPanel},
    {"focus-on-the-top-panel", FocusOnTheTopPanel},
    {"coin-labels-show-the-balance", CoinLabelsShowTheBalance},
    {"fuel-never-above-full", FuelNeverAboveFull},
    {"empty-tank-holds-the-car", EmptyTankHoldsTheCar},
    {"fuelled-tank-frees-the-car", FuelledTankFreesTheCar},
    {"leaving-the-window-pauses-play", LeavingTheWindowPausesPlay},
    {"enter-presses-the-focus", EnterPressesTheFocus},
    {"banner-above-panels", BannerAbovePanels},
    {"first-start-values-once-opened", FirstStartValuesOnceOpened},
    {"touch-shows-the-on-screen-controls", TouchShowsTheOnScreenControls},
    {"a-touch-before-a-level-shows-its-controls", TouchBeforeALevelShowsItsControls},
}};

// Not in the table: checked at moments, not after every frame.
constexpr const char* kSaveRule = "save-reopened-holds-the-game";
// Judged once, at the end of RecoverWithKeys.
constexpr const char* kRecoveryRule = "keyboard-gets-back-to-driving-or-the-garage";
// Also used when a run's first scene is refused. RuleNames does not list it.
constexpr const char* kNoThrowRule = "no-exception";

// The keys the save check compares.
std::vector<std::string> ComparedKeys() {
  // Integer keys alone, since CheckSave reads with GetInt; the levels' best times, held as floats,
  // are not in the list.
  std::vector<std::string> names{"Coins",       "LevelNum", "LevelID",     "TotalPassed",
                                 "TotalFailed", "CarFuel",  "CanGasoline", "FirstRun"};
  for (int32_t i = 0; i < kLevels; ++i) names.push_back(keys::Star(i));
  return names;
}

// --- The player ------------------------------------------------------------------------------

class Player {
 public:
  // The order of the steps matters. The returning player's save must be in place before the
  // start's scene loads, and the first snapshot is taken after that, so the set-up is not judged
  // as a change made by a frame.
  Player(const Start& start, const Options& options, uint64_t seed)
      : options_(options), rng_(seed) {
    // The opener is shared by the process, so the destructor puts the empty one back for the next
    // test.
    browser::SetOpener([](std::string_view) { return true; });  // no browser from a test
    Time::setTimeScale(1.0f);
    // A quit asked for earlier in this process must not end this run at once.
    quitBefore_ = Application::quitRequested();
    if (start.returningPlayer) ReturningPlayer(start);
    // Taken after the set-up, so Finish reports just the results of this run.
    passedBefore_ = keys::TotalPassed.Get();
    failedBefore_ = keys::TotalFailed.Get();
    ok_ = engine_.LoadSceneNow(start.scene);
    if (!ok_) Fail(kNoThrowRule, "the scene " + start.scene + " was refused");
    before_ = Look(engine_, 0);
    TrackAttempt(before_);
  }
  ~Player() { browser::SetOpener({}); }

  // Asked by the playing loops between frames, so a failure or a quit stops a long action in the
  // middle.
  bool going() const { return ok_ && !failure_ && !quit(); }
  Outcome& outcome() { return outcome_; }

  // Makes the next action for the screen as it is.
  Action Next();
  void Perform(size_t index, const Action& action);
  void RecoverWithKeys(size_t index);
  bool FocusWithKeys(const Selectable& target);
  Selectable* WayBack() const;
  void CheckSave(size_t index);
  int64_t frames() const { return frame_; }

  Outcome Finish() {
    outcome_.failure = failure_;
    outcome_.passed = keys::TotalPassed.Get() - passedBefore_;
    outcome_.failed = keys::TotalFailed.Get() - failedBefore_;
    outcome_.frames = frame_;
    return outcome_;
  }

 private:
  bool quit() const { return !quitBefore_ && Application::quitRequested(); }
  // Both ends are included.
  int32_t Pick(int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(rng_);
  }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  void ReturningPlayer(const Start& start);
  std::vector<Selectable*> Pressable() const;
  bool Reachable(const Selectable& widget) const;
  Selectable* PressableAt(const std::string& path) const;
  glm::vec2 CentreOf(const Selectable& widget) const;
  Action TapOne();
  Action WayOut();
  Action RamOne();
  bool TapFirstOf(const std::vector<std::string>& endings);
  void PickLevel(int32_t level);
  Action DragOne();

  void LetReadsLand();
  void Tick(double dt = kFrame);
  void Frames(int32_t count, double dt = kFrame);
  void TapAt(glm::vec2 at);
  void TapKey(KeyCode key);
  void TapPad(GamepadButton button);
  void WatchEnter(bool submit);
  void Park(int32_t frames);
  void Ram(int32_t frames);
  bool Recovered() const;

  void TrackAttempt(const Seen& after);
  void CheckRules();
  void Fail(const std::string& rule, const std::string& detail);

  // A reference: the caller's options have to live as long as the player.
  const Options& options_;
  std::mt19937_64 rng_;
  LogLines quiet_;
  // Declared before the engine, so the temporary save is there when the engine is built and is
  // removed after the engine is gone.
  TemporaryStore store_;
  Engine engine_{PARKING_ASSETS_DIR};
  // These two refer into engine_ and have to stay below it.
  Input& input_ = engine_.GetOrAddSubsystem<Input>();
  UiSystem& ui_ = engine_.GetOrAddSubsystem<UiSystem>();
  bool ok_ = true;
  bool quitBefore_ = false;
  bool waitedInBay_ = false;
  bool rammed_ = false;   // the last action drove at an obstacle and let go just short of it
  bool leaving_ = false;  // the last action started a switch to another level
  int64_t frame_ = 0;
  size_t action_ = 0;
  // The scene count at the last save check; Perform checks the save again when the engine's count
  // has moved on.
  uint64_t switches_ = 0;
  uint64_t readsSince_ = 0;
  int64_t readsFrame_ = 0;
  int32_t passedBefore_ = 0, failedBefore_ = 0;
  Seen before_;
  Doing doing_;
  AttemptBook book_;
  // The widget Enter went to. Empty again after a frame may mean that the press took the widget
  // away, which CheckRules tells by `enterOn` being set.
  Ref<Selectable> entered_;
  std::optional<Failure> failure_;
  Outcome outcome_;
};

void Player::ReturningPlayer(const Start& start) {
  // The garage's first start as it happens for everyone, then the save of a player who has been
  // playing for a while.
  ok_ = engine_.LoadSceneNow("Garage");
  // These frames go straight to the engine: no rule is checked and they are missing from the run's
  // frame count.
  for (int i = 0; i < 10; ++i) engine_.Tick(kFrame);
  keys::firstgdpr.Set(4);
  keys::Coins.Set(start.coins);
  keys::CarFuel.Set(start.fuel);
  keys::CanGasoline.Set(start.cans);
  // Keeps what the first start wrote when that is higher, so the number does not fall.
  keys::LevelNum.Set(std::max(keys::LevelNum.Get(), start.levelsOpen));
  // Levels count from 0: with 7 open, the highest is 6 and that one is chosen.
  keys::LevelID.Set(start.levelsOpen - 1);
  // Written out before the constructor loads the start's scene on top of this save.
  Prefs::Current()->Flush();
}

glm::vec2 Player::CentreOf(const Selectable& widget) const {
  const RectTransform* rect = widget.sceneObject().GetComponent<RectTransform>();
  // A point off the screen for a widget without a rectangle. Reachable turns such widgets down
  // before it asks for the centre.
  return rect ? rect->placed().At({0.5f, 0.5f}) : glm::vec2(-1.0f);
}

bool Player::Reachable(const Selectable& widget) const {
  if (!widget.enabled() || !widget.interactable || !Shown(&widget.sceneObject())) return false;
  if (!widget.sceneObject().GetComponent<RectTransform>()) return false;
  // Asks the UI what a finger on the centre would hit, so a widget under a panel or another widget
  // is not reachable although it is active and enabled.
  return ui_.TargetAt(CentreOf(widget)) == static_cast<const PointerTarget*>(&widget);
}

std::vector<Selectable*> Player::Pressable() const {
  std::vector<Selectable*> found;
  engine_.ForEachObject([&](SceneObject& object) {
    if (!object.activeInHierarchy()) return false;
    Selectable* widget = object.GetComponent<Selectable>();
    if (!widget || !Reachable(*widget)) return false;
    const std::string path = object.path();
    // Left out by the full path, so a widget with the same name elsewhere can still be chosen.
    if (std::find(kNeverPressed.begin(), kNeverPressed.end(), path) != kNeverPressed.end()) {
      return false;
    }
    found.push_back(widget);
    return false;
  });
  return found;
}

// Replayed taps find their widget by path. Null when it is missing, hidden, disabled or covered at
// this moment.
Selectable* Player::PressableAt(const std::string& path) const {
  SceneObject* object = engine_.Find(path);
  Selectable* widget = object ? object->GetComponent<Selectable>() : nullptr;
  return widget && Reachable(*widget) ? widget : nullptr;
}

// A widget of a group chosen first, so that a grid of thirty tiles is one choice among the
// screen's buttons, not thirty.
Action Player::TapOne() {
  const std::vector<Selectable*> widgets = Pressable();
  // A sorted map keeps the groups in the same order on every run, which a pick by index needs in
  // order to repeat.
  std::map<std::string, std::vector<Selectable*>> groups;  // by the parent's path
  for (Selectable* w : widgets) {
    const SceneObject* parent = w->sceneObject().parent();
    groups[parent ? parent->path() : std::string()].push_back(w);
  }
  Action tap;
  // With nothing to press, a few frames go by, so that a scene still coming up can offer its
  // widgets.
  if (groups.empty()) {
    tap.kind = Action::Kind::Wait;
    tap.frames = 5;
    return tap;
  }
  auto group = groups.begin();
  // With 30 tiles under one parent and 3 buttons under another, each group has a chance of 1/2, so
  // one tile gets 1/60 and one button 1/6.
  std::advance(group, Pick(0, static_cast<int32_t>(groups.size()) - 1));
  const std::vector<Selectable*>& members = group->second;
  tap.kind = Action::Kind::Tap;
  tap.what = members[static_cast<size_t>(Pick(0, static_cast<int32_t>(members.size()) - 1))]
                 ->sceneObject()
                 .path();
  return tap;
}

// On a widget that follows drags (the steering wheel, a slider), or across the scene's camera.
Action Player::DragOne() {
  Action drag;
  drag.kind = Action::Kind::Drag;
  drag.frames = Pick(4, 40);
  std::vector<Selectable*> followers;
  for (Selectable* w : Pressable()) {
    if (w->keepsDrags()) followers.push_back(w);
  }
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // The chance is drawn only when such a widget exists, so the random sequence depends on what the
  // screen shows.
  if (!followers.empty() && Chance(0.7)) {
    const Selectable& w =
        *followers[static_cast<size_t>(Pick(0, static_cast<int32_t>(followers.size()) - 1))];
    drag.from = CentreOf(w);
  } else {
    drag.from = {static_cast<float>(Pick(0, static_cast<int32_t>(screen.x))),
                 static_cast<float>(Pick(0, static_cast<int32_t>(screen.y)))};
  }
  // The end may lie outside the screen, as when a finger slides off the edge.
  drag.to = drag.from +
            glm::vec2(static_cast<float>(Pick(-200, 200)), static_cast<float>(Pick(-120, 120)));
  return drag;
}

// While the car stands in the bay, what a player may do before the finish comes: leave the
// level for another, pause, or wait for it.
Action Player::WayOut() {
  Action a;
  switch (Pick(0, 3)) {
    case 0:
    case 1:
      a.kind = Action::Kind::PickLevel;
      // With "LevelNum" 5 this picks 0 to 4. The clamp keeps 0 for an empty save and 29 when the
      // number is past the last level.
      a.frames = Pick(0, std::clamp(before_.levelNum - 1, 0, kLevels - 1));
      return a;
    case 2:
      a.kind = Action::Kind::Key;
      a.what = "Escape";
      return a;
    default:
      return TapOne();
  }
}

Action Player::RamOne() {
  Action a;
  a.kind = Action::Kind::Ram;
  a.frames = Pick(30, 400);
  return a;
}

Action Player::Next() {
  Action a;
  // Forgets the wait once no finish is pending, so the next time in the bay begins with a wait
  // again.
  if (!before_.finishPending) waitedInBay_ = false;
  if (before_.finishPending && Chance(0.6)) {
    // Most of the countdown goes by first, as when a player pauses at its last numbers.
    if (std::exchange(waitedInBay_, true)) return WayOut();
    a.kind = Action::Kind::Wait;
    // 2.5 to 3.9 seconds at 60 frames a second.
    a.frames = Pick(150, 235);
    return a;
  }
  // About to hit a cone or a box, the player leaves: for the level list, the pause screen or
  // the next tap.
  if (std::exchange(rammed_, false) && Chance(0.7)) return WayOut();
  // A player taps again while the level picked loads: what is still up, the list's Close too.
  if (std::exchange(leaving_, false) && Chance(0.5)) return TapOne();
  // The bounds are running sums: 36 in 100 are taps, the next 18 keys, then 8 holds, 8 pad
  // buttons, 7 drags and so on. Outside a running level the park and ram branches do not match, so
  // rolls 89 to 98 all fall through to picking a level, 10 in 100 instead of 2.
  const int32_t roll = Pick(0, 99);
  const bool inLevel = before_.inLevel && !before_.attemptOver;
  if (roll < 36) return TapOne();
  if (roll < 54) {
    a.kind = Action::Kind::Key;
    a.what = kKeys[static_cast<size_t>(Pick(0, static_cast<int32_t>(kKeys.size()) - 1))].name;
  } else if (roll < 62) {
    a.kind = Action::Kind::Hold;
    static constexpr std::array<const char*, 5> kDriving{"UpArrow", "DownArrow", "LeftArrow",
                                                         "RightArrow", "Space"};
    a.what = kDriving[static_cast<size_t>(Pick(0, 4))];
    a.frames = Pick(5, 90);
  } else if (roll < 70) {
    a.kind = Action::Kind::Pad;
    a.what = kPads[static_cast<size_t>(Pick(0, static_cast<int32_t>(kPads.size()) - 1))].name;
  } else if (roll < 77) {
    return DragOne();
  } else if (roll < 79) {
    a.kind = Action::Kind::LeaveWindow;
  } else if (roll < 86) {
    a.kind = Action::Kind::Wait;
    a.frames = Pick(2, 90);
  } else if (roll < 89) {
    a.kind = Action::Kind::SlowWait;
    // At a quarter second a frame this is 2.5 to 40 seconds of game time.
    a.frames = Pick(10, 160);
  } else if (roll < 95 && inLevel) {
    a.kind = Action::Kind::Park;
    // 1 to 15 seconds, so some drives end before the bay and leave the car anywhere on the lot.
    a.frames = Pick(60, 900);
  } else if (roll < 97 && inLevel) {
    return RamOne();
  } else if (roll < 99) {
    a.kind = Action::Kind::PickLevel;
    a.frames = Pick(0, std::clamp(before_.levelNum - 1, 0, kLevels - 1));
  } else if (roll == 99) {
    a.kind = Action::Kind::Relaunch;
    // Any scene can follow any other here, also ones the game's own menus may not link.
    a.what = kScenes[static_cast<size_t>(Pick(0, static_cast<int32_t>(kScenes.size()) - 1))];
  } else {
    a.kind = Action::Kind::Wait;
    a.frames = Pick(2, 30);
  }
  return a;
}

// --- Playing an action -----------------------------------------------------------------------

// The shipped remote texts are read on another thread: in the first frames of a scene, a short
// wait before each frame lets a read land in the same frame on every run.
void Player::LetReadsLand() {
  // A changed count means a new scene, and the window of kReadFrames starts again from this frame.
  if (engine_.sceneSwitches() != readsSince_) {
    readsSince_ = engine_.sceneSwitches();
    readsFrame_ = frame_;
  }
  if (frame_ - readsFrame_ > kReadFrames) return;
  const Gamemanager* manager = Gamemanager::Instance.get();
  const loadimages* promotion = engine_.FindObjectOfType<loadimages>();
  // True while either text has a link and is not loaded yet. Without a link there is nothing to
  // wait for and the run goes at full speed.
  const bool reading =
      (manager && !manager->requistWebtext.txtFileLink.empty() &&
       !manager->requistWebtext.LoadingTxtIsDone) ||
      (promotion && !promotion->txtFileLink.empty() && !promotion->LoadingTxtIsDone);
  // Sleeps in real time only; the game's clock moves by `dt` as usual.
  if (reading) std::this_thread::sleep_for(std::chrono::milliseconds(3));
}

// The one way a played frame runs. It first waits for a scene being read in the background, so
// that a switch falls on the same frame whatever the speed of the disk, then steps the engine,
// counts the frame and checks the rules.
void Player::Tick(double dt) {
  while (engine_.sceneBeingRead()) std::this_thread::sleep_for(std::chrono::microseconds(100));
  LetReadsLand();
  engine_.Tick(dt);
  ++frame_;
  CheckRules();
  // Cleared after the check, since these belong to the frame just judged. Left set, the next frame
  // would be asked to pause or to press a second time.
  doing_.leftWindow = false;
  doing_.enterOn.clear();
  entered_ = nullptr;
}

void Player::Frames(int32_t count, double dt) {
  for (int32_t i = 0; i < count && going(); ++i) Tick(dt);
}

// An open drop-down list takes the keys before the focus does.
bool ListOpen(const Engine& engine) {
  bool open = false;
  engine.ForEachObject([&](SceneObject& object) {
    const Dropdown* list = object.activeInHierarchy() ? object.GetComponent<Dropdown>() : nullptr;
    open = list && list->expanded();
    // Returning true ends the walk, so a later closed list cannot overwrite the answer.
    return open;
  });
  return open;
}

// Enter, Space and pad A go to the focused widget when a finger could press it.
void Player::WatchEnter(bool submit) {
  // Has to run before the Tick that carries the press: it notes which widget should react, and
  // that Tick's check looks at the result.
  if (!submit || ListOpen(engine_)) return;
  Selectable* focus = ui_.focus().focused();
  // Expects a press only where it is certain: the widget is a Button, a finger could reach it and
  // it sits in a focus scope. In other cases nothing is noted and the rule passes.
  if (!focus || focus->sceneObject().GetComponent<Button>() != focus || !Reachable(*focus) ||
      !focus->sceneObject().GetComponentInParent<FocusScope>()) {
    return;
  }
  entered_ = focus;
  doing_.enterOn = focus->sceneObject().path();
}

// A key or a pad button is the player's latest input from then on, whatever action it serves.
void Player::TapKey(KeyCode key) {
  doing_.touched = false;
  WatchEnter(key == KeyCode::Return || key == KeyCode::Space);
  input_.Tap(key);
  // The frame that sees the key. What WatchEnter noted is gone after it, so the extra frame below
  // is not judged for the press.
  Tick();
  Frames(1);
}

void Player::TapPad(GamepadButton button) {
  doing_.touched = false;
  WatchEnter(button == GamepadButton::South);
  input_.SetGamepadButton(button, true);
  Tick();
  // Held for exactly one frame; a button left down would still be down in the next action.
  input_.SetGamepadButton(button, false);
  Frames(2);
}

void Player::TapAt(glm::vec2 at) {
  doing_.pressed = doing_.touched = true;
  // Noted before any frame runs, because the tap itself may load a level. The touch then belongs
  // to the scene it was made in.
  doing_.touchedIn = engine_.sceneSwitches();
  input_.FingerDown(kTapFinger, at);
  Frames(2);
  input_.FingerUp(kTapFinger, at);
  Frames(2);
}

// Taps the first widget a finger can press whose path ends with one of `endings`, in order.
bool Player::TapFirstOf(const std::vector<std::string>& endings) {
  // Collected once. The function returns straight after the tap, since the frames of the tap may
  // have removed these widgets.
  const std::vector<Selectable*> widgets = Pressable();
  // The order of `endings` is the order of preference and goes before the order of the widgets in
  // the scene.
  for (const std::string& ending : endings) {
    for (Selectable* widget : widgets) {
      if (widget->sceneObject().path().ends_with(ending)) {
        TapAt(CentreOf(*widget));
        return true;
      }
    }
  }
  return false;
}

void Player::PickLevel(int32_t level) {
  // The whole tail of the path is compared, from the slash on, so level 1 does not match the tiles
  // of levels 11 or 21.
  const std::string tile = "/LevelList/Scroll/Grid/Level" + std::to_string(level);
  // When the list is already up, the tile is tapped at once. Otherwise the way there is pause
  // button or Escape, then the levels button of the pause screen or the garage, then the tile; a
  // step that finds nothing to tap ends the action quietly.
  if (!TapFirstOf({tile})) {
    if (!PauseScreenShown(engine_) && !TapFirstOf({"Hud/PauseButton"})) TapKey(KeyCode::Escape);
    if (!TapFirstOf({"Controls/PauseScreen/Levels", "Menu/Sidebar/LevelsButton"})) return;
    if (!TapFirstOf({tile})) return;
  }
  // Whether this found a button is not reported: Perform asks the engine whether a switch is
  // pending.
  TapFirstOf({"/LevelList/Dialog/Card/Play"});
}

void Player::Park(int32_t frames) {
  ParkingManager* attempt = AttemptOn(engine_);
  if (!attempt || attempt->attemptOver()) return;
  try {
    LevelDriver driver(engine_);
    // Looked at again before each frame, because a frame can end the attempt or replace the scene.
    // The loop also stops once the car stands in the bay, and the driver's end takes its hands off
    // the controls.
    Ref<ParkingManager> watched = attempt;
    for (int32_t i = 0; i < frames && going() && watched && !watched->attemptOver() &&
                        !watched->finishCheckPending();
         ++i) {
      driver.Drive();
      Tick();
    }
  } catch (const std::exception&) {
    // No controls to drive with on this screen: the player does nothing.
  }
}

// The nearest obstacle a car can knock about (a cone, a box), not a wall or a parked car.
const Obstacle* NearestLooseObstacle(const Engine& engine, const glm::vec3& from) {
  const Obstacle* nearest = nullptr;
  float best = 0.0f;
  engine.ForEachObject([&](SceneObject& object) {
    const Obstacle* obstacle =
        object.activeInHierarchy() ? object.GetComponent<Obstacle>() : nullptr;
    const Rigidbody* body = obstacle ? object.GetComponent<Rigidbody>() : nullptr;
    const float distance = glm::length(object.transform().position() - from);
    // `best` counts for nothing until `nearest` is set, so the first loose obstacle is taken
    // whatever its distance.
    if (body && !body->isKinematic && (!nearest || distance < best)) {
      nearest = obstacle;
      best = distance;
    }
    return false;
  });
  return nearest;
}

// Flat out at the nearest cone or box, forwards or backwards as it lies, steering onto it, for
// `frames` frames or until the car is about to hit it: the hands come off there, and the car
// rolls on into it.
void Player::Ram(int32_t frames) {
  Ref<ParkingManager> watched = AttemptOn(engine_);
  const CarController* car = engine_.FindObjectOfType<CarController>();
  if (!watched || watched->attemptOver() || !car) return;
  const Obstacle* target = NearestLooseObstacle(engine_, car->transform().position());
  if (!target) return;
  // A copy of where the obstacle stood. The object is not touched again, so it may move or vanish
  // while the car is on its way.
  const glm::vec3 at = target->transform().position();
  // Set for the whole ram, whereas Park leaves it false: coins falling during a park break the
  // coin rule.
  doing_.pressed = true;
  try {
    PlayerControls hands(engine_);
    // Decided once: an obstacle behind the car's centre is approached in reverse, and the gear
    // does not change on the way.
    const bool backwards =
        glm::dot(at - car->transform().position(), car->transform().forward()) < 0.0f;
    for (int32_t i = 0; i < frames && going() && watched && !watched->attemptOver(); ++i) {
      const glm::vec3 to = at - car->transform().position();
      // The car gives km/h: 36 becomes 10 m/s.
      const float speed = std::abs(car->speed()) / 3.6f;
      const float gap = glm::length(glm::vec2(to.x, to.z)) - kCarReach;
      // Leaving here destroys `hands`, which lifts the keys and fingers. `rammed_` tells Next that
      // a hit is about to come, so it can leave the level in just that moment.
      if (speed > kRamSpeed && gap < speed * kLeadSeconds) {
        rammed_ = true;
        return;
      }
      const glm::vec3 facing = backwards ? -car->transform().forward() : car->transform().forward();
      // The remainder brings the difference into -180° to 180°: from 170° to -170° is -340° by
      // subtraction and 20° after it, so the car turns the short way round.
      const float off = std::remainder(std::atan2(to.x, to.z) - std::atan2(facing.x, facing.z),
                                       2.0f * glm::pi<float>());
      // With a limit of 30°, 15° off the line gives half lock and anything from 30° up gives full
      // lock.
      const float steer = std::clamp(glm::degrees(off) / car->tuning.maxSteerAngle, -1.0f, 1.0f);
      // In reverse the same wheel angle swings the tail the other way, hence the changed sign.
      hands.Apply({.go = true, .backwards = backwards, .steer = backwards ? -steer : steer});
      Tick();
    }
  } catch (const std::exception&) {
  }
}

void Player::Perform(size_t index, const Action& action) {
  action_ = index;
  // Read before the action runs a frame, as before_ is replaced in each one.
  const bool wasInPlay = before_.inPlay;
  doing_.pressed = false;
  switch (action.kind) {
    case Action::Kind::Tap: {
      Selectable* widget = PressableAt(action.what);
      // The widget of a recorded tap may be missing once Shrink has cut earlier actions; the tap
      // is then left out without a frame.
      if (!widget) return;
      TapAt(CentreOf(*widget));
      break;
    }
    case Action::Kind::PickLevel:
      PickLevel(action.frames);
      leaving_ = engine_.sceneSwitchPending();
      break;
    case Action::Kind::Key:
      if (const std::optional<KeyCode> key = KeyNamed(action.what)) {
        doing_.pressed = true;
        TapKey(*key);
      }
      break;
    case Action::Kind::Hold:
      if (const std::optional<KeyCode> key = KeyNamed(action.what)) {
        doing_.pressed = true;
        doing_.touched = false;
        input_.KeyDown(*key);
        Frames(action.frames);
        // Sent even when the run stopped during the hold, so the key does not stay down.
        input_.KeyUp(*key);
        Frames(1);
      }
      break;
    case Action::Kind::Pad:
      if (const std::optional<GamepadButton> button = PadNamed(action.what)) {
        doing_.pressed = true;
        TapPad(*button);
      }
      break;
    case Action::Kind::Drag: {
      doing_.pressed = doing_.touched = true;
      doing_.touchedIn = engine_.sceneSwitches();
      input_.FingerDown(kDragFinger, action.from);
      // A recorded drag of 0 frames still gets one step, which keeps the division below valid.
      const int32_t steps = std::max(1, action.frames);
      for (int32_t i = 1; i <= steps && going(); ++i) {
        Tick();
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // With 4 steps the finger goes to 1/4, 1/2, 3/4 and the end. The frame runs before each
        // move, so the first one sees the finger still at the start.
        input_.FingerMoved(kDragFinger, action.from + (action.to - action.from) * t);
      }
      input_.FingerUp(kDragFinger, action.to);
      Frames(2);
      break;
    }
    case Action::Kind::LeaveWindow:
      input_.FocusLostNow();
      doing_.leftWindow = true;
      doing_.wasInPlay = wasInPlay;
      // Only this frame carries `leftWindow`; Tick clears it before the two that follow.
      Frames(1);
      Frames(2);
      break;
    case Action::Kind::Wait:
      Frames(action.frames);
      break;
    case Action::Kind::SlowWait:
      Frames(action.frames, kSlowFrame);
      break;
    case Action::Kind::Park:
      Park(action.frames);
      break;
    case Action::Kind::Ram:
      Ram(action.frames);
      break;
    case Action::Kind::Relaunch:
      // The game started again on the same save, in another scene.
      Prefs::Current()->Flush();
      // The time scale is global and would carry a pause over into the scene loaded next.
      Time::setTimeScale(1.0f);
      if (!engine_.LoadSceneNow(action.what)) return;
      // A fresh snapshot and a fresh booking: the jump to another scene is not a frame of play and
      // must not be judged as one.
      before_ = Look(engine_, frame_);
      TrackAttempt(before_);
      Frames(2);
      break;
  }
  if (engine_.sceneSwitches() != switches_) CheckSave(index);
}

// --- Checking --------------------------------------------------------------------------------

// A new attempt is booked under the level chosen when it began.
void Player::TrackAttempt(const Seen& after) {
  ParkingManager* current = IsLevelScene(after.scene) ? AttemptOn(engine_) : nullptr;
  // Nothing changes while the same attempt goes on, or while there is still none.
  if (current ? current == book_.attempt.get() : book_.level < 0) return;
  book_ = AttemptBook{};
  book_.attempt = current;
  // Kept for the attempt's whole life. "LevelID" may move on to the next level while this one's
  // results are still coming in.
  book_.level = current ? after.levelId : -1;
}

void Player::Fail(const std::string& rule, const std::string& detail) {
  // An expected break is noted once by name and play goes on, so one run can show several known
  // breaks and still stop at an unexpected one.
  const bool expected = std::find(options_.expectedToBreak.begin(), options_.expectedToBreak.end(),
                                  rule) != options_.expectedToBreak.end();
  if (!expected) {
    // The first failure stays, since what breaks after it may just follow from it.
    if (!failure_) failure_ = Failure{rule, detail, action_, frame_};
    return;
  }
  std::vector<std::string>& seen = outcome_.expectedBroken;
  if (std::find(seen.begin(), seen.end(), rule) == seen.end()) seen.push_back(rule);
}

void Player::CheckRules() {
  Seen after = Look(engine_, frame_);
  if (entered_ || !doing_.enterOn.empty()) {
    // The press counts as taken when the widget shows it, is hidden or is gone altogether, as with
    // a button that closes its own panel.
    doing_.enterTaken = !entered_ || entered_->pressed() || !Shown(&entered_->sceneObject());
  }
  // The frame's results count for the attempt that was going on when it began.
  const int32_t results = (after.passed - before_.passed) + (after.failed - before_.failed);
  // Passed going from 3 to 4 adds 1. A fall in the counters adds nothing and does not make up for
  // a second result.
  book_.results += std::max(0, results);
  const Frame frame{before_, after, doing_, book_, frame_};
  // Every rule is asked even after one has failed, so expected breaks in the same frame are noted
  // too.
  for (const Rule& rule : kRules) {
    if (Verdict broken = rule.check(frame)) {
      Fail(rule.name, *broken);
    } else {
      ++outcome_.checks;
    }
  }
  // After the rules, so a frame that ends one attempt and starts the next is still judged under
  // the old one. before_ is replaced last because the rules read it by reference.
  TrackAttempt(after);
  before_ = std::move(after);
}

// After a flush, a second look at the file finds what the game holds.
void Player::CheckSave(size_t index) {
  action_ = index;
  // Noted first, so that one scene switch leads to one check even when the check fails.
  switches_ = engine_.sceneSwitches();
  Prefs& live = *Prefs::Current();
  live.Flush();
  // Without this wait the file could be read before the flushed values are in it.
  live.WaitForWriter();
  Prefs reopened(store_.folder.path());
  for (const std::string& key : ComparedKeys()) {
    // The odd default makes a key missing on one side show as a difference, while a key missing on
    // both sides is equal.
    if (reopened.GetInt(key, -12345) != live.GetInt(key, -12345)) {
      Fail(kSaveRule, "\"" + key + "\" is " + std::to_string(live.GetInt(key, -12345)) +
                          " in the game, " + std::to_string(reopened.GetInt(key, -12345)) +
                          " in the save reopened");
      return;
    }
  }
  ++outcome_.checks;
}

bool Player::Recovered() const {
  if (engine_.sceneSwitchPending()) return false;
  const std::string& scene = engine_.activeSceneName();
  // In these two scenes an empty panel list is enough. Elsewhere the level must be in play, which
  // the scene "Lot" cannot be, so from there the garage has to be reached.
  if (scene == "Garage" || scene == "Sandbox") return before_.panels.empty();
  return before_.inPlay;
}

// The arrows toward `target` as a player steps the focus: the first one only shows the ring.
bool Player::FocusWithKeys(const Selectable& target) {
  for (int step = 0; step < kMostArrows && going(); ++step) {
    const Selectable* focus = ui_.focus().focused();
    // Focus alone is not enough: until the ring shows, a player would not know where Enter goes,
    // so one more arrow is pressed.
    if (focus == &target && ui_.focus().shown()) return true;
    // With nothing focused the offset is zero and the Down arrow brings up a first focus.
    const glm::vec2 off = CentreOf(target) - (focus ? CentreOf(*focus) : CentreOf(target));
    KeyCode arrow = KeyCode::DownArrow;
    if (focus && focus != &target) {
      // The larger distance decides: for an offset of (30, -80) it is Down. The offset is worked
      // out anew after each key, as the focus may have gone somewhere else than aimed.
      if (std::abs(off.x) > std::abs(off.y)) {
        arrow = off.x > 0.0f ? KeyCode::RightArrow : KeyCode::LeftArrow;
      } else {
        arrow = off.y > 0.0f ? KeyCode::UpArrow : KeyCode::DownArrow;  // y grows upwards
      }
    }
    TapKey(arrow);
  }
  // Twelve keys may have run out right on the target, so the place is looked at once more.
  return ui_.focus().focused() == &target;
}

// On the top panel, the button that leads back to driving or to the garage.
Selectable* Player::WayBack() const {
  // The consent has no way back: a player accepts it.
  static constexpr std::array<const char*, 6> kEndings{"/Resume", "/Next",  "/Retry",
                                                       "/Garage", "/Close", "/Accept"};
  const bool walking = engine_.activeSceneName() == "Lot";
  for (const char* ending : kEndings) {
    // In this scene the other endings do not lead out, so they are passed over.
    if (walking && std::string_view(ending) != "/Garage") continue;
    for (Selectable* widget : Pressable()) {
      const std::string path = widget->sceneObject().path();
      // A button outside the top panel is no way back while that panel is open. The slash after
      // the path keeps out panels whose names merely begin the same.
      if (!before_.panels.empty() && path.rfind(before_.panels.front() + "/", 0) != 0) continue;
      if (path.ends_with(ending)) return widget;
    }
  }
  return nullptr;
}

// A keyboard player who wants to drive or to be back in the garage: the arrows to the button
// that leads there (resume, next, retry, the garage, the consent's accept) and Enter, else Escape
// to close what is open or to bring up the pause screen; an advert's card is given time to offer
// its close.
void Player::RecoverWithKeys(size_t index) {
  action_ = index;
  for (int round = 0; round < kRecoveryRounds && going() && !Recovered(); ++round) {
    doing_.pressed = true;
    // Four seconds at 60 frames a second.
    if (before_.advertShowing) Frames(240);
    Ref<Selectable> target = WayBack();
    // `target` is asked again after the arrows, because their frames may have taken the widget
    // away. Enter would then land on something else, so Escape is used.
    if (target && FocusWithKeys(*target) && target) {
      TapKey(KeyCode::Return);
    } else {
      TapKey(KeyCode::Escape);
    }
    // Up to ten seconds of game time for a switch to finish; the 20 frames after it let the new
    // scene settle before Recovered looks at it.
    for (int i = 0; i < 600 && going() && engine_.sceneSwitchPending(); ++i) Tick();
    Frames(20);
    if (engine_.sceneSwitches() != switches_) CheckSave(index);
  }
  // A run stopped by another rule or a quit is not blamed for failing to recover.
  if (going() && !Recovered()) {
    Fail(kRecoveryRule, "the keys did not get back to driving or the garage from " +
                            engine_.activeSceneName() +
                            (before_.panels.empty() ? "" : " under " + before_.panels.front()));
  }
}

}  // namespace

std::vector<std::string> RuleNames() {
  std::vector<std::string> names;
  for (const Rule& rule : kRules) names.emplace_back(rule.name);
  // These two are checked outside the table, so they are added by hand to let callers name them
  // among the expected ones.
  names.emplace_back(kSaveRule);
  names.emplace_back(kRecoveryRule);
  return names;
}

Outcome Play(const Start& start, const Actions& actions, const Options& options, uint64_t seed,
             int64_t steps, Actions* played) {
  Player player(start, options, seed);
  size_t index = 0;
  try {
    // An empty list means generated play. With a list no random number is drawn, so the seed has
    // no say in a replay, and `steps` does not limit it.
    if (actions.empty()) {
      // The limit counts frames and is looked at between actions, so the last action may run past
      // it.
      while (player.going() && player.frames() < steps) {
        const Action action = player.Next();
        // Recorded before it is performed, so an action that throws is in the list to be replayed.
        if (played) played->push_back(action);
        player.Perform(index++, action);
      }
    } else {
      for (; index < actions.size() && player.going(); ++index)
        player.Perform(index, actions[index]);
    }
    // One more look at the save at the end, since a run may finish without a scene switch to
    // trigger one.
    if (player.going()) player.CheckSave(index);
    if (player.going() && options.recoverWithKeys) player.RecoverWithKeys(index);
  } catch (const std::exception& e) {
    Outcome outcome = player.Finish();
    // A rule already broken before the exception stays the reported failure.
    if (!outcome.failure) outcome.failure = Failure{kNoThrowRule, e.what(), index, player.frames()};
    outcome.actionsPlayed = index;
    return outcome;
  }
  Outcome outcome = player.Finish();
  outcome.actionsPlayed = index;
  return outcome;
}

Actions Shrink(const Start& start, const Actions& actions, const Options& options,
               const std::string& rule, int replays) {
  // Only the same rule counts: a shorter list that fails in another way would lead to a different
  // problem.
  auto breaks = [&](const Actions& candidate) {
    const Outcome outcome = Play(start, candidate, options);
    return outcome.failure && outcome.failure->rule == rule;
  };
  Actions best = actions;
  // With 8 actions it tries to drop runs of 4, then 2, then 1. `replays` is one budget for all
  // sizes, as each try plays the whole candidate from the start.
  for (size_t chunk = std::max<size_t>(1, best.size() / 2); chunk >= 1 && replays > 0; chunk /= 2) {
    for (size_t at = 0; at < best.size() && replays > 0;) {
      Actions candidate = best;
      candidate.erase(
          candidate.begin() + static_cast<std::ptrdiff_t>(at),
          candidate.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, best.size())));
      --replays;
      if (breaks(candidate)) {
        // `at` stays where it is: the actions after the cut have moved up to this place and are
        // tried next.
        best = std::move(candidate);
      } else {
        at += chunk;
      }
    }
    if (chunk == 1) break;
  }
  return best;
}

}  // namespace random_play
