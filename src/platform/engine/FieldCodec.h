#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// Objects keep their keys in file order, so fields are read, and faults reported, in that order.
using Json = nlohmann::ordered_json;

// A refused scene file: the message names the file, the JSON pointer and the reason.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where reference paths of a file are looked up: the instance root for a prefab, the scene's
// roots when `root` is null.
struct RefScope {
  SceneObject* root = nullptr;
};

// A reference read from a file, bound once the whole scene is built. `bind` returns what the
// object found lacks ("no Collider"), or an empty string.
struct PendingRef {
  std::string where;  // "file: pointer" for the message
  std::string path;
  const RefScope* scope = nullptr;
  std::function<std::string(SceneObject*)> bind;
  const void* slot = nullptr;  // the storage it fills
};

// The state of reading one file: the pointer to the value being read, where references resolve.
class FieldReader {
 public:
  FieldReader(std::string file, std::string pointer, const RefScope* scope,
              std::vector<PendingRef>* refs)
      : file_(std::move(file)), pointer_(std::move(pointer)), scope_(scope), refs_(refs) {}

  [[noreturn]] void Fail(std::string_view reason) const;
  void Defer(std::string path, const void* slot, std::function<std::string(SceneObject*)> bind);
  // An override writes over values that may still wait for their references: a list that is
  // read again frees its old elements. Forgets the references bound for `bytes` at `begin`.
  void ForgetRefsInto(const void* begin, size_t bytes);
  void setOverriding(bool overriding) { overriding_ = overriding; }
  std::string where() const { return file_ + ": " + pointer_; }

  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }
  const RefScope* scope() const { return scope_; }
  std::vector<PendingRef>* refs() const { return refs_; }

  // Appends a step (an object key or an array index) to the pointer while in scope.
  class Step {
   public:
    Step(FieldReader& reader, std::string_view token);
    Step(FieldReader& reader, size_t index) : Step(reader, std::to_string(index)) {}
    ~Step() { reader_.pointer_.resize(length_); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    FieldReader& reader_;
    size_t length_;
  };

 private:
  std::string file_;
  std::string pointer_;
  const RefScope* scope_;
  std::vector<PendingRef>* refs_;
  bool overriding_ = false;
};

// Names of an enum's values, in value order:
//   template <> struct EnumNames<Gear> { static constexpr std::array names{"Drive", "Reverse"}; };
template <class E>
struct EnumNames;

template <class T>
struct FieldCodec;

// Every codec also tells the reference of components what it reads: `Kind()` names the type (with
// a record's members) and `Show(value)` writes a value as JSON text, the way a scene file writes
// it, so that defaults are read from the components themselves.
struct RecordMember;
struct FieldKind {
  FieldKind(std::string typeName = {});
  std::string name;
  std::vector<RecordMember> members;  // of a record, or of a list's records
};
struct RecordMember {
  std::string name;
  FieldKind kind;
  std::string fresh;  // shown from a default-constructed record
  std::string description;
};
// Defined once the member type is complete, which some compilers need for the list of members.
inline FieldKind::FieldKind(std::string typeName) : name(std::move(typeName)) {}

namespace field_codec {

int32_t ReadInt(const Json& json, const FieldReader& reader);
float ReadFloat(const Json& json, const FieldReader& reader);
bool ReadBool(const Json& json, const FieldReader& reader);
std::string ReadString(const Json& json, const FieldReader& reader);
// Exactly `count` numbers, or `altCount` when it is not zero.
std::vector<float> ReadFloats(const Json& json, const FieldReader& reader, size_t count,
                              size_t altCount, std::string_view expected);
size_t ReadEnum(const Json& json, const FieldReader& reader, const std::string_view* names,
                size_t count);
size_t ArraySize(const Json& json, const FieldReader& reader);
const Json& Element(const Json& json, size_t index);
// A path string or null; null leaves the reference empty.
void DeferRef(const Json& json, FieldReader& reader, const void* slot,
              std::function<std::string(SceneObject*)> bind);
// Calls `read(key, value)` for every member of a JSON object; fails on anything else.
void ForEachMember(const Json& json, FieldReader& reader,
                   const std::function<void(const std::string& key, const Json& value)>& read);
std::string_view TypeNameOf(const std::type_info& cls);
// The registered name of a component class, or its C++ name (a base such as Collider).
std::string ClassName(const std::type_info& cls);

std::string ShowInt(int32_t value);
// The shortest text that reads back as the same float.
std::string ShowFloat(float value);
std::string ShowBool(bool value);
std::string ShowString(std::string_view value);
std::string ShowFloats(const float* values, size_t count);
std::string ShowList(const std::vector<std::string>& shown);
std::string ShowObject(const std::vector<std::pair<std::string, std::string>>& shown);
// A shared resource (clip, material, sprite) by its name, or null.
std::string ShowNamed(const std::string* name);

}  // namespace field_codec

template <>
struct FieldCodec<int32_t> {
  static void Read(const Json& j, int32_t& v, FieldReader& r) { v = field_codec::ReadInt(j, r); }
  static FieldKind Kind() { return {"int"}; }
  static std::string Show(int32_t v) { return field_codec::ShowInt(v); }
};
template <>
struct FieldCodec<float> {
  static void Read(const Json& j, float& v, FieldReader& r) { v = field_codec::ReadFloat(j, r); }
  static FieldKind Kind() { return {"float"}; }
  static std::string Show(float v) { return field_codec::ShowFloat(v); }
};
template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& v, FieldReader& r) { v = field_codec::ReadBool(j, r); }
  static FieldKind Kind() { return {"bool"}; }
  static std::string Show(bool v) { return field_codec::ShowBool(v); }
};
template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& v, FieldReader& r) {
    v = field_codec::ReadString(j, r);
  }
  static FieldKind Kind() { return {"string"}; }
  static std::string Show(const std::string& v) { return field_codec::ShowString(v); }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  static void Read(const Json& j, glm::vec<N, float, glm::defaultp>& v, FieldReader& r) {
    static const std::string expected = "expected an array of " + std::to_string(N) + " numbers";
    const std::vector<float> values = field_codec::ReadFloats(j, r, N, 0, expected);
    for (glm::length_t i = 0; i < N; ++i) v[i] = values[static_cast<size_t>(i)];
  }
  static FieldKind Kind() { return {"vector of " + std::to_string(N)}; }
  static std::string Show(const glm::vec<N, float, glm::defaultp>& v) {
    return field_codec::ShowFloats(&v[0], N);
  }
};

template <>
struct FieldCodec<glm::quat> {
  static void Read(const Json& j, glm::quat& v, FieldReader& r);
  static FieldKind Kind() { return {"rotation (Euler degrees)"}; }
  static std::string Show(const glm::quat& v);
};

template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& v, FieldReader& r);
  static FieldKind Kind() { return {"colour"}; }
  static std::string Show(const Color& v);
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
  static void Read(const Json& j, E& v, FieldReader& r) {
    constexpr auto& names = EnumNames<E>::names;
    static const std::array<std::string_view, names.size()> views = [] {
      // Named again rather than captured: some compilers refuse the capture of a constant.
      constexpr auto& listed = EnumNames<E>::names;
      std::array<std::string_view, listed.size()> out{};
      for (size_t i = 0; i < listed.size(); ++i) out[i] = listed[i];
      return out;
    }();
    v = static_cast<E>(field_codec::ReadEnum(j, r, views.data(), views.size()));
  }
  static FieldKind Kind() {
    std::string name = "one of";
    for (const char* value : EnumNames<E>::names)
      name.append(name.size() > 6 ? ", " : " ").append(value);
    return {name};
  }
  static std::string Show(E v) {
    return field_codec::ShowString(EnumNames<E>::names[static_cast<size_t>(v)]);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, FieldReader& r) {
    const size_t count = field_codec::ArraySize(j, r);
    r.ForgetRefsInto(v.data(), v.size() * sizeof(T));
    v.clear();
    v.resize(count);
    for (size_t i = 0; i < count; ++i) {
      FieldReader::Step step(r, i);
      FieldCodec<T>::Read(field_codec::Element(j, i), v[i], r);
    }
  }
  static FieldKind Kind() {
    FieldKind kind = FieldCodec<T>::Kind();
    kind.name = "list of " + kind.name;
    return kind;
  }
  static std::string Show(const std::vector<T>& v) {
    std::vector<std::string> shown;
    for (const T& element : v) shown.push_back(FieldCodec<T>::Show(element));
    return field_codec::ShowList(shown);
  }
};

// References bind after the whole scene is built, so they may point forward in the file. The
// bound object lives in the same vector element or field, which must not move until then:
// lists of references are sized before any element is read.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, FieldReader& r) {
    v = nullptr;
    Ref<T>* target = &v;
    r.ForgetRefsInto(target, sizeof *target);
    field_codec::DeferRef(j, r, target, [target](SceneObject* object) -> std::string {
      if constexpr (std::is_same_v<T, SceneObject>) {
        *target = object;
        return {};
      } else {
        T* typed = object->GetComponent<T>();
        if (!typed) return "no " + std::string(field_codec::TypeNameOf(typeid(T)));
        *target = typed;
        return {};
      }
    });
  }
  static FieldKind Kind() {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return {"object"};
    } else {
      return {field_codec::ClassName(typeid(T))};
    }
  }
  // A reference is a path only in its file; once bound it is an object, shown by name.
  static std::string Show(const Ref<T>& v) {
    if (!v) return "null";
    if constexpr (std::is_same_v<T, SceneObject>) {
      return field_codec::ShowString(v->name());
    } else {
      return field_codec::ShowString(v->sceneObject().name());
    }
  }
};

// Plain records nested in a component (a group of settings) read as JSON objects by field name;
// fields not in the file keep their values. Describe one next to its struct, each field with its
// one-line meaning for the reference of components:
//   template <> struct RecordFields<FuelSystem> {
//     static constexpr std::tuple list{
//         RecordField{"FualInterval", &FuelSystem::FualInterval, "Seconds per point of fuel."}};
//   };
template <class T, class F>
struct RecordField {
  constexpr RecordField(const char* fieldName, F T::*field, const char* meaning = "")
      : name(fieldName), member(field), description(meaning) {}
  const char* name;
  F T::*member;
  const char* description;
};

template <class T>
struct RecordFields;

template <class T>
concept Record = requires {
  RecordFields<T>::list;
};

template <Record T>
struct FieldCodec<T> {
  static void Read(const Json& j, T& v, FieldReader& r) {
    field_codec::ForEachMember(j, r, [&](const std::string& key, const Json& value) {
      const bool known = std::apply(
          [&](const auto&... fields) { return (ReadIfNamed(fields, key, value, v, r) || ...); },
          RecordFields<T>::list);
      if (!known) r.Fail("unknown field '" + key + "'");
    });
  }
  static FieldKind Kind() {
    const T fresh{};
    FieldKind kind{"record"};
    std::apply(
        [&](const auto&... fields) {
          (kind.members.push_back(
               {fields.name, KindOf(fields), ShowOf(fields, fresh), fields.description}),
           ...);
        },
        RecordFields<T>::list);
    return kind;
  }
  static std::string Show(const T& v) {
    std::vector<std::pair<std::string, std::string>> shown;
    std::apply(
        [&](const auto&... fields) { (shown.emplace_back(fields.name, ShowOf(fields, v)), ...); },
        RecordFields<T>::list);
    return field_codec::ShowObject(shown);
  }

 private:
  template <class F>
  static bool ReadIfNamed(const RecordField<T, F>& field, const std::string& key, const Json& value,
                          T& v, FieldReader& r) {
    if (key != field.name) return false;
    FieldCodec<F>::Read(value, v.*field.member, r);
    return true;
  }
  template <class F>
  static FieldKind KindOf(const RecordField<T, F>&) {
    return FieldCodec<F>::Kind();
  }
  template <class F>
  static std::string ShowOf(const RecordField<T, F>& field, const T& v) {
    return FieldCodec<F>::Show(v.*field.member);
  }
};
