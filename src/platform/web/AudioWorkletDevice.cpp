#include "platform/audio/AudioWorkletDevice.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/audio/Mixer.h"

namespace {

// The ring's frames (a power of two, so that its counters may wrap), the frames mixed at a time
// (the worklet's own quantum) and how far ahead of the worklet the mix runs (46 ms).
constexpr uint32_t kRingFrames = 4096;
constexpr uint32_t kChunkFrames = 128;
constexpr uint32_t kAheadFrames = 2048;
// The worklet plays 441 frames in a refill period: the ring never runs dry in between.
constexpr std::chrono::milliseconds kRefillPeriod{10};
static_assert(kRingFrames % kChunkFrames == 0 && (kRingFrames & (kRingFrames - 1)) == 0);

// Shared with the worklet, which reads the counters with Atomics: frames written and read since
// the start, and, for the page to read, frames the worklet has rendered and how many of them it
// had to leave silent because the mix was late.
struct Ring {
  std::atomic<uint32_t> written{0};
  std::atomic<uint32_t> read{0};
  std::atomic<uint32_t> rendered{0};
  std::atomic<uint32_t> starved{0};
  std::array<float, kRingFrames * 2> samples{};  // interleaved stereo
};
static_assert(std::atomic<uint32_t>::is_always_lock_free);

// Creates the context and the worklet's node (once its script has loaded); 0 where the browser
// has none. The page resumes the context at the first tap, as browsers ask. Module.parkingAudio
// shows the page the context, the node, the counters and the ring.
// clang-format off
EM_JS(int, StartWorklet, (void* counters, float* samples, int frames, int rate), {
  if (typeof AudioWorkletNode === "undefined" || typeof AudioContext === "undefined") return 0;
  let context;
  try {
    context = new AudioContext({sampleRate: rate, latencyHint: "interactive"});
  } catch (error) {
    return 0;
  }
  if (!context.audioWorklet) {
    context.close();
    return 0;
  }
  const audio = Module.parkingAudio = {context: context, node: null,
                                       counters: new Uint32Array(HEAPU8.buffer, counters, 4),
                                       samples: new Float32Array(HEAPU8.buffer, samples, frames * 2)};
  context.audioWorklet.addModule("audio-worklet.js").then(function() {
    audio.node = new AudioWorkletNode(context, "parking-speaker", {
      numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
      processorOptions: {memory: HEAPU8.buffer, counters: counters, samples: samples, frames: frames}
    });
    audio.node.connect(context.destination);
  }).catch(function(error) {
    err("no sound: " + error);
  });
  return 1;
});

EM_JS(void, StopWorklet, (), {
  const audio = Module.parkingAudio;
  if (!audio) return;
  if (audio.node) audio.node.disconnect();
  audio.context.close();
  delete Module.parkingAudio;
});
// clang-format on

class AudioWorkletDevice : public AudioDevice {
 public:
  explicit AudioWorkletDevice(Mixer& mixer) : mixer_(mixer), ring_(std::make_unique<Ring>()) {}
  ~AudioWorkletDevice() override {
    running_ = false;
    if (producer_.joinable()) producer_.join();
    StopWorklet();
  }

  bool Start() {
    if (!StartWorklet(ring_.get(), ring_->samples.data(), kRingFrames, Mixer::kOutputRate)) {
      return false;
    }
    producer_ = std::thread([this] { Produce(); });
    return true;
  }

  bool pullsOnItsOwn() const override { return true; }

 private:
  // Keeps the ring filled ahead of the worklet; while the context is suspended the ring stays
  // full and the voices wait, as they do for SDL's device.
  void Produce() {
    while (running_) {
      FillAhead();
      std::this_thread::sleep_for(kRefillPeriod);
    }
  }

  void FillAhead() {
    for (;;) {
      const uint32_t written = ring_->written.load(std::memory_order_relaxed);
      const uint32_t ahead = written - ring_->read.load(std::memory_order_acquire);
      if (ahead + kChunkFrames > kAheadFrames) return;
      float* chunk = ring_->samples.data() + (written % kRingFrames) * 2;
      std::fill_n(chunk, kChunkFrames * 2, 0.0f);
      mixer_.Mix(chunk, kChunkFrames);
      for (uint32_t i = 0; i < kChunkFrames * 2; ++i) chunk[i] = std::clamp(chunk[i], -1.0f, 1.0f);
      ring_->written.store(written + kChunkFrames, std::memory_order_release);
    }
  }

  Mixer& mixer_;
  std::unique_ptr<Ring> ring_;
  std::atomic<bool> running_{true};
  std::thread producer_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenAudioWorklet(Mixer& mixer) {
  auto device = std::make_unique<AudioWorkletDevice>(mixer);
  if (!device->Start()) return nullptr;
  return device;
}
