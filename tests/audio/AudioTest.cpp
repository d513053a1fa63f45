/*
 * Checks playback at two levels. AudioTest works with AudioSource components in a headless engine,
 * where the silent output still moves clips along with the ticks, so playing, pausing and ending
 * can be checked by time alone. The MixerTest cases drive a Mixer directly, without an engine, and
 * count in output frames. Clips come from AudioClip::Named, except for one built by hand to have a
 * known length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace {

class AudioTest : public ::testing::Test {
 protected:
  TempDir assets;
  Engine engine{assets.path()};

  AudioSource& Source(const char* clip, bool playOnAwake = false) {
    // Built outside the engine, so that clip and playOnAwake are set before the object joins the
    // scene. The returned reference stays good because moving the pointer does not move the
    // object.
    auto object = std::make_unique<SceneObject>(clip);
    auto& source = object->AddComponent<AudioSource>();
    source.clip = AudioClip::Named(clip);
    source.playOnAwake = playOnAwake;
    engine.AddRoot(std::move(object));
    return source;
  }
  void Seconds(double seconds) {
    // The margin keeps rounding in the sum of 0.05 steps from adding a tick.
    for (double t = 0; t < seconds - 1e-9; t += 0.05) engine.Tick(0.05);
  }
};

TEST(AudioClipTest, EveryGameClipIsSynthesisedAndAudible) {
  for (const char* name : {"EngineLoop", "Alarm", "Success", "Lost", "Click", "Music", "Ambient"}) {
    const auto clip = AudioClip::Named(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length(), 0.02f) << name;
    float peak = 0;
    for (float s : clip->samples) peak = std::max(peak, std::abs(s));
    // The peak must be loud enough to hear, yet within 1.0, the limit of full scale.
    EXPECT_GT(peak, 0.05f) << name;
    EXPECT_LE(peak, 1.0f) << name;
  }
  // An unknown name gives an empty clip pointer.
  EXPECT_FALSE(AudioClip::Named("Nothing"));
}

TEST_F(AudioTest, HeadlessOutputIsSilentYetClipsEndOnSchedule) {
  EXPECT_TRUE(engine.GetOrAddSubsystem<AudioSystem>().silent());
  AudioSource& click = Source("Alarm");  // 0.6 s
  click.Play();
  EXPECT_TRUE(click.isPlaying());
  Seconds(0.4);
  EXPECT_TRUE(click.isPlaying());
  // 0.8 s in all, past the clip's 0.6 s; the check at 0.4 s fell before its end.
  Seconds(0.4);
  EXPECT_FALSE(click.isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeLoopPauseResumeStop) {
  AudioSource& music = Source("Music", /*playOnAwake=*/true);
  music.loop = true;
  engine.Tick(0.05);
  EXPECT_TRUE(music.isPlaying());
  Seconds(9.0);  // longer than the clip: it loops
  EXPECT_TRUE(music.isPlaying());
  const float at = music.time();
  music.Pause();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_TRUE(music.isPaused());
  Seconds(1.0);
  // A second of ticks leaves a paused source where it was.
  EXPECT_FLOAT_EQ(music.time(), at);
  music.UnPause();
  EXPECT_TRUE(music.isPlaying());
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  // Stop rewinds to the start, unlike Pause.
  EXPECT_FLOAT_EQ(music.time(), 0.0f);
}

TEST_F(AudioTest, HidingTheObjectStopsItsSource) {
  AudioSource& ambient = Source("Ambient", true);
  engine.Tick(0.05);
  ambient.sceneObject().SetActive(false);
  // Takes effect at once, with no tick in between.
  EXPECT_FALSE(ambient.isPlaying());
  ambient.sceneObject().SetActive(true);
  // The source was made with playOnAwake, and showing its object starts it again.
  EXPECT_TRUE(ambient.isPlaying());
}

// Muting must not end or pause the source: it is still playing after 1.5 s.
TEST_F(AudioTest, MuteKeepsPlayingSilently) {
  AudioSource& engineSound = Source("EngineLoop");
  engineSound.loop = true;
  engineSound.Play();
  engineSound.mute = true;
  Seconds(1.5);
  EXPECT_TRUE(engineSound.isPlaying());
  EXPECT_TRUE(engineSound.mute);
}

TEST_F(AudioTest, ListenerVolumeAndPauseHoldEverySource) {
  AudioSource& alarm = Source("Alarm");
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::setVolume(0.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  AudioListener::setVolume(3.0f);
  // 3.0 is cut to 1.0, which also leaves the shared volume at full for later tests.
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  alarm.Play();
  AudioListener::setPause(true);
  EXPECT_TRUE(AudioListener::pause());
  Seconds(2.0);
  EXPECT_TRUE(alarm.isPlaying());  // held, not ended
  EXPECT_FLOAT_EQ(alarm.time(), 0.0f);
  AudioListener::setPause(false);
  // Once released, the 0.6 s clip runs from its start and ends within this second.
  Seconds(1.0);
  EXPECT_FALSE(alarm.isPlaying());
}

TEST(MixerTest, PitchChangesHowFastTheClipPlays) {
  Mixer mixer;
  const int voice = mixer.Acquire();
  // The second setting is the pitch and the third the loop flag.
  mixer.Play(voice, AudioClip::Named("EngineLoop"), {1.0f, 2.0f, true, false});
  // Two floats per frame, one for each stereo channel.
  std::vector<float> out(2 * 4410, 0.0f);
  mixer.Mix(out.data(), 4410);
  // 4410 frames are 0.1 s of output at 44100 Hz; at pitch 2 the clip moves on by 0.2 s.
  EXPECT_NEAR(mixer.Time(voice), 0.2f, 1e-3f);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.1f);
}

// The silent device's arithmetic against the mixer's own sample-by-sample walk: the same voices
// end at the same frame and stand at the same place.
TEST(MixerTest, AdvancingSilentlyMovesVoicesAsMixingDoes) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "Test";
  clip->sampleRate = 22050;
  // 1000 samples at 22050 Hz last exactly 2000 output frames at 44100 Hz. The cases of 1999, 2000
  // and 2001 frames therefore straddle the end, and 333 frames at pitch 1.7 run out during the
  // fourth call.
  clip->samples.assign(1000, 0.25f);
  struct Case {
    float pitch;
    bool loop;
    size_t frames;  // per call
    int calls;
  } cases[] = {
      {1.0f, false, 500, 5}, {1.0f, false, 2000, 1}, {1.0f, false, 1999, 1}, {1.0f, false, 2001, 1},
      {1.7f, false, 333, 6}, {0.6f, true, 777, 9},   {1.0f, true, 2000, 3},  {2.3f, true, 1, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pitch << " " << c.loop << " " << c.frames);
    Mixer mixed, advanced;
    const int a = mixed.Acquire(), b = advanced.Acquire();
    mixed.Play(a, clip, {1.0f, c.pitch, c.loop, false});
    advanced.Play(b, clip, {1.0f, c.pitch, c.loop, false});
    std::vector<float> out(2 * c.frames, 0.0f);
    for (int call = 0; call < c.calls; ++call) {
      mixed.Mix(out.data(), c.frames);
      advanced.Advance(c.frames);
      ASSERT_EQ(advanced.IsPlaying(b), mixed.IsPlaying(a)) << "call " << call;
      // Mixing wraps a loop only at the next frame; the silent walk wraps at once.
      const float length = clip->length();
      // The remainder makes a position at the very end of a loop equal to one at its start.
      EXPECT_NEAR(std::fmod(advanced.Time(b), length), std::fmod(mixed.Time(a), length), 1e-4f);
    }
  }
}

TEST(MixerTest, AHeldMixerAdvancesNothing) {
  Mixer mixer;
  const int voice = mixer.Acquire();
  mixer.Play(voice, AudioClip::Named("Click"), {});
  mixer.SetHeld(true);
  // Ten seconds of output, which a held mixer must ignore.
  mixer.Advance(44100 * 10);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_FLOAT_EQ(mixer.Time(voice), 0.0f);
}

}  // namespace
