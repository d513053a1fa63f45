/*
 * Turns the bindings written in a scene file into calls on scene objects. Reading resolves type
 * and operation names to pointers at once, while target objects and object arguments are filled in
 * later through deferred references. Invoking walks the bindings in order, picks each argument,
 * checks its kind and runs the call; a mismatch or a standard exception is logged and the
 * remaining bindings still run.
 */
#include "platform/engine/Event.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace {

// The object's own operations are invoked on the object, so their entries carry no call.
const ComponentType& MakeObjectOperations() {
  // Built once and never changed: bindings keep pointers to this type and its operation, and it is
  // told apart from component types by its address.
  static ComponentType type = [] {
    ComponentType t;
    t.name = "SceneObject";
    t.description = "Any object of a scene.";
    t.operations.push_back(
        {"SetActive", ArgKind::Bool, {}, "Shows (true) or hides (false) the object."});
    return t;
  }();
  return type;
}

// Relies on Invoke having matched the kinds, so the bool is there to get. The object branch does
// not look at which operation was bound; a second object operation would need a choice here.
void Call(const Event::Binding& binding, SceneObject& target, const EventArg& arg) {
  if (binding.type == &Event::ObjectOperations()) {
    target.SetActive(std::get<bool>(arg));
    return;
  }
  Component* component = target.GetComponent(binding.type);
  if (!component) return;
  binding.operation->invoke(*component, arg);
}

}  // namespace

const ComponentType& Event::ObjectOperations() {
  return MakeObjectOperations();
}

void Event::Invoke(const EventArg& passed) const {
  for (const Binding& binding : bindings_) {
    SceneObject* target = binding.target.get();
    // An object handed to Engine::Destroy still receives calls until the deferred destroys mark it
    // at the end of the frame.
    if (!target || target->destroyPending()) continue;
    // A fixed argument wins over the passed one. With none, a float passed to SetActive logs
    // "SceneObject.SetActive: expected a bool argument, got a number" and the next binding runs.
    const EventArg& arg = binding.arg ? *binding.arg : passed;
    const ArgKind wanted = binding.operation->arg;
    const std::string label = binding.type->name + "." + binding.operation->name;
    if (wanted != ArgKind::None && KindOf(arg) != wanted) {
      Log::Write(label + ": expected " + ArgKindName(wanted) + " argument, got " +
                 ArgKindName(KindOf(arg)));
      continue;
    }
    try {
      Call(binding, *target, arg);
    } catch (const std::exception& e) {
      Log::Write(label + ": " + e.what());
    }
  }
}

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no";
    case ArgKind::Int:
      return "an integer";
    case ArgKind::Float:
      return "a number";
    case ArgKind::String:
      return "a string";
    case ArgKind::Bool:
      return "a bool";
    case ArgKind::Object:
      return "an object";
  }
  return "an unknown";
}

namespace {

const ComponentType& ReadBindingType(const Json& binding, FieldReader& r) {
  FieldReader::Step step(r, "component");
  const auto it = binding.find("component");
  if (it == binding.end()) r.Fail("missing component type");
  const std::string name = field_codec::ReadString(*it, r);
  // Matched before the registry is asked, so a component registered under this same name could not
  // be bound.
  if (name == Event::ObjectOperations().name) return Event::ObjectOperations();
  const ComponentType* type = ComponentRegistry::Instance().Find(name);
  if (!type) r.Fail("unknown component type '" + name + "'");
  return *type;
}

const ComponentType::Operation& ReadOperation(const Json& binding, const ComponentType& type,
                                              FieldReader& r) {
  FieldReader::Step step(r, "op");
  const auto it = binding.find("op");
  if (it == binding.end()) r.Fail("missing operation");
  const std::string name = field_codec::ReadString(*it, r);
  const ComponentType::Operation* op = type.FindOperation(name);
  if (!op) r.Fail("unknown operation '" + name + "' of " + type.name);
  return *op;
}

EventArg ReadArg(const Json& json, ArgKind kind, FieldReader& r, Event::Binding& binding) {
  switch (kind) {
    case ArgKind::None:
      r.Fail("the operation takes no argument");
    case ArgKind::Int:
      return field_codec::ReadInt(json, r);
    case ArgKind::Float:
      return field_codec::ReadFloat(json, r);
    case ArgKind::String:
      return field_codec::ReadString(json, r);
    case ArgKind::Bool:
      return field_codec::ReadBool(json, r);
    case ArgKind::Object:
      break;
  }
  // Must run after ReadBinding has stored the empty reference returned below, which would
  // otherwise overwrite the resolved object.
  field_codec::DeferRef(json, r, &binding, [&binding](SceneObject* object) {
    binding.arg = Ref<SceneObject>(object);
    return std::string();
  });
  return Ref<SceneObject>();
}

void ReadBinding(const Json& json, Event::Binding& binding, FieldReader& r) {
  if (!json.is_object()) r.Fail("expected a binding {\"target\", \"component\", \"op\", \"arg\"}");
  for (const auto& [key, value] : json.items()) {
    if (key != "target" && key != "component" && key != "op" && key != "arg") {
      FieldReader::Step step(r, key);
      r.Fail("unknown key '" + key + "'");
    }
  }
  // The order matters: the type decides which operations exist, and the operation decides how the
  // argument is read.
  const ComponentType& type = ReadBindingType(json, r);
  binding.type = &type;
  binding.operation = &ReadOperation(json, type, r);
  {
    FieldReader::Step step(r, "target");
    const auto target = json.find("target");
    if (target == json.end() || target->is_null()) r.Fail("missing target object");
    const bool onObject = &type == &Event::ObjectOperations();
    field_codec::DeferRef(*target, r, &binding,
                          [&binding, onObject](SceneObject* object) -> std::string {
                            // Whether the target has the component can be told only once the
                            // object is known; a non-empty result is the complaint.
                            if (!onObject && !object->GetComponent(binding.type)) {
                              return "no " + binding.type->name;
                            }
                            binding.target = object;
                            return {};
                          });
  }
  // Without this key the argument stays unset, and Invoke hands on the event's own.
  if (const auto arg = json.find("arg"); arg != json.end()) {
    FieldReader::Step step(r, "arg");
    binding.arg = ReadArg(*arg, binding.operation->arg, r, binding);
  }
}

}  // namespace

void FieldCodec<Event>::Read(const Json& j, Event& v, FieldReader& r) {
  const size_t count = field_codec::ArraySize(j, r);
  auto& bindings = v.bindings();
  // Reading the field again discards the old bindings, so references still waiting to be written
  // into that byte range are dropped first.
  r.ForgetRefsInto(bindings.data(), bindings.size() * sizeof(Event::Binding));
  bindings.clear();
  // Sized in full before reading, because the deferred callbacks hold references to the elements
  // and growing the list one by one could move them.
  bindings.resize(count);
  for (size_t i = 0; i < count; ++i) {
    FieldReader::Step step(r, i);
    ReadBinding(j[i], bindings[i], r);
  }
}

std::string FieldCodec<Event>::Show(const Event& v) {
  std::vector<std::string> shown;
  for (const Event::Binding& binding : v.bindings()) {
    shown.push_back(field_codec::ShowObject({
        {"target", FieldCodec<Ref<SceneObject>>::Show(binding.target)},
        {"component", field_codec::ShowString(binding.type ? binding.type->name : "SceneObject")},
        {"op", field_codec::ShowString(binding.operation->name)},
    }));
  }
  return field_codec::ShowList(shown);
}
