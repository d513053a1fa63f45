#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"

// A typed look at a component without the language's cast on every call: each concrete component
// class gets a small number the first time it is seen, and whether (and at which address offset)
// a class is a T is worked out by one dynamic_cast per class and T, then read from a table. A
// lookup of a base class still finds derived components, and a cross-cast to an interface that
// is not a Component works the same way.
namespace component_class {

// The number of the concrete class `cls`, handed out in order of first use.
uint32_t IdOf(const std::type_info& cls);

inline constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
inline constexpr std::ptrdiff_t kNotOne = kUnknown + 1;

// Per thread, so that a worker's lookup never races the main thread's table.
template <class T>
std::vector<std::ptrdiff_t>& OffsetsTo() {
  thread_local std::vector<std::ptrdiff_t> offsets;
  return offsets;
}

template <class T>
std::ptrdiff_t OffsetOf(Component& c, uint32_t id, std::vector<std::ptrdiff_t>& offsets) {
  if (id >= offsets.size()) offsets.resize(id + 1, kUnknown);
  std::ptrdiff_t& offset = offsets[id];
  if (offset == kUnknown) {
    T* typed = dynamic_cast<T*>(&c);
    offset = typed ? reinterpret_cast<char*>(typed) - reinterpret_cast<char*>(&c) : kNotOne;
  }
  return offset;
}

}  // namespace component_class

// `c` as a T (its own class, a base of it or an interface it implements), or null.
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  auto& offsets = component_class::OffsetsTo<T>();
  const std::ptrdiff_t offset = component_class::OffsetOf<T>(*c, c->classId(), offsets);
  if (offset == component_class::kNotOne) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}
