// Plays the campaign as a new player would, to see whether its economy lets such a player go on:
// each level of a level scene in order, on one save that starts empty, parked by the planner's
// pilot through real physics at a human pace, paid by the game's own scoring, with fuel burnt by
// the game's own consumption routine and bought in the level's fuel shop when "+ Fuel" shows. It
// prints one line per level and says when the player could buy the first colour and the second
// car. What a designer runs after changing an award, a clock, the fuel interval or a price.
//
//   parking-economy [--scene NAME] [--pace FACTOR] [--hits SHARE] [--retries SHARE]
//                   [--colour-within N] [--car-within N] [--log]
//
//   --scene NAME        the level scene whose levels make the campaign (default "Game")
//   --pace FACTOR       the player's seconds for each of the pilot's (default 1.8)
//   --hits SHARE        the share of levels parked with one hit (default 0.34)
//   --retries SHARE     the share of levels that take a second try (default 0.25)
//   --colour-within N   the first colour must be bought within the first N levels (default 8)
//   --car-within N      the second car within the first N levels (default 20)
//   --log               print the game's diagnostic lines too
//
// The player is the same on every run: a level has a hit or a retry by a fixed pattern that
// spreads the shares evenly over the campaign. A failed try costs what the successful drive of
// that level cost, in fuel and time. The player buys a full tank when the tank is below half and
// the coins allow it, otherwise half a tank; buys the colour, then saves for the car, each as soon
// as the price leaves a full tank's coins over. Adverts and daily rewards are not counted.
// Exit status: 0 when the player never runs dry, beats every clock and reaches both buys within
// their levels; 1 otherwise; 2 when a scene cannot be read; 64 for a bad command line.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/LevelDrive.h"
#include "garage/CarCatalogue.h"
#include "level/ParkingManager.h"
#include "level/PauseMen.h"
#include "manager/Gamemanager.h"
#include "menu/CameraMainMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace {

using level_drive::Json;

constexpr int kTargetsMet = 0;
constexpr int kTargetsMissed = 1;
constexpr int kCannotRead = 2;
constexpr int kUsage = 64;

// What the fuel shop's buttons pass to the shop.
constexpr int32_t kFullTankButton = 250;
constexpr int32_t kHalfTankButton = 150;
// The shop offers fuel ("+ Fuel") below this level.
constexpr int32_t kLowTank = 50;

struct Options {
  std::string scene = "Game";
  float pace = 1.8f;
  float hits = 0.34f;
  float retries = 0.25f;
  int32_t colourWithin = 8;
  int32_t carWithin = 20;
  bool log = false;
};

// One level of the campaign as the model player went through it.
struct Level {
  std::string title;
  float clock = 0.0f;  // seconds; 0 without one
  int32_t tries = 1;
  int32_t hits = 0;
  float seconds = 0.0f;      // the player's, all tries
  float parkedAfter = 0.0f;  // the player's time on the clock of the try that parked
  int32_t award = 0;
  int32_t fuelUsed = 0;  // percent, all tries
  int32_t fuelCoins = 0;
  int32_t tank = 0;
  int32_t coins = 0;
  std::string bought;
  std::string failure;  // empty when the level went through
};

// The player's purchases in the garage, in the order the player wants them.
struct Goal {
  const char* name;
  int32_t price;
  int32_t within;
  int32_t reachedAt = -1;  // the level after which it was bought
};

// Whether level `index` takes a turn of a share: the turns are spread evenly over the levels,
// each at the middle of its stretch.
bool TakesTurn(int32_t index, float share) {
  const auto turns = [share](int32_t levels) {
    return static_cast<int32_t>(std::floor(levels * share + 0.5f));
  };
  return turns(index + 1) > turns(index);
}

// Buys the full tank or, short of its price, the half one, as the fuel shop's buttons do; the
// coins it cost.
int32_t BuyTank(Gamemanager& manager) {
  const int32_t before = keys::Coins.Get();
  manager.fillfueltankbtn(kFullTankButton);
  if (keys::Coins.Get() == before) manager.fillfueltankbtn(kHalfTankButton);
  return before - keys::Coins.Get();
}

// Opens the level's fuel shop, buys and closes it: the taps of a player who sees "+ Fuel".
int32_t BuyFuelIfLow(level_drive::LevelRun& run, Gamemanager& manager) {
  auto* shop = run.engine().FindObjectOfType<PauseMen>();
  if (!shop || manager.fuelSystem.TotalFuel >= kLowTank) return 0;
  shop->FuelShop();
  const int32_t cost = BuyTank(manager);
  shop->ResumeFuelShop();
  return cost;
}

int32_t ColourPrice(const std::filesystem::path& assets) {
  const Json garage = level_drive::ReadJson(assets / "scenes" / "Garage.json");
  std::optional<int32_t> price;
  const auto visit = [&price](const auto& self, const Json& node) -> void {
    if (price) return;
    if (node.is_object()) {
      if (node.value("type", "") == "CameraMainMenu" && node.contains("carsettings")) {
        price = node["carsettings"].value("price", CarSettings{}.price);
        return;
      }
      for (const auto& [key, child] : node.items()) self(self, child);
    } else if (node.is_array()) {
      for (const Json& child : node) self(self, child);
    }
  };
  visit(visit, garage);
  if (!price) throw std::runtime_error("the garage has no colour shop");
  return *price;
}

Level Play(const std::filesystem::path& assets, const Options& options, int32_t index) {
  keys::LevelID.Set(index);
  level_drive::LevelRun run(assets, options.scene);
  Level level;
  level.title = run.title();
  level.clock = run.clockSeconds();
  Gamemanager* manager = run.manager();
  if (!manager) throw std::runtime_error(options.scene + " has no game manager");
  // The consumption routine burns what a player at that pace burns in the pilot's time.
  manager->fuelSystem.FualInterval /= options.pace;
  run.Settle();
  level.fuelCoins += BuyFuelIfLow(run, *manager);
  if (TakesTurn(index, options.hits)) {
    // One bump on the way: the game's scoring pays what it pays for one hit.
    level.hits = 1;
    run.parking().CollisionCount = 1;
  }
  const int32_t tankBefore = manager->fuelSystem.TotalFuel;
  const int32_t coinsBefore = keys::Coins.Get();
  const level_drive::Drive drive = run.ParkWithPilot();
  const float driving = std::max(0.0f, drive.seconds - level_drive::kParkingHoldSeconds);
  level.parkedAfter = options.pace * driving + level_drive::kParkingHoldSeconds;
  level.seconds = level.parkedAfter;
  level.fuelUsed = tankBefore - manager->fuelSystem.TotalFuel;
  level.award = keys::Coins.Get() - coinsBefore;
  if (manager->fuelSystem.TotalFuel < 0) {
    level.failure = "ran dry";
  } else if (!drive.parked) {
    level.failure = "not parked";
  } else if (level.clock > 0.0f && level.parkedAfter > level.clock) {
    level.failure = "too slow for the clock";
  } else if (TakesTurn(index, options.retries)) {
    // The try before went wrong after as long a drive: its fuel and time, and no pay.
    level.tries = 2;
    if (keys::CarFuel.Get() < kLowTank) level.fuelCoins += BuyTank(*manager);
    keys::CarFuel.Set(keys::CarFuel.Get() - level.fuelUsed);
    level.seconds += options.pace * driving;
    if (keys::CarFuel.Get() < 0) level.failure = "ran dry";
    level.fuelUsed *= 2;
  }
  level.tank = keys::CarFuel.Get();
  return level;
}

// Buys what the coins allow, in order, keeping a full tank's coins over.
void BuyInGarage(std::vector<Goal>& goals, int32_t index, Level& level) {
  for (Goal& goal : goals) {
    if (goal.reachedAt >= 0) continue;
    if (Wallet::Get().Balance() - goal.price < kFullTankButton) return;
    Wallet::Get().Spend(goal.price);
    goal.reachedAt = index;
    level.bought += level.bought.empty() ? goal.name : std::string(", ") + goal.name;
  }
}

std::string MinutesSeconds(float seconds) {
  const int32_t whole = static_cast<int32_t>(std::lround(seconds));
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

void PrintHeader() {
  std::printf("%5s  %-22s %5s %5s %4s %7s %6s %5s %6s %5s %7s %8s  %s\n", "level", "name", "clock",
              "tries", "hits", "time", "award", "fuel%", "fuel$", "tank", "coins", "played",
              "bought");
}

void PrintRow(int32_t index, const Level& l, float played) {
  const std::string clock = l.clock > 0.0f ? MinutesSeconds(l.clock) : "-";
  const std::string fuelCoins = l.fuelCoins > 0 ? std::to_string(l.fuelCoins) : "-";
  std::string bought = l.bought.empty() ? "-" : l.bought;
  if (!l.failure.empty()) bought = "FAIL: " + l.failure;
  std::printf("%5d  %-22s %5s %5d %4d %7s %6d %5d %6s %4d%% %7d %8s  %s\n", index, l.title.c_str(),
              clock.c_str(), l.tries, l.hits, MinutesSeconds(l.seconds).c_str(), l.award,
              l.fuelUsed, fuelCoins.c_str(), l.tank, l.coins, MinutesSeconds(played).c_str(),
              bought.c_str());
}

// The verdict on one goal; false when it was missed.
bool Report(const Goal& goal) {
  if (goal.reachedAt < 0) {
    std::printf("%s (%d coins): never bought; wanted within %d levels\n", goal.name, goal.price,
                goal.within);
    return false;
  }
  const int32_t levels = goal.reachedAt + 1;
  std::printf("%s (%d coins): bought after %d levels; wanted within %d\n", goal.name, goal.price,
              levels, goal.within);
  return levels <= goal.within;
}

std::optional<float> Share(const char* text, float high) {
  char* end = nullptr;
  const float value = std::strtof(text, &end);
  if (end == text || *end != '\0' || !(value >= 0.0f && value <= high)) return std::nullopt;
  return value;
}

int Usage(const char* why) {
  std::fprintf(stderr,
               "%s\nusage: parking-economy [--scene NAME] [--pace FACTOR] [--hits SHARE] "
               "[--retries SHARE] [--colour-within N] [--car-within N] [--log]\n",
               why);
  return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path assets = level_drive::AssetsDir();
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--log") {
      options.log = true;
    } else if (arg == "--scene" && hasValue) {
      options.scene = argv[++i];
    } else if (arg == "--pace" && hasValue) {
      const std::optional<float> pace = Share(argv[++i], 10.0f);
      if (!pace || *pace < 1.0f) return Usage("--pace takes a factor from 1 to 10");
      options.pace = *pace;
    } else if ((arg == "--hits" || arg == "--retries") && hasValue) {
      const std::optional<float> share = Share(argv[++i], 1.0f);
      if (!share) return Usage((arg + " takes a share from 0 to 1").c_str());
      (arg == "--hits" ? options.hits : options.retries) = *share;
    } else if ((arg == "--colour-within" || arg == "--car-within") && hasValue) {
      const std::optional<int32_t> n = level_drive::Whole(argv[++i], 1, 10000);
      if (!n) return Usage((arg + " takes a number of levels").c_str());
      (arg == "--colour-within" ? options.colourWithin : options.carWithin) = *n;
    } else {
      return Usage(("unknown or incomplete option " + arg).c_str());
    }
  }

  std::optional<Log::Capture> quiet;
  if (!options.log) quiet.emplace([](std::string_view) {});
  std::vector<Level> levels;
  std::vector<Goal> goals;
  float played = 0.0f;
  int32_t fuelCoins = 0;
  int32_t fuelBuys = 0;
  try {
    const int32_t count = level_drive::LevelCount(assets, options.scene);
    goals = {{"first colour", ColourPrice(assets), options.colourWithin},
             {"second car", car_catalogue::Cars()[1].price, options.carWithin}};
    level_drive::ScratchStore store("parking-economy");
    keys::LevelNum.Set(1);
    keys::CarFuel.Set(100);
    PrintHeader();
    for (int32_t index = 0; index < count; ++index) {
      Level level = Play(assets, options, index);
      BuyInGarage(goals, index, level);
      level.coins = keys::Coins.Get();
      played += level.seconds;
      fuelCoins += level.fuelCoins;
      fuelBuys += level.fuelCoins > 0;
      PrintRow(index, level, played);
      std::fflush(stdout);
      levels.push_back(level);
      if (!level.failure.empty()) break;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "parking-economy: %s\n", error.what());
    return kCannotRead;
  }
  int32_t lowest = 100;
  for (const Level& level : levels) lowest = std::min(lowest, level.tank);
  std::printf("%zu levels in %s of play; fuel bought %d times for %d coins; lowest tank %d%%\n",
              levels.size(), MinutesSeconds(played).c_str(), fuelBuys, fuelCoins, lowest);
  bool met = levels.empty() || levels.back().failure.empty();
  if (!met) {
    std::printf("the player stopped at level %zu: %s\n", levels.size() - 1,
                levels.back().failure.c_str());
  }
  for (const Goal& goal : goals) met = Report(goal) && met;
  std::printf("%s\n", met ? "economy: pass" : "economy: FAIL");
  return met ? kTargetsMet : kTargetsMissed;
}
