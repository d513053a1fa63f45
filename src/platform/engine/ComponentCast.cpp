/*
 * Numbers classes from 0 in order of first use, under a lock so that all threads agree.
 */
#include "platform/engine/ComponentCast.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

uint32_t component_class::IdOf(const std::type_info& cls) {
  static std::mutex mutex;
  static std::unordered_map<std::type_index, uint32_t> ids;
  const std::lock_guard lock(mutex);
  return ids.try_emplace(cls, static_cast<uint32_t>(ids.size())).first->second;
}
