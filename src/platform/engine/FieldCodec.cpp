/*
 * Checks JSON values from a scene file, converts them to C++ fields, and turns field values back
 * into JSON text. The codec templates of the header call the Read functions with a FieldReader,
 * whose pointer grows and shrinks through Step as reading goes down into objects and arrays. A
 * value of the wrong kind or range ends the read through Fail, which throws a SceneError carrying
 * that pointer. References are only queued here: Defer stores the path, the slot to fill and the
 * callback that binds it.
 */
#include "platform/engine/FieldCodec.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Transform.h"

namespace {

// JSON pointer tokens escape '~' and '/'.
void AppendToken(std::string& pointer, std::string_view token) {
  // The separator comes before each token, so the key "a/b" under "/x" gives "/x/a~1b".
  pointer += '/';
  for (char c : token) {
    if (c == '~') {
      pointer += "~0";
    } else if (c == '/') {
      pointer += "~1";
    } else {
      pointer += c;
    }
  }
}

}  // namespace

void FieldReader::Fail(std::string_view reason) const {
  throw SceneError(where() + ": " + std::string(reason));
}

void FieldReader::Defer(std::string path, const void* slot,
                        std::function<std::string(SceneObject*)> bind) {
  // The position is stored as text now, because the pointer will have moved on when the reference
  // is bound.
  refs_->push_back({where(), std::move(path), scope_, std::move(bind), slot});
}

// Entries are matched by slot address over a half-open range, so call this while the old storage
// still stands; the vector codec does so before clear().
void FieldReader::ForgetRefsInto(const void* begin, size_t bytes) {
  if (!overriding_ || bytes == 0) return;
  const auto* first = static_cast<const char*>(begin);
  std::erase_if(*refs_, [&](const PendingRef& ref) {
    const auto* slot = static_cast<const char*>(ref.slot);
    return slot >= first && slot < first + bytes;
  });
}

// The length is taken before the token is appended, and the destructor cuts the pointer back to
// it, so nested steps must end in reverse order.
FieldReader::Step::Step(FieldReader& reader, std::string_view token)
    : reader_(reader), length_(reader.pointer_.size()) {
  AppendToken(reader.pointer_, token);
}

namespace field_codec {

int32_t ReadInt(const Json& json, const FieldReader& reader) {
  // Unsigned values are tested first: 18446744073709551615 read as int64_t would become -1 and
  // pass the range check below.
  if (json.is_number_unsigned()) {
    const uint64_t value = json.get<uint64_t>();
    if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      reader.Fail("integer out of range");
    }
    return static_cast<int32_t>(value);
  }
  // A number written with a fraction, even 3.0, is not an integer here and is refused.
  if (!json.is_number_integer()) reader.Fail("expected an integer");
  const int64_t value = json.get<int64_t>();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    reader.Fail("integer out of range");
  }
  return static_cast<int32_t>(value);
}

float ReadFloat(const Json& json, const FieldReader& reader) {
  if (!json.is_number()) reader.Fail("expected a number");
  const double value = json.get<double>();
  // Checked while still a double, since converting a value beyond float's range, such as 1e39, is
  // undefined.
  if (std::abs(value) > std::numeric_limits<float>::max()) reader.Fail("number out of range");
  return static_cast<float>(value);
}

bool ReadBool(const Json& json, const FieldReader& reader) {
  if (!json.is_boolean()) reader.Fail("expected true or false");
  return json.get<bool>();
}

std::string ReadString(const Json& json, const FieldReader& reader) {
  if (!json.is_string()) reader.Fail("expected a string");
  return json.get<std::string>();
}

std::vector<float> ReadFloats(const Json& json, const FieldReader& reader, size_t count,
                              size_t altCount, std::string_view expected) {
  // An altCount of 0 means no second size; without that test an empty array would match it.
  const bool sized =
      json.is_array() && (json.size() == count || (altCount && json.size() == altCount));
  if (!sized) reader.Fail(expected);
  std::vector<float> values;
  values.reserve(json.size());
  for (const Json& element : json) {
    // Tested here so that a wrong element is reported with the caller's description of the whole
    // array.
    if (!element.is_number()) reader.Fail(expected);
    values.push_back(ReadFloat(element, reader));
  }
  return values;
}

// Returns the position in `names`, which the enum codec casts straight to the enum, so names must
// follow the values from 0 without gaps.
size_t ReadEnum(const Json& json, const FieldReader& reader, const std::string_view* names,
                size_t count) {
  if (json.is_string()) {
    const std::string& name = json.get_ref<const std::string&>();
    for (size_t i = 0; i < count; ++i) {
      if (names[i] == name) return i;
    }
  }
  // The list of names is spelled out only for the message of a refused file.
  std::string expected = "expected one of";
  for (size_t i = 0; i < count; ++i) expected += (i ? ", \"" : " \"") + std::string(names[i]) + '"';
  reader.Fail(expected);
}

size_t ArraySize(const Json& json, const FieldReader& reader) {
  if (!json.is_array()) reader.Fail("expected an array");
  return json.size();
}

// The index is not checked; callers keep it below ArraySize.
const Json& Element(const Json& json, size_t index) {
  return json[index];
}

void DeferRef(const Json& json, FieldReader& reader, const void* slot,
              std::function<std::string(SceneObject*)> bind) {
  // Nothing is queued for null; the Ref codec has already cleared the reference.
  if (json.is_null()) return;
  if (!json.is_string() || json.get_ref<const std::string&>().empty()) {
    reader.Fail("expected an object path or null");
  }
  reader.Defer(json.get<std::string>(), slot, std::move(bind));
}

void ForEachMember(const Json& json, FieldReader& reader,
                   const std::function<void(const std::string& key, const Json& value)>& read) {
  if (!json.is_object()) reader.Fail("expected an object of fields");
  for (const auto& [key, value] : json.items()) {
    // Lives for one turn of the loop, so a failure inside `read` names this member and the next
    // key starts from the parent's pointer.
    FieldReader::Step step(reader, key);
    read(key, value);
  }
}

std::string_view TypeNameOf(const std::type_info& cls) {
  const ComponentType* type = ComponentRegistry::Instance().FindByClass(cls);
  return type ? std::string_view(type->name) : std::string_view("matching component");
}

}  // namespace field_codec

void FieldCodec<glm::quat>::Read(const Json& j, glm::quat& v, FieldReader& r) {
  const std::vector<float> values = field_codec::ReadFloats(
      j, r, 3, 4, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
  if (values.size() == 3) {
    v = Transform::FromEuler({values[0], values[1], values[2]});
    return;
  }
  // The file puts w last, while this constructor takes it first.
  const glm::quat q(values[3], values[0], values[1], values[2]);
  // Other lengths are accepted and scaled to one: [0, 0, 0, 2] becomes [0, 0, 0, 1].
  if (glm::length(q) < 1e-6f) r.Fail("a rotation quaternion cannot be zero");
  v = glm::normalize(q);
}

void FieldCodec<Color>::Read(const Json& j, Color& v, FieldReader& r) {
  const std::vector<float> values =
      field_codec::ReadFloats(j, r, 3, 4, "expected a colour [r, g, b] or [r, g, b, a]");
  v = {values[0], values[1], values[2], values.size() == 4 ? values[3] : 1.0f};
}

namespace field_codec {

std::string ClassName(const std::type_info& cls) {
  if (const ComponentType* type = ComponentRegistry::Instance().FindByClass(cls)) return type->name;
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free; on failure the raw type name
  // is returned.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(cls.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 ? std::string(demangled.get()) : std::string(cls.name());
}

std::string ShowInt(int32_t value) {
  return std::to_string(value);
}

std::string ShowFloat(float value) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(value)) return "null";
  char text[32];
  if (value == 0.0f) return "0";  // also -0, which rotations give back
  // Whole numbers as such: the shortest "%g" of 40 is "4e+01".
  if (std::abs(value) < 1e7f && value == std::trunc(value)) {
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
  }
  // Adds digits until the text parses back to the same float: 0.1f stops at one digit. Nine digits
  // are enough for every float, which bounds the loop.
  for (int digits = 1;; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (digits >= std::numeric_limits<float>::max_digits10 || std::strtof(text, nullptr) == value) {
      return text;
    }
  }
}

std::string ShowBool(bool value) {
  return value ? "true" : "false";
}

std::string ShowString(std::string_view value) {
  // Dumping adds the quotes and escapes; it throws on text that is not valid UTF-8.
  return Json(std::string(value)).dump();
}

std::string ShowFloats(const float* values, size_t count) {
  std::vector<std::string> shown;
  for (size_t i = 0; i < count; ++i) shown.push_back(ShowFloat(values[i]));
  return ShowList(shown);
}

std::string ShowList(const std::vector<std::string>& shown) {
  std::string text = "[";
  for (const std::string& element : shown) text.append(text.size() > 1 ? ", " : "").append(element);
  return text.append("]");
}

std::string ShowObject(const std::vector<std::pair<std::string, std::string>>& shown) {
  std::string text = "{";
  for (const auto& [name, value] : shown) {
    // Values must already be JSON text and go in unchanged; only names are quoted here.
    text.append(text.size() > 1 ? ", " : "").append(ShowString(name)).append(": ").append(value);
  }
  return text.append("}");
}

std::string ShowNamed(const std::string* name) {
  return name ? ShowString(*name) : "null";
}

}  // namespace field_codec

std::string FieldCodec<glm::quat>::Show(const glm::quat& v) {
  const glm::vec3 degrees = Transform::ToEuler(v);
  return field_codec::ShowFloats(&degrees[0], 3);
}

// Alpha is written even when it is 1, so a colour read from three numbers shows four.
std::string FieldCodec<Color>::Show(const Color& v) {
  const float values[] = {v.r, v.g, v.b, v.a};
  return field_codec::ShowFloats(values, 4);
}
