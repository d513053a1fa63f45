#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibraryMessages.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/audio/AudioWorkletDevice.h"
#endif

namespace {

#ifdef __EMSCRIPTEN__
// A page's audio lives on its main thread: the device opens there, at the first frame.
constexpr std::launch kOpenPolicy = std::launch::deferred;
#else
// Opening a desktop device can take a while; the first frames do not wait for it.
constexpr std::launch kOpenPolicy = std::launch::async;
#endif

class SilentDevice : public AudioDevice {
 public:
  bool pullsOnItsOwn() const override { return false; }
};

// SDL's own device in float samples: SDL converts to whatever the hardware takes, and our mixer
// gives us pitch and per-voice control.
class SpeakerDevice : public AudioDevice {
 public:
  explicit SpeakerDevice(Mixer& mixer) : mixer_(mixer) {}
  ~SpeakerDevice() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string& error) {
    SilenceSoundLibraryMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = Mixer::kOutputRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SpeakerDevice::Pull;
    wanted.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
      error = SDL_GetError();
      return false;  // the destructor leaves the subsystem
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  bool pullsOnItsOwn() const override { return true; }

 private:
  static void Pull(void* self, Uint8* stream, int bytes) {
    static_cast<SpeakerDevice*>(self)->Fill(reinterpret_cast<float*>(stream),
                                            static_cast<size_t>(bytes) / sizeof(float));
  }

  void Fill(float* out, size_t samples) {
    std::fill_n(out, samples, 0.0f);
    mixer_.Mix(out, samples / 2);
    for (size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }

  Mixer& mixer_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : AudioSystem(engine, std::make_unique<SilentDevice>()) {}

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device)
    : engine_(engine), mixer_(std::make_unique<Mixer>()), device_(std::move(device)) {}

AudioSystem::~AudioSystem() {
  if (opening_.valid()) opening_.wait();
  opening_ = {};
  device_.reset();  // stops pulling before the mixer goes
}

std::unique_ptr<AudioSystem> AudioSystem::OpenSpeakers(Engine& engine) {
  auto system = std::make_unique<AudioSystem>(engine);
  Mixer& mixer = *system->mixer_;
  system->opening_ = std::async(kOpenPolicy, [&mixer]() -> std::unique_ptr<AudioDevice> {
#ifdef __EMSCRIPTEN__
    // SDL's device in a browser is a ScriptProcessorNode, which browsers deprecate: it serves
    // only where there is no AudioWorklet.
    if (auto worklet = OpenAudioWorklet(mixer)) return worklet;
#endif
    auto device = std::make_unique<SpeakerDevice>(mixer);
    std::string error;
    if (device->Open(error)) return device;
    Log::Write("no sound: " + error);
    return nullptr;
  });
  return system;
}

void AudioSystem::TakeOpenedDevice() {
  if (!opening_.valid() ||
      opening_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) {
    return;
  }
  if (auto opened = opening_.get()) device_ = std::move(opened);
}

AudioSystem* AudioSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->GetOrAddSubsystem<AudioSystem>() : nullptr;
}

void AudioSystem::setListenerVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  mixer_->SetMasterVolume(volume_);
}

void AudioSystem::setListenerPaused(bool paused) {
  paused_ = paused;
  UpdateHold();
}

void AudioSystem::setFocusLost(bool lost) {
  focusLost_ = lost;
  UpdateHold();
}

void AudioSystem::UpdateHold() {
  mixer_->SetHeld(paused_ || focusLost_);
}

void AudioSystem::Register(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
    sources_.push_back(source);
  }
}

void AudioSystem::Unregister(AudioSource* source) {
  std::erase(sources_, source);
}

void AudioSystem::CompleteAsyncWork() {
  TakeOpenedDevice();
  if (device_->pullsOnItsOwn()) return;
  // Silent output still plays time forward, so that clips end when they would have.
  mixer_->Advance(static_cast<size_t>(engine_.clock().unscaledDeltaTime * Mixer::kOutputRate));
}

void AudioSystem::Render() {
  for (AudioSource* source : sources_) source->SyncSettings();
}
