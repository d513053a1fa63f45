/*
 * Carries typed keys to the preferences store and builds the names of indexed ones. Each read or
 * write asks for the current store and picks the Prefs method through Access by the key's value
 * type. The names built here are what saves are looked up by, so a change in how they are joined
 * would leave existing values unfound.
 */
#include "state/SavedKeys.h"

#include "platform/engine/KitKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace keys {
namespace {

// The kits remember what they keep for the player under the game's names, from the first scene.
const bool kitKeysNamed =
    (KitKeys::Get() = {std::string(ScreenFullScreen.name), std::string(CameraChoice.name),
                       std::string(PendingNotifications.name)},
     true);

// The store's reader and writer for each value type.
template <class Value>
struct Access;

// The primary template has no body, so a key of a type without a specialisation fails to compile
// instead of being stored wrongly.
template <>
struct Access<int32_t> {
  static constexpr auto get = &Prefs::GetInt;
  static constexpr auto set = &Prefs::SetInt;
};

template <>
struct Access<float> {
  static constexpr auto get = &Prefs::GetFloat;
  static constexpr auto set = &Prefs::SetFloat;
};

template <>
struct Access<std::string> {
  static constexpr auto get = &Prefs::GetString;
  static constexpr auto set = &Prefs::SetString;
};

}  // namespace

template <class Value, class Param>
Value TypedKey<Value, Param>::Get(Param defaultValue) const {
  const Prefs* prefs = Prefs::Current();
  // The default may be of another type than the result: string keys take a string_view and return
  // a string of their own.
  if (prefs == nullptr) return Value(defaultValue);
  return (prefs->*Access<Value>::get)(name, defaultValue);
}

template <class Value, class Param>
void TypedKey<Value, Param>::Set(Param value) const {
  Prefs* prefs = Prefs::Current();
  if (prefs == nullptr) {
    Log::Write("Prefs: no store is open; dropped the write of \"" + std::string(name) + "\"");
    return;
  }
  (prefs->*Access<Value>::set)(name, value);
}

template <class Value, class Param>
bool TypedKey<Value, Param>::Written() const {
  const Prefs* prefs = Prefs::Current();
  // Tells an absent key from one that holds its default, which Get() cannot; first_start relies on
  // this to leave a saved fuel value alone, even 0.
  return prefs != nullptr && prefs->HasKey(name);
}

// The member bodies are in this source file, so other files can link only to the types
// instantiated here. A new value type needs a line here as well as an Access.
template struct TypedKey<int32_t>;
template struct TypedKey<float>;
template struct TypedKey<std::string, std::string_view>;

std::string IndexedName(std::string_view word, IndexPlace place, int32_t index) {
  const std::string number = std::to_string(index);
  // Star with 10 gives "Star10". Ring0 with 3 gives "3Ring0", the same key as OwnedPart(3, "Ring",
  // 0), so the two functions must keep joining names alike.
  return place == IndexPlace::AfterWord ? std::string(word) + number : number + std::string(word);
}

std::string OwnedPart(int32_t car, std::string_view kindWord, int32_t part) {
  return std::to_string(car) + std::string(kindWord) + std::to_string(part);
}

}  // namespace keys
