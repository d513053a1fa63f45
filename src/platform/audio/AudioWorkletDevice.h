#pragma once

#include <memory>

#include "platform/audio/AudioSystem.h"

class Mixer;

// The browser's speakers through an AudioWorklet (web/audio-worklet.js): a thread of ours mixes
// ahead into a ring in the program's shared memory, and the worklet, on the browser's audio
// thread, plays from it. Null where the browser has no AudioWorklet (SDL's device serves then).
// Only the browser's build has it (src/platform/web/AudioWorkletDevice.cpp).
std::unique_ptr<AudioDevice> OpenAudioWorklet(Mixer& mixer);
