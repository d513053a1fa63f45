#include "platform/engine/ComponentRegistry.h"

#include <algorithm>

namespace {

template <class List>
auto FindNamed(const List& list, std::string_view name) -> decltype(&list.front()) {
  const auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

const ComponentType::Field* ComponentType::FindField(std::string_view fieldName) const {
  return FindNamed(fields, fieldName);
}

const ComponentType::Operation* ComponentType::FindOperation(std::string_view operationName) const {
  return FindNamed(operations, operationName);
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(ComponentType type) {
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
