/*
 * Plays banner messages and checks the animator at chosen moments of their 3.5 seconds.
 * ExpectSchedule moves the scene forward and compares the animator's bool and enabled flag, while
 * now carries the elapsed time between calls, so a test can step in between two stretches of one
 * timeline. The bool is true from 2.0 s, and at 3.5 s it is false again with the animator
 * disabled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/ManagerScene.h"

namespace {

// One name serves both as the animator's bool parameter and as the state it plays.
constexpr std::string_view kState = "opencontactmsg";

struct Moment {
  double at;  // seconds of real time after the first message
  bool open;  // the bool parameter
  bool enabled;
};

// Runs 0.25 s frames up to each moment and checks the animator there.
void ExpectSchedule(ManagerScene& scene, double& now, std::initializer_list<Moment> moments) {
  Animator& animator = *scene.w.bannerAnimator;
  for (const Moment& m : moments) {
    // Advances only by the difference to the previous moment, so moments must be listed in rising
    // order.
    scene.Seconds(m.at - now);
    now = m.at;
    SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
    EXPECT_EQ(animator.GetBool(kState), m.open);
    EXPECT_EQ(animator.enabled(), m.enabled);
  }
}

TEST(StatusBanner, AMessageRunsItsThreeAndAHalfSecondsAlsoWhilePaused) {
  for (const float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
    ManagerScene scene;
    Gamemanager& m = scene.Started(/*mainMenu=*/false);
    Animator& animator = *scene.w.bannerAnimator;
    // Switched off first, so that the check below proves showmsg itself turns it on.
    animator.setEnabled(false);
    Time::setTimeScale(timeScale);

    m.showmsg("The fuel tank \n was filled", Color::green());
    EXPECT_EQ(scene.w.bannerText->text(), "The fuel tank \n was filled");
    EXPECT_EQ(scene.w.bannerBackground->color, Color::green());
    EXPECT_TRUE(animator.enabled());
    EXPECT_EQ(animator.currentState(), kState);
    EXPECT_EQ(animator.stateTime(), 0.0f);

    double now = 0.0;
    ExpectSchedule(scene, now, {{0.25, false, true}});
    animator.setEnabled(false);  // the routine enables it again at 0.5 s
    ExpectSchedule(scene, now,
                   {{0.5, false, true},
                    {1.75, false, true},
                    {2.0, true, true},
                    {3.25, true, true},
                    {3.5, false, false},
                    {6.0, false, false}});
  }
}

TEST(StatusBanner, ASecondMessageTakesOverAtOnceAndIsShownForItsOwnTime) {
  // Early, and while the first message is closing: either way the second runs its 3.5 seconds.
  for (const double second : {1.0, 2.5}) {
    SCOPED_TRACE(testing::Message() << "second message at " << second << " s");
    ManagerScene scene;
    Gamemanager& m = scene.Started(/*mainMenu=*/false);
    Animator& animator = *scene.w.bannerAnimator;
    double now = 0.0;
    m.StartRoutine(m.StartAnimationconnect("There is not \n enough money", Color::red()));
    ExpectSchedule(scene, now, {{second, second >= 2.0, true}});
    EXPECT_GT(animator.stateTime(), 0.0f);

    m.showmsg("The fuel tank is full", Color::blue());
    EXPECT_EQ(scene.w.bannerText->text(), "The fuel tank is full");
    EXPECT_EQ(scene.w.bannerBackground->color, Color::blue());
    EXPECT_EQ(animator.currentState(), kState);  // opening again, not closing
    EXPECT_EQ(animator.stateTime(), 0.0f);
    // The frame gives a bool left over from the first message the chance to move the animator out
    // of this state. Adding it to now keeps the later moments counted from the second message.
    scene.Frames(1);
    now += ManagerScene::kFrame;
    EXPECT_EQ(animator.currentState(), kState);

    // The first message must have no effect any more: left running, it would set the bool at 2.0 s
    // and disable the animator at 3.5 s. With the second message at 1.0 s, the check at 2.75 s
    // still wants false; with it at 2.5 s, the check at 4.25 s still wants the animator enabled.
    ExpectSchedule(scene, now,
                   {{second + 1.75, false, true},
                    {second + 2.0, true, true},
                    {second + 3.25, true, true},
                    {second + 3.5, false, false},
                    {second + 6.0, false, false}});
    EXPECT_EQ(scene.w.bannerText->text(), "The fuel tank is full");
  }
}

TEST(StatusBanner, MultiLineMessagesKeepTheirLineBreaks) {
  ManagerScene scene;
  Gamemanager& m = scene.Started(/*mainMenu=*/false);
  for (const char* message : {"There is no \n can gasoline", "Please connect to \n the internet",
                              "A gasoline can \n was added"}) {
    m.showmsg(message, Color::red());
    EXPECT_EQ(scene.w.bannerText->text(), message);
    EXPECT_EQ(
        std::count(scene.w.bannerText->text().begin(), scene.w.bannerText->text().end(), '\n'), 1);
  }
}

}  // namespace
