#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "support/CallProbe.h"
#include "ui/UiScene.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A button tinting its own image, under the object at `parent`.
std::string ButtonObject(const std::string& parent, const std::string& name, int id, glm::vec2 at,
                         glm::vec2 size) {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "RectTransform", "anchoredPosition": [)" +
         std::to_string(at.x) + "," + std::to_string(at.y) + R"(], "sizeDelta": [)" +
         std::to_string(size.x) + "," + std::to_string(size.y) + R"(]},
      {"type": "Image"},
      {"type": "Button", "targetGraphic": ")" +
         parent + "/" + name + R"(", "onClick": [{"target": "Probe", "component": "CallProbe",
                                      "op": "Clicked", "arg": )" +
         std::to_string(id) + "}]}]}";
}

// A menu (a scope on its canvas) of buttons B0 B1 B2 over B3 B4 B5, 200 × 100 units, 300 apart
// across and 200 apart up and down; a panel (hidden) over all of them with its own Ok (10) and
// Close (11) buttons and a scope.
std::string Grid() {
  std::string buttons;
  for (int i = 0; i < 6; ++i) {
    const glm::vec2 at{-300.0f + 300.0f * static_cast<float>(i % 3), i < 3 ? 100.0f : -100.0f};
    buttons += ButtonObject("Canvas", "B" + std::to_string(i), i, at, {200, 100}) + ",";
  }
  return R"({"objects": [
  {"name": "Probe", "components": [{"type": "CallProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "FocusScope"}], "children": [)" +
         buttons + R"(
    {"name": "Panel", "active": false, "components": [
      {"type": "RectTransform", "sizeDelta": [1000, 600]}, {"type": "Image"},
      {"type": "FocusScope", "firstSelected": "Canvas/Panel/Ok",
       "backButton": "Canvas/Panel/Close"}],
     "children": [)" +
         ButtonObject("Canvas/Panel", "Ok", 10, {0, 100}, {200, 80}) + "," +
         ButtonObject("Canvas/Panel", "Close", 11, {0, -100}, {200, 80}) + R"(]}]}]})";
}

class FocusTest : public ::testing::Test {
 protected:
  explicit FocusTest(const std::string& scene = Grid()) : scene(scene) {}
  void SetUp() override {
    CallProbe::calls().clear();
    ASSERT_TRUE(scene.loaded);
    scene.Frame();
  }
  std::vector<std::string>& calls() { return CallProbe::calls(); }
  FocusNavigator& focus() { return scene.ui.focus(); }
  std::string Focused() {
    Selectable* widget = focus().focused();
    return widget ? widget->sceneObject().name() : "";
  }
  void Tap(KeyCode key) {
    scene.input.Tap(key);
    scene.Frame();
  }
  void Pad(GamepadButton button) {
    scene.input.SetGamepadButton(button, true);
    scene.Frame();
    scene.input.SetGamepadButton(button, false);
    scene.Frame();
  }
  void Click(glm::vec2 at) {
    scene.input.MouseMoved(at);
    scene.input.MouseButton(0, true);
    scene.Frame();
    scene.input.MouseButton(0, false);
    scene.Frame();
  }
  void Show(bool shown) { scene.engine.Find("Canvas/Panel")->SetActive(shown); }

  UiScene scene;
};

TEST_F(FocusTest, ArrowsMoveToTheNearestNeighbourInTheirDirection) {
  EXPECT_EQ(Focused(), "B0");  // upper left
  EXPECT_FALSE(focus().shown());
  Tap(KeyCode::DownArrow);  // the first press only shows where the focus is
  EXPECT_TRUE(focus().shown());
  EXPECT_EQ(Focused(), "B0");
  struct Case {
    const char* from;
    KeyCode key;
    const char* to;
  };
  // Where no button lies in the direction of the key, the focus stays: B2 to the right, B3 to the
  // left and B1 upwards neither wrap around nor jump to another row.
  const Case cases[] = {
      {"B0", KeyCode::RightArrow, "B1"}, {"B1", KeyCode::RightArrow, "B2"},
      {"B2", KeyCode::RightArrow, "B2"}, {"B0", KeyCode::DownArrow, "B3"},
      {"B2", KeyCode::DownArrow, "B5"},  {"B4", KeyCode::UpArrow, "B1"},
      {"B3", KeyCode::UpArrow, "B0"},    {"B5", KeyCode::LeftArrow, "B4"},
      {"B3", KeyCode::LeftArrow, "B3"},  {"B1", KeyCode::UpArrow, "B1"},
  };
  for (const Case& c : cases) {
    // Each case sets its own start, so it doesn't depend on where the last one ended. The ring is
    // already showing from the tap above, which is why a single key moves the focus.
    focus().Focus(&scene.Get<Button>(std::string("Canvas/") + c.from));
    Tap(c.key);
    EXPECT_EQ(Focused(), c.to) << "from " << c.from;
  }
}

TEST_F(FocusTest, APanelTakesTheFocusAndGivesItBackWhenItCloses) {
  // This key only brings the ring up on B0; the next one makes the move to B3.
  Tap(KeyCode::RightArrow);
  Tap(KeyCode::DownArrow);
  ASSERT_EQ(Focused(), "B3");
  Show(true);
  scene.Frame();
  EXPECT_EQ(Focused(), "Ok");
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Close");
  Tap(KeyCode::UpArrow);
  Tap(KeyCode::UpArrow);  // the buttons under the panel are out of reach
  EXPECT_EQ(Focused(), "Ok");
  Show(false);
  scene.Frame();
  // The menu gets back the button it had before the panel opened, not its first one.
  EXPECT_EQ(Focused(), "B3");
}

// A small card leaves buttons below it uncovered: a pointer may press them, the arrows may not.
TEST_F(FocusTest, TheArrowsStayInsideAModalPanelThatLeavesButtonsUncovered) {
  scene.engine.Find("Canvas/Panel")->GetComponent<RectTransform>()->sizeDelta = {220, 300};
  Show(true);
  scene.Frame();
  ASSERT_EQ(Focused(), "Ok");
  Tap(KeyCode::LeftArrow);  // shows the ring
  for (const KeyCode key : {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::DownArrow,
                            KeyCode::LeftArrow, KeyCode::DownArrow, KeyCode::RightArrow}) {
    Tap(key);
    EXPECT_TRUE(Focused() == "Ok" || Focused() == "Close") << Focused();
  }
}

TEST_F(FocusTest, EnterSpaceAndPadAPressTheFocusAtOnce) {
  Tap(KeyCode::Return);  // the first press, before any arrow: the ring stays hidden
  EXPECT_FALSE(focus().shown());
  EXPECT_THAT(calls(), ElementsAre("Clicked 0"));
  // Without a scope (a level's driving screen) the keys drive and press nothing.
  scene.Get<FocusScope>("Canvas").setEnabled(false);
  Tap(KeyCode::RightArrow);
  Tap(KeyCode::Space);
  EXPECT_FALSE(focus().shown());
  EXPECT_THAT(calls(), ElementsAre("Clicked 0"));
  scene.Get<FocusScope>("Canvas").setEnabled(true);
  scene.Frame();
  Tap(KeyCode::Return);
  EXPECT_TRUE(scene.Get<Button>("Canvas/B0").pressed());  // for a moment
  Tap(KeyCode::Space);
  Pad(GamepadButton::South);  // also Space for the game: still one click
  EXPECT_THAT(calls(), ElementsAre("Clicked 0", "Clicked 0", "Clicked 0", "Clicked 0"));
  // A panel's first selected widget takes the first press the moment it comes up.
  Show(true);
  scene.Frame();
  Tap(KeyCode::Space);
  EXPECT_THAT(calls(),
              ElementsAre("Clicked 0", "Clicked 0", "Clicked 0", "Clicked 0", "Clicked 10"));
}

TEST_F(FocusTest, EscapePadStartAndPadBPressTheTopPanelsBackButton) {
  Tap(KeyCode::Escape);  // the menu has none
  EXPECT_THAT(calls(), IsEmpty());
  Show(true);
  scene.Frame();
  Pad(GamepadButton::East);
  Tap(KeyCode::Escape);
  Pad(GamepadButton::Start);
  EXPECT_THAT(calls(), ElementsAre("Clicked 11", "Clicked 11", "Clicked 11"));
}

// A panel whose first widget is switched off (a reward already claimed) keeps the keys: the focus
// goes to its back button, and Enter and pad B close it.
TEST_F(FocusTest, APanelWhoseFirstWidgetIsOffStillTakesTheKeys) {
  scene.Get<Button>("Canvas/Panel/Ok").interactable = false;
  Show(true);
  scene.Frame();
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Close");
  Tap(KeyCode::Return);
  Pad(GamepadButton::East);
  EXPECT_THAT(calls(), ElementsAre("Clicked 11", "Clicked 11"));
}

// Keys, pad buttons and the stick held while a panel comes up count for it only once let go and
// pressed again, however long they are held (past the arrows' repeat).
TEST_F(FocusTest, APanelTakesOnlyPressesThatBeganAfterItCameUp) {
  scene.input.KeyDown(KeyCode::DownArrow);
  scene.input.KeyDown(KeyCode::Return);
  scene.input.SetGamepadButton(GamepadButton::East, true);
  scene.input.SetGamepadAxis(GamepadAxis::LeftX, 1.0f);
  scene.Frame();
  ASSERT_THAT(calls(),
              ElementsAre("Clicked 0"));  // Enter pressed the menu's focus, not the panel's
  Show(true);
  for (int i = 0; i < 120; ++i) scene.Frame();
  EXPECT_EQ(Focused(), "Ok");
  EXPECT_THAT(calls(), ElementsAre("Clicked 0"));
  scene.input.KeyUp(KeyCode::DownArrow);
  scene.input.KeyUp(KeyCode::Return);
  scene.input.SetGamepadButton(GamepadButton::East, false);
  scene.input.SetGamepadAxis(GamepadAxis::LeftX, 0.0f);
  scene.Frame();
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Close");
  Pad(GamepadButton::East);
  EXPECT_THAT(calls(), ElementsAre("Clicked 0", "Clicked 11"));
}

// The open modal panels, drawn on top first: the menu that is the screen itself is none.
TEST_F(FocusTest, ModalScopesListTheOpenPanelsTheTopOneFirst) {
  std::vector<FocusScope*> open;
  auto& menu = scene.Get<FocusScope>("Canvas");
  auto& panel = scene.Get<FocusScope>("Canvas/Panel");
  menu.modal = false;
  scene.ui.ModalScopes(open);
  EXPECT_THAT(open, IsEmpty());
  Show(true);
  scene.ui.ModalScopes(open);
  EXPECT_THAT(open, ElementsAre(&panel));
  menu.modal = true;
  scene.ui.ModalScopes(open);
  EXPECT_THAT(open, ElementsAre(&panel, &menu));
  EXPECT_TRUE(
      scene.ui.DrawnAbove(panel.sceneObject(), scene.Get<Button>("Canvas/B5").sceneObject()));
  EXPECT_FALSE(scene.ui.DrawnAbove(scene.Get<Button>("Canvas/Panel/Ok").sceneObject(),
                                   scene.Get<Button>("Canvas/Panel/Close").sceneObject()));
  Show(false);
  scene.ui.ModalScopes(open);
  EXPECT_THAT(open, ElementsAre(&menu));
}

// What else answers Escape (a pause key) can tell that it closed a panel in this frame.
TEST_F(FocusTest, AnEscapeThatPressedABackButtonIsTaken) {
  Show(true);
  scene.Frame();
  scene.input.Tap(KeyCode::Escape);
  scene.Frame();
  EXPECT_TRUE(focus().backTaken());
  scene.Frame();
  EXPECT_FALSE(focus().backTaken());
}

TEST_F(FocusTest, TheRingShowsAfterAKeyAndHidesAfterAPointerPress) {
  // The count without a ring is the base for both comparisons below. The ring adds four bands of
  // four vertices, hence 16.
  const size_t plain = scene.ui.BuildDrawList({1280, 720}).vertices.size();
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(scene.ui.BuildDrawList({1280, 720}).vertices.size(), plain + 16);  // four bands
  EXPECT_GT(scene.Get<Image>("Canvas/B0").lift, 0.0f);  // lit as under the mouse
  Click({20, 20});                                      // on nothing
  EXPECT_FALSE(focus().shown());
  EXPECT_EQ(scene.ui.BuildDrawList({1280, 720}).vertices.size(), plain);
  // The lift fades over several frames, so the test waits before expecting exactly zero.
  for (int i = 0; i < 10; ++i) scene.Frame();
  EXPECT_FLOAT_EQ(scene.Get<Image>("Canvas/B0").lift, 0.0f);
  // The mouse over a button highlights it.
  scene.input.MouseMoved({640, 460});
  // The pointer rests on the centre of B1: the canvas centre (640, 360) plus the button's offset
  // (0, 100). The frames let the lift rise to its full value.
  for (int i = 0; i < 10; ++i) scene.Frame();
  EXPECT_FLOAT_EQ(scene.Get<Image>("Canvas/B1").lift, Selectable::kHoverLift);
}

// A toggle, a slider (0 … 4) and a drop-down one below the other; a gear bar at the left.
constexpr const char* kSettings = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "FocusScope"}], "children": [
    {"name": "Sound", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [60, 60]},
      {"type": "Image"}, {"type": "Toggle"}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 50], "sizeDelta": [400, 40]},
      {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 4, "value": 2}]},
    {"name": "Quality", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [300, 40]},
      {"type": "Image"}, {"type": "Dropdown", "options": ["Low", "Medium", "High"], "value": 1}]},
    {"name": "Gear", "components": [
      {"type": "RectTransform", "anchoredPosition": [-500, 0], "sizeDelta": [80, 300]},
      {"type": "Image"}, {"type": "Scrollbar", "size": 0.4, "numberOfSteps": 2}]}
  ]}]})";

class FocusWidgetTest : public FocusTest {
 protected:
  FocusWidgetTest() : FocusTest(kSettings) {}
};

TEST_F(FocusWidgetTest, KeysWorkTogglesSlidersBarsAndDropDowns) {
  // Shows the focus without moving it, so the toggle at the top is still the focused widget.
  Tap(KeyCode::DownArrow);
  ASSERT_EQ(Focused(), "Sound");
  Tap(KeyCode::Return);
  EXPECT_FALSE(scene.Get<Toggle>("Canvas/Sound").isOn());
  Tap(KeyCode::DownArrow);
  ASSERT_EQ(Focused(), "Volume");
  const Slider& volume = scene.Get<Slider>("Canvas/Volume");
  Tap(KeyCode::RightArrow);
  // A key moves the slider by a tenth of its range, here 0.4 of 4: from 2 to 2.4, and after two
  // steps back to 1.6.
  EXPECT_FLOAT_EQ(volume.value(), 2.4f);
  Tap(KeyCode::LeftArrow);
  Tap(KeyCode::LeftArrow);
  EXPECT_FLOAT_EQ(volume.value(), 1.6f);
  Tap(KeyCode::DownArrow);
  ASSERT_EQ(Focused(), "Quality");
  Dropdown& quality = scene.Get<Dropdown>("Canvas/Quality");
  Tap(KeyCode::Return);
  EXPECT_TRUE(quality.expanded());
  // While the list is open the arrows move its mark and not the focus. The mark starts at the
  // current value, 1, so one step down reaches 2.
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(quality.marked(), 2);
  Tap(KeyCode::Return);
  EXPECT_FALSE(quality.expanded());
  EXPECT_EQ(quality.value(), 2);
  Tap(KeyCode::Return);
  // Moves the mark off the chosen option first; otherwise the value would still be 2 even if
  // closing the list did choose.
  Tap(KeyCode::UpArrow);
  Pad(GamepadButton::East);  // closes without choosing
  EXPECT_FALSE(quality.expanded());
  EXPECT_EQ(quality.value(), 2);
  EXPECT_EQ(Focused(), "Quality");
  const Scrollbar& gear = scene.Get<Scrollbar>("Canvas/Gear");
  // The bar stands to the left of the column that the Down key walks through, so the test focuses
  // it directly.
  focus().Focus(&scene.Get<Scrollbar>("Canvas/Gear"));
  // With two steps the bar has no place between its ends, so a single press takes it all the way
  // to 1.
  Tap(KeyCode::UpArrow);
  EXPECT_FLOAT_EQ(gear.value(), 1.0f);
}

// Twelve tiles 100 high in a list 300 high in the middle of the canvas.
std::string List() {
  std::string tiles;
  for (int i = 0; i < 12; ++i) {
    tiles += (i > 0 ? "," : "") + ButtonObject("Canvas/List/Viewport/Content",
                                               "Tile" + std::to_string(i), i, {0, 0}, {0, 0});
  }
  return R"({"objects": [
  {"name": "Probe", "components": [{"type": "CallProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "FocusScope"}], "children": [
    {"name": "List", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 300]},
      {"type": "ScrollRect", "content": "Canvas/List/Viewport/Content",
       "viewport": "Canvas/List/Viewport", "vertical": true, "inertia": false}],
     "children": [
      {"name": "Viewport", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image"}],
       "children": [
        {"name": "Content", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "sizeDelta": [0, 0]},
          {"type": "GridLayoutGroup", "cellSize": [400, 100], "constraintCount": 1}],
         "children": [)" +
         tiles + R"(]}]}]}]}]})";
}

class FocusListTest : public FocusTest {
 protected:
  FocusListTest() : FocusTest(List()) {}
};

TEST_F(FocusListTest, AFocusedTileOutOfSightScrollsIntoTheView) {
  Tap(KeyCode::DownArrow);
  ASSERT_EQ(Focused(), "Tile0");
  // The tap above showed the focus on Tile0, so four more reach Tile4. It lies 400 to 500 units
  // below the top of the content, outside the first 300 that the view shows.
  for (int i = 0; i < 4; ++i) Tap(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Tile4");
  // Places the tiles again after the scroll, so that the rectangles read below are current.
  scene.Layout();
  const UiRect view = scene.Get<RectTransform>("Canvas/List/Viewport").placed();
  const UiRect tile = scene.Get<RectTransform>("Canvas/List/Viewport/Content/Tile4").placed();
  // Both lower edges meet once the content has moved up by 200 units (500 − 300), just far enough
  // to show the whole tile.
  EXPECT_NEAR(tile.At({0, 0}).y, view.At({0, 0}).y, 0.01f);  // at the view's bottom
  Tap(KeyCode::Return);
  EXPECT_THAT(calls(), ElementsAre("Clicked 4"));
}

}  // namespace
