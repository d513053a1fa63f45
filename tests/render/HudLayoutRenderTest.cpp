#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "level/ClearOfBay.h"
#include "level/HowToPark.h"
#include "level/ParkingManager.h"
#include "level/PauseMen.h"
#include "platform/app/FrameComposer.h"
#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/RenderedFrame.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kSlack = 0.5f;  // pixels: rectangles that only touch do not overlap

// An axis-aligned rectangle in window pixels, from the lower-left corner.
struct Box {
  glm::vec2 min{1e9f};
  glm::vec2 max{-1e9f};

  bool empty() const { return max.x - min.x < 1.0f || max.y - min.y < 1.0f; }
  void Add(const Box& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
  }
  bool Overlaps(const Box& o) const {
    return min.x < o.max.x - kSlack && o.min.x < max.x - kSlack && min.y < o.max.y - kSlack &&
           o.min.y < max.y - kSlack;
  }
  bool Inside(glm::vec2 screen) const {
    return min.x >= -kSlack && min.y >= -kSlack && max.x <= screen.x + kSlack &&
           max.y <= screen.y + kSlack;
  }
  bool Covers(glm::vec2 screen) const {
    return min.x <= kSlack && min.y <= kSlack && max.x >= screen.x - kSlack &&
           max.y >= screen.y - kSlack;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.min.x << ", " << b.min.y << " .. " << b.max.x << ", " << b.max.y << "]";
}

Box Placed(const RectTransform& rect) {
  const UiRect& r = rect.placed();
  Box box;
  for (const glm::vec2 corner :
       {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
    box.Add({r.At(corner), r.At(corner)});
  }
  return box;
}

// Something is drawn on the object itself: a visible graphic (a label with text or an icon).
bool Draws(const SceneObject& object) {
  const Graphic* graphic = object.GetComponent<Graphic>();
  if (!graphic || graphic->color.a <= 0.0f) return false;
  const Text* text = object.GetComponent<Text>();
  return !text || !text->drawn().empty();
}

// What a widget covers on screen: its own rectangle where it draws and that of everything shown
// inside it. A scroll view covers its own rectangle only: the view clips its content.
Box Footprint(const SceneObject& object) {
  Box box;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect || !object.activeInHierarchy() || rect->placed().alpha <= 0.0f) return box;
  if (Draws(object) || object.GetComponent<ScrollRect>()) box.Add(Placed(*rect));
  if (object.GetComponent<ScrollRect>()) return box;
  for (size_t i = 0; i < object.childCount(); ++i) {
    const Box inner = Footprint(*object.child(i));
    if (!inner.empty()) box.Add(inner);
  }
  return box;
}

struct Widget {
  std::string path;
  Box box;
};

// One screen the player sees: the widgets are the children of its panels.
struct ScreenSpec {
  std::string name;
  std::vector<std::string> panels;
  std::vector<std::string> shown;  // objects shown to put it up
  std::vector<std::string> hidden;
  std::vector<std::pair<std::string, std::string>> texts{};  // labels the game fills in by then
};

// The HUD and each of the level's screens, each with every widget it can show at once.
const std::vector<ScreenSpec>& Screens(bool onScreenControls) {
  static const std::vector<ScreenSpec> keyboard = {
      {"driving",
       {"Hud", "Controls"},
       {"Hud/BuyFuel", "Hud/UseCan", "Hud/TimeLimit", "Hud/Countdown"},
       {}},
      {"finished",
       {"Hud/FinishMenu"},
       {"Hud/FinishMenu", "Hud/FinishMenu/Stars3", "Hud/Hint"},
       {},
       {{"Hud/FinishMenu/CoinsLine", "Awarded Coins : 3"},
        {"Hud/FinishMenu/BestTime", "Best Time : 00:59"},
        {"Hud/FinishMenu/CurrentTime", "CurrentTime : 00:59"}}},
      {"failed",
       {"Hud/FailedMenu"},
       {"Hud/FailedMenu"},
       {},
       {{"Hud/FailedMenu/Money", "1,234,567 $"}, {"Hud/FailedMenu/Experience", "Experience 14"}}},
      {"paused", {"Controls/PauseScreen"}, {"Controls/PauseScreen"}, {}, {}},
      {"fuel shop", {"Controls/FuelShop"}, {"Controls/FuelShop"}, {}, {}},
      {"level list", {"Controls/LevelsPanel/Card"}, {"Controls/LevelsPanel"}, {}, {}},
      {"settings", {"Controls/SettingsPanel/Card"}, {"Controls/SettingsPanel"}, {}, {}},
  };
  static const std::vector<ScreenSpec> touch = [] {
    std::vector<ScreenSpec> screens = keyboard;
    screens[0].panels.emplace_back("Controls/OnScreen");
    screens.insert(screens.begin() + 1, {"driving with arrows",
                                         {"Hud", "Controls", "Controls/OnScreen"},
                                         {"Hud/BuyFuel", "Hud/UseCan", "Hud/TimeLimit",
                                          "Hud/Countdown", "Controls/OnScreen/Arrows"},
                                         {"Controls/OnScreen/Wheel"},
                                         {}});
    return screens;
  }();
  return onScreenControls ? touch : keyboard;
}

struct Shape {
  int32_t width, height;
};

// Both level scenes in a real window at several window shapes: every screen's widgets stay
// clear of each other and inside the window, from the layout the UI drew.
class HudLayoutRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
    window = Window::Open({"Parking HUD layout test", 1280, 720, false});
    ASSERT_TRUE(window) << "no GL 3.3 window on this display";
    keys::CarFuel.Set(100);
  }
  void TearDown() override {
    engine.reset();
    window.reset();
    Screen::SetDrawableSize(1280, 720);
    Screen::SetFullScreenState(false);
  }

  void Load(const std::string& scene) {
    engine.reset();
    engine = std::make_unique<Engine>(PARKING_ASSETS_DIR);
    engine->AddSubsystem(std::make_unique<UiSystem>(*engine));
    renderer = &AddRenderer(*engine);
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    for (int i = 0; i < 60; ++i) engine->Tick(kFrame);  // the fade clears
  }
  void Resize(Shape shape) {
    Screen::SetResolution(shape.width, shape.height, false);
    window->ApplyScreenRequest();
    ASSERT_EQ(Screen::width(), shape.width);
    ASSERT_EQ(Screen::height(), shape.height);
  }
  // One frame of the game's loop: the window's events (a new size among them), the frame, the
  // picture.
  void Draw() {
    window->PumpEvents(engine->GetOrAddSubsystem<Input>(), nullptr);
    engine->Tick(kFrame);
    frame.Read(*renderer);
    window->Present();
  }
  glm::vec2 ScreenSize() const {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  }
  void SetShown(const std::vector<std::string>& paths, bool shown) {
    for (const std::string& path : paths) {
      SceneObject* object = engine->Find(path);
      ASSERT_TRUE(object) << path;
      object->SetActive(shown);
    }
  }

  std::vector<Widget> Widgets(const ScreenSpec& screen) const {
    std::vector<Widget> widgets;
    for (const std::string& panel : screen.panels) {
      const SceneObject& parent = *engine->Find(panel);
      for (size_t i = 0; i < parent.childCount(); ++i) {
        const SceneObject& child = *parent.child(i);
        // Full-screen backgrounds and containers are the screen itself, not widgets on it; a
        // label is a widget whatever its size.
        const RectTransform* rect = child.GetComponent<RectTransform>();
        const bool label = child.GetComponent<Text>() != nullptr;
        if (rect && !label && Placed(*rect).Covers(ScreenSize())) continue;
        const Box box = Footprint(child);
        if (box.empty()) continue;
        widgets.push_back({panel + "/" + child.name(), box});
      }
    }
    return widgets;
  }

  void ExpectClearAndInside(const ScreenSpec& screen) {
    const std::vector<Widget> widgets = Widgets(screen);
    EXPECT_GE(widgets.size(), 3u) << screen.name;
    for (size_t i = 0; i < widgets.size(); ++i) {
      EXPECT_TRUE(widgets[i].box.Inside(ScreenSize()))
          << screen.name << ": " << widgets[i].path << " " << widgets[i].box << " is cut off";
      for (size_t j = i + 1; j < widgets.size(); ++j) {
        EXPECT_FALSE(widgets[i].box.Overlaps(widgets[j].box))
            << screen.name << ": " << widgets[i].path << " " << widgets[i].box << " overlaps "
            << widgets[j].path << " " << widgets[j].box;
      }
    }
  }

  TemporaryStore store;
  LogLines quiet;
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  GlRenderer* renderer = nullptr;
  RenderedFrame frame;
};

TEST_F(HudLayoutRenderTest, EveryScreenOfBothLevelScenesFitsEveryWindowShape) {
  const Shape shapes[] = {{1280, 720}, {1280, 400}, {800, 600}, {500, 700}};
  for (const char* scene : {"Game", "Day_Scene"}) {
    Load(scene);
    const bool touch = std::string(scene) == "Day_Scene";
    for (const Shape shape : shapes) {
      Resize(shape);
      for (const ScreenSpec& screen : Screens(touch)) {
        SCOPED_TRACE(std::string(scene) + " " + std::to_string(shape.width) + "x" +
                     std::to_string(shape.height) + " " + screen.name);
        SetShown(screen.shown, true);
        SetShown(screen.hidden, false);
        for (const auto& [path, text] : screen.texts) {
          engine->Find(path)->GetComponent<Text>()->setText(text);
        }
        Draw();
        ASSERT_EQ(frame.width, shape.width);
        ExpectClearAndInside(screen);
        SetShown(screen.shown, false);
        SetShown(screen.hidden, true);
      }
    }
  }
}

// The parking countdown moves off the bay to another of its places: at each one it may take on a
// window shape (inside it, off the controls it keeps clear of), it keeps clear of every other
// widget of the driving screens.
TEST_F(HudLayoutRenderTest, TheCountdownsOtherPlacesKeepClearOfEveryWidget) {
  const Shape shapes[] = {{1280, 720}, {1280, 400}, {800, 600}, {500, 700}, {915, 412}};
  for (const char* scene : {"Game", "Day_Scene"}) {
    Load(scene);
    SceneObject& ring = *engine->Find("Hud/Countdown");
    auto& places = *ring.GetComponent<ClearOfBay>();
    places.setEnabled(false);  // the test puts it
    // Nor does the parking manager hide it, the car being outside the bay; the level's intro
    // has gone by the time a car stands in the bay.
    engine->FindWithTag("Manager")->GetComponent<ParkingManager>()->setEnabled(false);
    engine->Find("Hud/Intro")->SetActive(false);
    const std::vector<ScreenSpec>& screens = Screens(std::string(scene) == "Day_Scene");
    for (const Shape shape : shapes) {
      Resize(shape);
      for (const glm::vec2 spot : places.spots) {
        ring.GetComponent<RectTransform>()->anchoredPosition = spot;
        for (const ScreenSpec& screen : screens) {
          if (std::find(screen.shown.begin(), screen.shown.end(), "Hud/Countdown") ==
              screen.shown.end()) {
            continue;
          }
          SCOPED_TRACE(std::string(scene) + " " + std::to_string(shape.width) + "x" +
                       std::to_string(shape.height) + " " + screen.name + " at " +
                       std::to_string(spot.x) + ", " + std::to_string(spot.y));
          SetShown(screen.shown, true);
          SetShown(screen.hidden, false);
          Draw();
          ASSERT_TRUE(ring.activeInHierarchy());
          // A place over one of the widgets it keeps clear of, or off the screen, it never takes.
          const Box at = Footprint(ring);
          const bool blocked = std::any_of(places.avoid.begin(), places.avoid.end(),
                                           [&](const Ref<SceneObject>& widget) {
                                             return widget && at.Overlaps(Footprint(*widget));
                                           });
          if (!blocked && at.Inside(ScreenSize())) ExpectClearAndInside(screen);
          SetShown(screen.shown, false);
          SetShown(screen.hidden, true);
        }
      }
    }
  }
}

// F11 to full screen and back: the picture, the UI's screen and its widgets follow the window,
// so nothing is cropped or left where the old size had it.
TEST_F(HudLayoutRenderTest, FullScreenAndBackKeepTheWholePictureOnTheWindow) {
  Load("Day_Scene");
  Resize({800, 600});
  for (const bool fullScreen : {true, false}) {
    SCOPED_TRACE(fullScreen ? "full screen" : "back in a window");
    Screen::setFullScreen(fullScreen);  // what F11 asks for
    window->ApplyScreenRequest();
    ASSERT_EQ(Screen::fullScreen(), fullScreen);
    for (int i = 0; i < 10; ++i) Draw();  // the window's events of the switch arrive
    // The drawable the frame used is the one the game lays out for.
    EXPECT_EQ(frame.width, Screen::width());
    EXPECT_EQ(frame.height, Screen::height());
    if (!fullScreen) {
      EXPECT_EQ(ScreenSize(), glm::vec2(800, 600));  // the window's own size again
    }
    for (const char* canvas : {"Hud", "Controls"}) {
      const Box ui = Placed(*engine->Find(canvas)->GetComponent<RectTransform>());
      EXPECT_TRUE(ui.Covers(ScreenSize()) && ui.Inside(ScreenSize())) << canvas << " " << ui;
    }
    // The corners of the picture hold what the layout put there: the full fuel gauge at the top
    // left, the green pedal at the bottom right.
    const auto at = [&](const char* path, glm::vec2 fraction) {
      const Box box = Placed(*engine->Find(path)->GetComponent<RectTransform>());
      return frame.AtScreen(glm::mix(box.min, box.max, fraction));
    };
    const std::pair<const char*, glm::vec2> greens[] = {
        {"Hud/FuelGauge", {0.1f, 0.5f}},  // clear of its centred label
        {"Controls/OnScreen/Throttle", {0.5f, 0.5f}}};
    for (const auto& [path, fraction] : greens) {
      const Rgb green = at(path, fraction);
      EXPECT_GT(green.g, green.r + 60)
          << path << " " << green.r << " " << green.g << " " << green.b;
    }
  }
}

// "How to park" on a phone held sideways (915 x 412) up to the desktop's window: its parts keep
// clear of each other inside the window, every text fits its rectangle, and the body text is
// drawn at least 14 pixels high.
TEST_F(HudLayoutRenderTest, HowToParkFitsEveryWindowShapeWithItsTextReadable) {
  const Shape shapes[] = {{915, 412}, {1280, 720}, {1280, 400}, {500, 700}};
  const std::string card = "Controls/HowToPark/Card";
  const std::vector<std::string> panels = {card, card + "/Columns/Bay", card + "/Columns/Controls",
                                           card + "/Columns/Cameras"};
  for (const auto& [scene, controlType] : {std::pair{"Game", 0}, std::pair{"Day_Scene", 1}}) {
    keys::ControlType.Set(controlType);
    Load(scene);
    engine->Find("Controls")->GetComponent<HowToPark>()->Open();
    for (const Shape shape : shapes) {
      SCOPED_TRACE(std::string(scene) + " " + std::to_string(shape.width) + "x" +
                   std::to_string(shape.height));
      Resize(shape);
      Draw();
      for (const std::string& panel : panels) ExpectClearAndInside({panel, {panel}, {}, {}});
      for (const char* body :
           {"/Columns/Bay/Rule", "/Columns/Controls/Text", "/Columns/Cameras/Text"}) {
        const SceneObject& object = *engine->Find(card + body);
        const Text& text = *object.GetComponent<Text>();
        const UiRect& rect = object.GetComponent<RectTransform>()->placed();
        const float pixelsPerUnit = (Placed(*object.GetComponent<RectTransform>()).max.x -
                                     Placed(*object.GetComponent<RectTransform>()).min.x) /
                                    rect.size().x;
        EXPECT_GE(static_cast<float>(text.fontSize) * pixelsPerUnit, 14.0f) << body;
        // DejaVu Sans's lines are 1.17 of its size apart.
        const float needed = static_cast<float>(text.lines().size()) *
                             static_cast<float>(text.fontSize) * 1.17f * text.lineSpacing;
        EXPECT_LE(needed, rect.size().y) << body << ": " << text.lines().size() << " lines";
      }
    }
  }
}

}  // namespace
