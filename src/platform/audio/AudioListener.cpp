/*
 * Forwards the listener's calls to the running engine's AudioSystem; without an engine the setters
 * do nothing, the volume reads 1 and the pause reads false.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

float AudioListener::volume() {
  AudioSystem* audio = AudioSystem::Current();
  return audio ? audio->listenerVolume() : 1.0f;
}

void AudioListener::setVolume(float volume) {
  if (AudioSystem* audio = AudioSystem::Current()) audio->setListenerVolume(volume);
}

bool AudioListener::pause() {
  AudioSystem* audio = AudioSystem::Current();
  return audio && audio->listenerPaused();
}

void AudioListener::setPause(bool paused) {
  if (AudioSystem* audio = AudioSystem::Current()) audio->setListenerPaused(paused);
}
