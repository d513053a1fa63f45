#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

// What happened, in order, as "label.Hook" lines.
using Journal = std::vector<std::string>;

// Writes every lifecycle hook it receives into a journal.
class Recorder : public Component {
 public:
  std::string label;
  Journal* journal = nullptr;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Note(const std::string& what) { journal->push_back(label + "." + what); }
};

// A detached object carrying a recorder, ready to be added to the world.
std::unique_ptr<SceneObject> Recorded(const std::string& label, Journal& journal,
                                      bool active = true);

// Collects the diagnostic log for the lifetime of the object.
struct LogLines {
  std::vector<std::string> lines;
  Log::Capture capture{[this](std::string_view line) { lines.emplace_back(line); }};
};
