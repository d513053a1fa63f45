/*
 * Holds the component types registered before main and finds them by name or by C++ class. Add
 * passes each type through Refusal and aborts on a clash, so a name or class leads to one type.
 * The list owns the types while two maps point into it. ComponentType's own lookups search its
 * fields and operations, and FolderOf derives a folder from a source path.
 */
#include "platform/engine/ComponentRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/engine/Log.h"

namespace {

// A linear search that returns a pointer into the list itself, or null; the pointer lasts as long
// as the list is left unchanged.
template <class List>
auto FindNamed(const List& list, std::string_view name) -> decltype(&list.front()) {
  const auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
  return it == list.end() ? nullptr : &*it;
}

// The first name that appears twice in a list of fields or operations, or null.
template <class List>
const std::string* Repeated(const List& list) {
  std::set<std::string_view> seen;
  for (const auto& entry : list) {
    // insert reports false when the name is already in the set, so the second of the pair is
    // returned.
    if (!seen.insert(entry.name).second) return &entry.name;
  }
  return nullptr;
}

}  // namespace

const ComponentType::Field* ComponentType::FindField(std::string_view fieldName) const {
  return FindNamed(fields, fieldName);
}

const ComponentType::Operation* ComponentType::FindOperation(std::string_view operationName) const {
  return FindNamed(operations, operationName);
}

// Built on the first call, so registrations in different source files can use it whatever order
// their statics are initialised in.
ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

// Gives the reason the type cannot be added, or an empty string if it can. It reads the maps as
// they stand, so it must run before the type is stored.
std::string ComponentRegistry::Refusal(const ComponentType& type) const {
  const std::string prefix = "component type '" + type.name + "'";
  if (Find(type.name)) return prefix + " is registered twice";
  if (const ComponentType* same = FindByClass(type.cls)) {
    return prefix + " registers the class of '" + same->name + "' again";
  }
  if (const std::string* field = Repeated(type.fields)) {
    return prefix + ": field '" + *field + "' is registered twice";
  }
  if (const std::string* operation = Repeated(type.operations)) {
    return prefix + ": operation '" + *operation + "' is registered twice";
  }
  return {};
}

void ComponentRegistry::Add(ComponentType type) {
  if (const std::string refusal = Refusal(type); !refusal.empty()) {
    // Registrations run before main: there is no caller to hand the fault to.
    Log::Write("cannot register the component types: " + refusal);
    std::abort();
  }
  // Each type has its own allocation, so pointers in the maps and with callers stay valid when the
  // vector grows.
  types_.push_back(std::make_unique<ComponentType>(std::move(type)));
  const ComponentType* added = types_.back().get();
  byName_[added->name] = added;
  byClass_[added->cls] = added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::FindByClass(std::type_index cls) const {
  const auto it = byClass_.find(cls);
  return it == byClass_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::Types() const {
  std::vector<const ComponentType*> types;
  for (const auto& type : types_) types.push_back(type.get());
  // Sorted by name, because the order of registration across source files is not fixed.
  std::sort(types.begin(), types.end(),
            [](const ComponentType* a, const ComponentType* b) { return a->name < b->name; });
  return types;
}

namespace component_registry {

// "src/platform/car/CarLights.cpp" gives "platform/car". A path without a src folder, or a file
// directly in src, gives an empty string.
std::string FolderOf(std::string_view sourceFile) {
  // The path after the last folder named "src".
  size_t start = 0;
  // Searching from the end lets a checkout that itself lies below another src folder still work:
  // "/a/src/b/src/c/D.cpp" gives "c".
  if (const size_t nested = sourceFile.rfind("/src/"); nested != std::string_view::npos) {
    start = nested + 5;
  } else if (sourceFile.starts_with("src/")) {
    start = 4;
  } else {
    return {};
  }
  const std::string_view path = sourceFile.substr(start);
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
}

}  // namespace component_registry
