/*
 * Defines the value an event hands to an operation, and ArgTraits, which links a C++ parameter
 * type to its ArgKind and takes the value out of the variant.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// The one argument an event may pass to an operation.
enum class ArgKind : uint8_t { None, Int, Float, String, Bool, Object };

using EventArg = std::variant<std::monostate, int32_t, float, std::string, bool, Ref<SceneObject>>;

constexpr ArgKind KindOf(const EventArg& arg) {
  // Works only while ArgKind and the variant list their kinds in the same order: a bool is
  // alternative 4 and ArgKind::Bool is 4.
  return static_cast<ArgKind>(arg.index());
}

const char* ArgKindName(ArgKind kind);

template <class A>
struct ArgTraits;

template <class Stored, ArgKind Kind>
struct StoredArg {
  static constexpr ArgKind kind = Kind;
  // An argument of another kind gives a default value such as 0 or an empty string, not an
  // exception.
  static Stored From(const EventArg& arg) {
    const Stored* value = std::get_if<Stored>(&arg);
    return value ? *value : Stored{};
  }
};

template <>
struct ArgTraits<int32_t> : StoredArg<int32_t, ArgKind::Int> {};
template <>
struct ArgTraits<float> : StoredArg<float, ArgKind::Float> {};
template <>
struct ArgTraits<bool> : StoredArg<bool, ArgKind::Bool> {};
template <>
struct ArgTraits<std::string> : StoredArg<std::string, ArgKind::String> {};
template <>
struct ArgTraits<std::string_view> {
  static constexpr ArgKind kind = ArgKind::String;
  // The view points into the string held by the argument, so it must not outlive it.
  static std::string_view From(const EventArg& arg) {
    const std::string* value = std::get_if<std::string>(&arg);
    return value ? std::string_view(*value) : std::string_view();
  }
};
template <>
struct ArgTraits<SceneObject*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static SceneObject* From(const EventArg& arg) {
    const Ref<SceneObject>* value = std::get_if<Ref<SceneObject>>(&arg);
    return value ? value->get() : nullptr;
  }
};
