/*
 * Builds a scene object whose recorder keeps a plain pointer to the journal, which must therefore
 * outlive it.
 */
#include "Journal.h"

std::unique_ptr<SceneObject> Recorded(const std::string& label, Journal& journal, bool active) {
  auto object = std::make_unique<SceneObject>(label);
  auto& recorder = object->AddComponent<Recorder>();
  recorder.label = label;
  recorder.journal = &journal;
  object->SetActive(active);
  return object;
}
