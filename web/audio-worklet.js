// The game's speakers on the browser's audio thread: plays the stereo frames the game's mixer
// writes ahead into a ring in the program's shared memory (AudioWorkletDevice.cpp), silence when
// the mix falls behind. Counters: frames written, frames read, frames rendered, frames left silent
// for want of a mix once the mix has begun.
"use strict";

class ParkingSpeaker extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { memory, counters, samples, frames } = options.processorOptions;
    this.counters = new Uint32Array(memory, counters, 4);
    this.samples = new Float32Array(memory, samples, frames * 2);
    this.frames = frames;
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    const read = Atomics.load(this.counters, 1);
    const available = (Atomics.load(this.counters, 0) - read) >>> 0;
    const count = Math.min(left.length, available);
    for (let i = 0; i < count; ++i) {
      const at = ((read + i) % this.frames) * 2;
      left[i] = this.samples[at];
      right[i] = this.samples[at + 1];
    }
    Atomics.store(this.counters, 1, (read + count) >>> 0);
    Atomics.add(this.counters, 2, left.length);
    if (read !== 0 && count < left.length) Atomics.add(this.counters, 3, left.length - count);
    return true;
  }
}

registerProcessor("parking-speaker", ParkingSpeaker);
