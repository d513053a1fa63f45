#pragma once

#include <optional>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EventArg.h"
#include "platform/engine/FieldCodec.h"

// A widget event: the operations bound to it in the scene file, called in order. A binding names
// a target object, a component type on it (or the object itself, for "SetActive") and an
// operation; an operation that takes an argument gets the one written in the file or, when the
// file gives none, the value the widget passes (a toggle's state, a slider's value).
class Event {
 public:
  struct Binding {
    Ref<SceneObject> target;
    const ComponentType* type = nullptr;  // null: the target object itself
    const ComponentType::Operation* operation = nullptr;
    std::optional<EventArg> arg;
  };

  void Invoke() const { Invoke(EventArg{}); }
  void Invoke(const EventArg& passed) const;

  void Add(Binding binding) { bindings_.push_back(std::move(binding)); }
  std::vector<Binding>& bindings() { return bindings_; }
  const std::vector<Binding>& bindings() const { return bindings_; }

  // The operations of a scene object itself.
  static const ComponentType& ObjectOperations();

 private:
  std::vector<Binding> bindings_;
};

template <>
struct FieldCodec<Event> {
  static void Read(const Json& j, Event& v, FieldReader& r);
  static FieldKind Kind() { return {"event"}; }
  static std::string Show(const Event& v);
};
