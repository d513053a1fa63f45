#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EventArg.h"
#include "platform/engine/FieldCodec.h"

class Component;

// What a scene file may set on a component type: its fields by name, and the public operations
// that widget events may call by name. Each carries the one-line description that the reference
// of components (docs/components.md) prints beside its type and default.
struct ComponentType {
  struct Field {
    std::string name;
    std::function<void(Component&, const Json&, FieldReader&)> read;
    std::string description;
    FieldKind (*kind)() = nullptr;
    std::function<std::string(const Component&)> show;  // the value as JSON text
  };
  struct Operation {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const EventArg&)> invoke;
    std::string description;
  };

  std::string name;
  std::string description;
  std::string folder;  // of its source under src/, e.g. "platform/ui"
  std::type_index cls = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<Field> fields;
  std::vector<Operation> operations;

  const Field* FindField(std::string_view fieldName) const;
  const Operation* FindOperation(std::string_view operationName) const;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  // A duplicate (type name, class, or a field or operation name within the type) would silently
  // shadow another registration, so it stops the program at start-up with one log line.
  void Add(ComponentType type);
  // Why `type` cannot be added, or an empty string.
  std::string Refusal(const ComponentType& type) const;
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* FindByClass(std::type_index cls) const;
  // Every registered type, sorted by name.
  std::vector<const ComponentType*> Types() const;

 private:
  std::vector<std::unique_ptr<ComponentType>> types_;  // stable addresses
  std::unordered_map<std::string_view, const ComponentType*> byName_;
  std::unordered_map<std::type_index, const ComponentType*> byClass_;
};

// Describes one component type; used inside the registration next to the class.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class F>
  TypeBuilder& Field(std::string name, F T::*member, std::string description = {}) {
    type_.fields.push_back({std::move(name),
                            [member](Component& c, const Json& json, FieldReader& reader) {
                              FieldCodec<F>::Read(json, static_cast<T&>(c).*member, reader);
                            },
                            std::move(description), &FieldCodec<F>::Kind,
                            [member](const Component& c) {
                              return FieldCodec<F>::Show(static_cast<const T&>(c).*member);
                            }});
    return *this;
  }

  template <class R>
  TypeBuilder& Operation(std::string name, R (T::*method)(), std::string description = {}) {
    type_.operations.push_back(
        {std::move(name), ArgKind::None,
         [method](Component& c, const EventArg&) { (static_cast<T&>(c).*method)(); },
         std::move(description)});
    return *this;
  }

  template <class R, class A>
  TypeBuilder& Operation(std::string name, R (T::*method)(A), std::string description = {}) {
    using Arg = std::remove_cvref_t<A>;
    type_.operations.push_back({std::move(name), ArgTraits<Arg>::kind,
                                [method](Component& c, const EventArg& arg) {
                                  (static_cast<T&>(c).*method)(ArgTraits<Arg>::From(arg));
                                },
                                std::move(description)});
    return *this;
  }

 private:
  ComponentType& type_;
};

namespace component_registry {
// "platform/ui" for a source file under src/platform/ui/.
std::string FolderOf(std::string_view sourceFile);
}  // namespace component_registry

// Registers T under `name` at start-up, with what it does and what each field and operation means:
//   const ComponentRegistration<Timer> registration("Timer", "Shows the time spent on the level.",
//                                                   [](auto& type) {
//     type.Field("timerLabel", &Timer::timerLabel, "The text that shows the time.");
//   });
// A registration without descriptions still works; the test of the reference names what it lacks.
template <class T>
struct ComponentRegistration {
  template <class Describe>
  ComponentRegistration(std::string name, Describe describe, const char* file = __builtin_FILE())
      : ComponentRegistration(std::move(name), std::string(), describe, file) {}

  template <class Describe>
  ComponentRegistration(std::string name, std::string description, Describe describe,
                        const char* file = __builtin_FILE()) {
    ComponentType type;
    type.name = std::move(name);
    type.description = std::move(description);
    type.folder = component_registry::FolderOf(file);
    type.cls = typeid(T);
    type.create = []() -> std::unique_ptr<Component> {
      auto component = std::make_unique<T>();
      static_cast<Component&>(*component).frameHooks_ = FrameHooksOf<T>();
      return component;
    };
    TypeBuilder<T> builder(type);
    describe(builder);
    ComponentRegistry::Instance().Add(std::move(type));
  }
};
