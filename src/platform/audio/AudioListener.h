#pragma once

// The global listener of the running engine: one volume for all sound, and a pause that holds
// every source where it is. Both last across scene loads until changed.
class AudioListener {
 public:
  static float volume();
  static void setVolume(float volume);
  static bool pause();
  static void setPause(bool paused);
};
