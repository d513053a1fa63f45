#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every key the game keeps in the preferences store, with its type and the value a read returns
// while the key is absent. All of them go through Prefs::Current(): without a store, reads return
// that default and writes are dropped with a log line.
namespace keys {

template <class Value, class Param = Value>
struct TypedKey {
  std::string_view name;
  Param absent{};  // what Get() returns for a key that was never written

  Value Get() const { return Get(absent); }
  Value Get(Param defaultValue) const;
  void Set(Param value) const;
  bool Written() const;  // the key is in the store
};

using IntKey = TypedKey<int32_t>;
using FloatKey = TypedKey<float>;
using StringKey = TypedKey<std::string, std::string_view>;

// Level and colour keys put the index after the word ("Star10"); car part keys put it before
// ("3Ring0").
enum class IndexPlace { AfterWord, BeforeWord };

// The name of an indexed key: the word joined to the index (0 or more) in plain decimal.
std::string IndexedName(std::string_view word, IndexPlace place, int32_t index);

// A family of keys of one type told apart by an index; reads of an absent one return 0.
template <class Key>
struct IndexedKey {
  using Param = decltype(Key::absent);

  std::string_view word;
  IndexPlace place;

  std::string operator()(int32_t index) const { return IndexedName(word, place, index); }
  auto Get(int32_t index) const { return Key{(*this)(index)}.Get(); }
  void Set(int32_t index, Param value) const { Key{(*this)(index)}.Set(value); }
};

// Progress. Flags here use 3 for done or owned.
inline constexpr IntKey FirstRun{"FirstRun"};  // 3 once the first-start values are written
inline constexpr IntKey LevelNum{"LevelNum"};  // number of unlocked levels
inline constexpr IntKey LevelID{"LevelID"};    // 0-based level chosen for play
inline constexpr IntKey Coins{"Coins"};
inline constexpr IntKey TotalPassed{"TotalPassed"};
inline constexpr IntKey PassedLevels{"PassedLevels"};
inline constexpr IntKey TotalFailed{"TotalFailed"};
inline constexpr IntKey TotalCollisions{"TotalCollisions"};
inline constexpr IntKey LevelXP{"LevelXP"};          // points toward the next experience level
inline constexpr IntKey LevelXPtoUp{"LevelXPtoUp"};  // points that level needs
inline constexpr IntKey Levelxpup{"Levelxpup"};      // experience levels reached

// Garage: car, colours and parts.
inline constexpr IntKey carisBought0{"carisBought0"};              // 1 = colour 0 owned
inline constexpr IntKey numbercoloronstart{"numbercoloronstart"};  // colour in use
inline constexpr IntKey SelectedCar{"SelectedCar"};  // the car that drives in the levels

// Options.
inline constexpr IntKey AmbientSound{"AmbientSound"};        // 3 = the level's ambient sound plays
inline constexpr IntKey ControlType{"ControlType"};          // 0 wheel, 1 arrow buttons, 3 tilt
inline constexpr IntKey Quality{"Quality"};                  // 0-based drop-down index
inline constexpr IntKey Resolution{"Resolution"};            // drop-down index
inline constexpr IntKey QualitySettings{"QualitySettings"};  // 1-based quality level
inline constexpr IntKey MusicActive{"MusicActive"};          // 1 = music muted
inline constexpr IntKey AudioActive{"AudioActive"};          // 1 = all sound off
inline constexpr IntKey ParkingSensorsOff{"ParkingSensorsOff"};  // 1 = no distance sensors
inline constexpr IntKey GuideLinesOff{"GuideLinesOff"};         // 1 = no guide lines when reversing
inline constexpr IntKey ScreenFullScreen{"screen.fullScreen"};  // 1 = the window fills the screen
inline constexpr IntKey CameraChoice{"camera.choice"};          // the level camera last chosen
inline constexpr IntKey DailyReminderOff{"DailyReminderOff"};   // 1 = no daily-reward reminder
// The keyboard's driving keys by their US names ("W"), in the order forward, back, left, right.
inline constexpr IndexedKey<StringKey> DriveKey{"DriveKey", IndexPlace::AfterWord};

// Fuel.
inline constexpr IntKey CarFuel{"CarFuel"};  // percent of a full tank; negative once run dry
inline constexpr IntKey CanGasoline{"CanGasoline"};  // gasoline cans held

// Reminders handed to the desktop that are still to come (a JSON list).
inline constexpr StringKey PendingNotifications{"LocalNotifications.pending"};

// Ads, rewards and the remote settings text.
inline constexpr IntKey firstgdpr{"firstgdpr"};  // 4 once consent was accepted
inline constexpr IntKey countads{"countads"};    // interstitial chances since the garage started
// An interstitial shows on every n-th chance; until the remote text sets it, on every one.
inline constexpr IntKey countshowinterstitial{"countshowinterstitial", 1};
inline constexpr IntKey MY_REWARD_KEY{"MY_REWARD_KEY"};  // added to every daily-reward claim
inline constexpr StringKey wwrequistwebtext{"wwrequistwebtext"};    // text the manager fetched
inline constexpr StringKey Requestwebtextimg{"Requestwebtextimg"};  // text the promotion fetched

// The daily-reward calendar's keys start with this.
using KeyPrefix = std::string_view;
inline constexpr KeyPrefix DailyRewards = "DailyRewards.";

// Per level (the 0-based index "LevelID" holds while it is played).
inline constexpr IndexedKey<IntKey> Star{"Star", IndexPlace::AfterWord};  // 1 to 3, 0 = none
inline constexpr IndexedKey<FloatKey> Minutes{"Minutes", IndexPlace::AfterWord};  // best time left
inline constexpr IndexedKey<FloatKey> Seconds{"Seconds", IndexPlace::AfterWord};

// Per colour: 1 = bought.
inline constexpr IndexedKey<IntKey> carisBought{"carisBought", IndexPlace::AfterWord};

// Per car, 3 = owned (car 0 always is), and what it wears and has had upgraded.
inline constexpr IndexedKey<IntKey> Car{"Car", IndexPlace::AfterWord};
inline constexpr IndexedKey<IntKey> CarColor{"CarColor", IndexPlace::AfterWord};  // colour worn
inline constexpr IndexedKey<IntKey> FittedRing{"FittedRing",
                                               IndexPlace::AfterWord};  // a part index
inline constexpr IndexedKey<IntKey> FittedSpoiler{"FittedSpoiler", IndexPlace::AfterWord};
inline constexpr IndexedKey<IntKey> FittedMirror{"FittedMirror", IndexPlace::AfterWord};
inline constexpr IndexedKey<IntKey> UpgradeEngine{"UpgradeEngine", IndexPlace::AfterWord};  // steps
inline constexpr IndexedKey<IntKey> UpgradeBrakes{"UpgradeBrakes", IndexPlace::AfterWord};
inline constexpr IndexedKey<IntKey> UpgradeSteering{"UpgradeSteering", IndexPlace::AfterWord};

// Per car and part: 3 = the car owns part `part` of the kind `kindWord` ("Ring", "Spoiler",
// "Mirror"), named "<car><kindWord><part>" ("2Ring1"). The first (index 0) of each kind is always
// owned.
std::string OwnedPart(int32_t car, std::string_view kindWord, int32_t part);

// Per car: 3 = its first ring, spoiler and mirror are owned.
inline constexpr IndexedKey<IntKey> Ring0{"Ring0", IndexPlace::BeforeWord};
inline constexpr IndexedKey<IntKey> Spoiler0{"Spoiler0", IndexPlace::BeforeWord};
inline constexpr IndexedKey<IntKey> Mirror0{"Mirror0", IndexPlace::BeforeWord};

}  // namespace keys
