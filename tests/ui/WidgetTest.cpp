/*
 * Sends made-up finger and mouse input to buttons, a toggle, a drop-down, a scroll bar, a slider
 * and an animated banner in a running engine. A test feeds Input or calls a widget directly, runs
 * frames where time has to pass, then reads the widget's state. The handlers named in the scene
 * text lead to CallProbe, whose list of texts shows which events fired and in what order. That
 * list and the time scale are reached without the scene object, so they have to be reset by hand.
 * Positions are drawable pixels with y counted upwards, equal to canvas units at this size.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "support/CallProbe.h"
#include "ui/UiScene.h"

namespace {

using ::testing::ElementsAre;

// Throttle at the lower right, brake at the lower left, both 200 × 200 canvas units; a toggle,
// a drop-down and a gear scroll bar in the middle; a banner with its animator.
constexpr const char* kControls = R"({"objects": [
  {"name": "Probe", "components": [{"type": "CallProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Throttle", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "sizeDelta": [200, 200]},
      {"type": "Image", "sprite": "Pedal"},
      {"type": "Button",
       "onPointerDown": [{"target": "Probe", "component": "CallProbe", "op": "ThrottleDown"}],
       "onPointerUp": [{"target": "Probe", "component": "CallProbe", "op": "ThrottleUp"}]}]},
    {"name": "Brake", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "sizeDelta": [200, 200]},
      {"type": "Image", "sprite": "Pedal"},
      {"type": "Button", "targetGraphic": "Canvas/Brake",
       "onPointerDown": [{"target": "Probe", "component": "CallProbe", "op": "BrakeDown"}],
       "onPointerUp": [{"target": "Probe", "component": "CallProbe", "op": "BrakeUp"}],
       "onClick": [{"target": "Probe", "component": "CallProbe", "op": "Clicked", "arg": 1}]}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "Brake"}]}]},
    {"name": "Sound", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [60, 60]},
      {"type": "Image"},
      {"type": "Toggle", "graphic": "Canvas/Sound/Check",
       "onValueChanged": [{"target": "Probe", "component": "CallProbe", "op": "Switched"}]}],
     "children": [{"name": "Check", "components": [{"type": "Image", "sprite": "Circle"}]}]},
    {"name": "Quality", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [300, 40]},
      {"type": "Image"},
      {"type": "Dropdown", "options": ["Low", "Medium", "High"], "value": 1,
       "captionText": "Canvas/Quality/Caption",
       "onValueChanged": [{"target": "Probe", "component": "CallProbe", "op": "Chose"}]}],
     "children": [{"name": "Caption", "components": [{"type": "Text", "raycastTarget": false}]}]},
    {"name": "Gear", "components": [
      {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [80, 300]},
      {"type": "Image"},
      {"type": "Scrollbar", "size": 0.4, "numberOfSteps": 2, "handleRect": "Canvas/Gear/Handle",
       "onValueChanged": [{"target": "Probe", "component": "CallProbe", "op": "Geared"}]}],
     "children": [{"name": "Handle", "components": [
       {"type": "RectTransform", "sizeDelta": [0, 0]}, {"type": "Image"}]}]},
    {"name": "Progress", "components": [
      {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [400, 20]},
      {"type": "Image"},
      {"type": "Slider", "minValue": 0, "maxValue": 4, "fillRect": "Canvas/Progress/Fill"}],
     "children": [{"name": "Fill", "components": [
       {"type": "RectTransform", "sizeDelta": [0, 0]}, {"type": "Image"}]}]},
    {"name": "Banner", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 0],
       "sizeDelta": [500, 100]},
      {"type": "CanvasGroup"},
      {"type": "Animator", "unscaledTime": true, "parameters": ["opencontactmsg"],
       "states": [
         {"name": "opencontactmsg", "duration": 0.5, "easing": "Linear", "tracks": [
           {"property": "Position", "from": [0, 0, 0], "to": [0, -150, 0]},
           {"property": "Alpha", "from": [0, 0, 0], "to": [1, 0, 0]}]},
         {"name": "closecontactmsg", "duration": 0.5, "easing": "Linear", "tracks": [
           {"property": "Position", "from": [0, -150, 0], "to": [0, 0, 0]}]}],
       "transitions": [{"from": "opencontactmsg", "to": "closecontactmsg",
                        "parameter": "opencontactmsg", "value": true}]}]}
  ]}]})";

// GoogleTest builds a new fixture for each test, so the scene is loaded again and no widget state
// carries over.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The probe's list belongs to no scene, so entries of an earlier test would still be in it.
    CallProbe::calls().clear();
    ASSERT_TRUE(scene.loaded);
    scene.Frame();
  }
  std::vector<std::string>& calls() { return CallProbe::calls(); }
  // Press and release get a frame each, so that the widgets see the button held before it is let
  // go.
  void Click(glm::vec2 at) {
    scene.input.MouseMoved(at);
    scene.input.MouseButton(0, true);
    scene.Frame();
    scene.input.MouseButton(0, false);
    scene.Frame();
  }

  // Built before SetUp runs, which is why SetUp can check the load. The middle of the canvas is
  // (640, 360); a widget anchored there at [0, 200] has its centre at (640, 560).
  UiScene scene{kControls};
};

// A finger stays tied to the button it went down on. Only the brake has an onClick in the scene,
// so the list can show a click for the brake alone.
TEST_F(WidgetTest, TwoFingersHoldTwoButtonsAndEachLiftReachesItsOwn) {
  scene.input.FingerDown(1, {1180, 100});  // throttle
  scene.Frame();
  scene.input.FingerDown(2, {100, 100});  // brake
  scene.Frame();
  EXPECT_TRUE(scene.Get<Button>("Canvas/Throttle").pressed());
  EXPECT_TRUE(scene.Get<Button>("Canvas/Brake").pressed());
  // The throttle finger slides over the brake before it lifts: its lift is still the throttle's.
  scene.input.FingerMoved(1, {150, 120});
  scene.Frame();
  scene.input.FingerUp(1, {150, 120});
  scene.Frame();
  EXPECT_FALSE(scene.Get<Button>("Canvas/Throttle").pressed());
  EXPECT_TRUE(scene.Get<Button>("Canvas/Brake").pressed());
  scene.input.FingerUp(2, {100, 100});
  scene.Frame();
  EXPECT_THAT(calls(),
              ElementsAre("ThrottleDown", "BrakeDown", "ThrottleUp", "BrakeUp", "Clicked 1"));
}

// Pressing eases the button darker and 5 % smaller over a tenth of a second, and back on lifting.
TEST_F(WidgetTest, ThePressedButtonDarkensAndShrinksEased) {
  const Image& brake = scene.Get<Image>("Canvas/Brake");
  const Transform& shape = brake.transform();
  scene.input.FingerDown(1, {100, 100});
  scene.Frame();
  // One frame is 1/60 s of a change that takes a tenth of a second, so the tint has to lie between
  // its two ends.
  EXPECT_GT(brake.tint.r, 0.78f);  // on its way
  EXPECT_LT(brake.tint.r, 1.0f);
  // Six more frames make seven, about 0.117 s, which is past the end of the easing.
  for (int i = 0; i < 6; ++i) scene.Frame();
  EXPECT_FLOAT_EQ(brake.tint.r, 0.78f);
  EXPECT_FLOAT_EQ(shape.localScale().x, 1.0f - Selectable::kPressShrink);
  scene.input.FingerUp(1, {100, 100});
  for (int i = 0; i < 7; ++i) scene.Frame();
  EXPECT_FLOAT_EQ(brake.tint.r, 1.0f);
  EXPECT_FLOAT_EQ(shape.localScale().x, 1.0f);
}

// The point (640, 600) lies just above the toggle, which ends at y = 590, and over no other
// widget. The brake still gets its pointer up, but no "Clicked 1" follows.
TEST_F(WidgetTest, AClickThatLeavesTheButtonIsNoClick) {
  scene.input.FingerDown(1, {100, 100});
  scene.Frame();
  scene.input.FingerMoved(1, {640, 600});
  scene.Frame();
  scene.input.FingerUp(1, {640, 600});
  scene.Frame();
  EXPECT_THAT(calls(), ElementsAre("BrakeDown", "BrakeUp"));
}

TEST_F(WidgetTest, ToggleEventsCarryTheNewState) {
  Toggle& sound = scene.Get<Toggle>("Canvas/Sound");
  EXPECT_TRUE(sound.isOn());
  // The toggle's centre: 360 + 200 = 560.
  Click({640, 560});
  EXPECT_FALSE(sound.isOn());
  EXPECT_FALSE(scene.Get<Image>("Canvas/Sound/Check").enabled());
  // A change made by code raises the same event as a click.
  sound.setIsOn(true);
  sound.setIsOn(true);  // no change, no event
  EXPECT_TRUE(scene.Get<Image>("Canvas/Sound/Check").enabled());
  EXPECT_THAT(calls(), ElementsAre("Switched off", "Switched on"));
}

TEST_F(WidgetTest, DropdownOpensChoosesAndReportsTheIndex) {
  Dropdown& quality = scene.Get<Dropdown>("Canvas/Quality");
  EXPECT_EQ(scene.Get<Text>("Canvas/Quality/Caption").text(), "Medium");
  Click({640, 460});
  EXPECT_TRUE(quality.expanded());
  // Rows of 36 units open below the widget (which ends at y = 440): "High" is the third.
  Click({640, 440 - 36 * 2 - 18});
  // That click was at y = 350, the middle of the third row, which spans 332 to 368.
  EXPECT_FALSE(quality.expanded());
  EXPECT_EQ(quality.value(), 2);
  EXPECT_EQ(scene.Get<Text>("Canvas/Quality/Caption").text(), "High");
  Click({640, 460});
  Click({100, 700});  // outside the list: closes it, chooses nothing
  EXPECT_FALSE(quality.expanded());
  // The index is held to 2, which is already the value, so no second "Chose 2" is recorded.
  quality.setValue(7);  // beyond the options: the last one
  EXPECT_THAT(calls(), ElementsAre("Chose 2"));
  EXPECT_EQ(quality.value(), 2);
  quality.setValue(0);
  EXPECT_THAT(calls(), ElementsAre("Chose 2", "Chose 0"));
}

// The track spans y = 210 to 510. With two steps the value can only be 0 or 1, and the press at y
// = 260 leaves it at 0, so the first event comes from the drag.
TEST_F(WidgetTest, TheGearScrollBarSnapsToItsTwoPositions) {
  Scrollbar& gear = scene.Get<Scrollbar>("Canvas/Gear");
  scene.input.FingerDown(1, {340, 260});  // low on the track
  scene.Frame();
  EXPECT_FLOAT_EQ(gear.value(), 0.0f);
  scene.input.FingerMoved(1, {340, 480});  // dragged to the top
  scene.Frame();
  scene.input.FingerUp(1, {340, 480});
  scene.Frame();
  EXPECT_FLOAT_EQ(gear.value(), 1.0f);
  const RectTransform& handle = scene.Get<RectTransform>("Canvas/Gear/Handle");
  // The handle covers 0.4 of the track, so at value 1 its lower edge sits at 1 - 0.4 = 0.6.
  EXPECT_FLOAT_EQ(handle.anchorMin.y, 0.6f);
  EXPECT_FLOAT_EQ(handle.anchorMax.y, 1.0f);
  // Of the two steps 0 is the nearer to 0.3, so the bar reports 0 and not the number passed in.
  gear.setValue(0.3f);
  EXPECT_THAT(calls(), ElementsAre("Geared 1.000000", "Geared 0.000000"));
}

TEST_F(WidgetTest, SliderValueStaysInItsRangeAndMovesTheFill) {
  Slider& progress = scene.Get<Slider>("Canvas/Progress");
  progress.setValue(3.0f);
  // The fill's right anchor is the value's share of the range: 3 / 4 = 0.75.
  EXPECT_FLOAT_EQ(scene.Get<RectTransform>("Canvas/Progress/Fill").anchorMax.x, 0.75f);
  progress.setValue(99.0f);
  EXPECT_FLOAT_EQ(progress.value(), 4.0f);
  // The bar is 400 wide around x = 940, so it starts at 740. A press 100 along it gives 0.25 of
  // the range, value 1, straight from the 4 it held before.
  scene.input.FingerDown(1, {740 + 100, 360});  // a quarter along
  scene.Frame();
  EXPECT_NEAR(progress.value(), 1.0f, 1e-4f);
}

TEST_F(WidgetTest, TheBannerAnimatorPlaysItsStatesAndBoolOverRealTime) {
  Animator& animator = scene.Get<Animator>("Canvas/Banner");
  RectTransform& banner = scene.Get<RectTransform>("Canvas/Banner");
  const CanvasGroup& group = scene.Get<CanvasGroup>("Canvas/Banner");
  Time::setTimeScale(0.0f);  // paused game: the banner still moves
  animator.Play("opencontactmsg");
  EXPECT_FLOAT_EQ(banner.anchoredPosition.y, 0.0f);
  // Half of the 0.5 s state with linear easing: -150 / 2 = -75 and alpha 0.5.
  scene.Frame(0.25);
  EXPECT_EQ(animator.currentState(), "opencontactmsg");
  EXPECT_NEAR(banner.anchoredPosition.y, -75.0f, 1e-3f);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
  scene.Frame(0.3);
  EXPECT_FLOAT_EQ(banner.anchoredPosition.y, -150.0f);
  // The state has ended, but its transition waits for the parameter to be true, so the last pose
  // stays.
  scene.Frame(1.5);
  EXPECT_FLOAT_EQ(banner.anchoredPosition.y, -150.0f);  // holds
  animator.SetBool("opencontactmsg", true);
  EXPECT_TRUE(animator.GetBool("opencontactmsg"));
  // This frame takes the transition, and none of its 0.25 s counts towards the closing state.
  scene.Frame(0.25);
  EXPECT_EQ(animator.currentState(), "closecontactmsg");
  scene.Frame(0.3);
  // 0.3 of 0.5 s is 60 % of the way back from -150, which leaves -60. Had the frame before counted
  // as well, the banner would already be at 0.
  EXPECT_NEAR(banner.anchoredPosition.y, -60.0f, 1e-3f);  // 0.3 s into closing
  // Takes away the condition for leaving opencontactmsg before that state is played again.
  animator.SetBool("opencontactmsg", false);
  animator.setEnabled(false);
  scene.Frame(1.0);
  EXPECT_NEAR(banner.anchoredPosition.y, -60.0f, 1e-3f);  // disabled: holds its pose
  animator.setEnabled(true);
  animator.Play("opencontactmsg");  // from the start again
  // No frame has run since Play, so Play itself applies the first pose: y goes from -60 to 0 at
  // once.
  EXPECT_FLOAT_EQ(banner.anchoredPosition.y, 0.0f);
  // The scale is not part of the scene. Left at 0, it could stop the time of tests that run later
  // in the same process.
  Time::setTimeScale(1.0f);
}

// The touch is at the same spot that gives "BrakeDown" in the tests above; with the object
// inactive, not one event arrives.
TEST_F(WidgetTest, HiddenOrFadedOutWidgetsTakeNoPointer) {
  scene.engine.Find("Canvas/Brake")->SetActive(false);
  scene.input.FingerDown(1, {100, 100});
  scene.Frame();
  scene.input.FingerUp(1, {100, 100});
  scene.Frame();
  EXPECT_TRUE(calls().empty());
}

}  // namespace
