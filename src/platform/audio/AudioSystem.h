#pragma once

#include <future>
#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/engine/Subsystem.h"

class Engine;
class AudioSource;

// Where mixed sound goes: the speakers through SDL's audio device, or nowhere (headless runs and
// tests, where the mixer still advances by each frame's real time so that clips end on schedule).
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // True when the device pulls the mix on its own thread.
  virtual bool pullsOnItsOwn() const = 0;
};

// The engine's sound: the mixer, the output device, the global listener's volume and pause, and
// the sources of the running scenes.
class AudioSystem : public Subsystem {
 public:
  // Silent output.
  explicit AudioSystem(Engine& engine);
  AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device);
  ~AudioSystem() override;

  // Silent at first; the speakers take over once a worker has opened them (opening can take a
  // tenth of a second), or it stays silent with one log line when no device opens.
  static std::unique_ptr<AudioSystem> OpenSpeakers(Engine& engine);
  static AudioSystem* Current();

  Mixer& mixer() { return *mixer_; }
  bool silent() const { return !device_->pullsOnItsOwn(); }

  float listenerVolume() const { return volume_; }
  void setListenerVolume(float volume);
  bool listenerPaused() const { return paused_; }
  void setListenerPaused(bool paused);
  // The window lost or regained the focus.
  void setFocusLost(bool lost);

  void Register(AudioSource* source);
  void Unregister(AudioSource* source);

  void CompleteAsyncWork() override;
  // Hands this frame's source settings (volume, pitch, mute, loop) to the mixer.
  void Render() override;

 private:
  void UpdateHold();
  void TakeOpenedDevice();

  Engine& engine_;
  std::unique_ptr<Mixer> mixer_;  // before the device, which may still be pulling from it
  std::unique_ptr<AudioDevice> device_;
  std::future<std::unique_ptr<AudioDevice>> opening_;
  std::vector<AudioSource*> sources_;
  float volume_ = 1.0f;
  bool paused_ = false;
  bool focusLost_ = false;
};
