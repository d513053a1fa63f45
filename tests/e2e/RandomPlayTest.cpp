#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/RandomPlay.h"

// Rules that break today, each until its fault is fixed: a run that breaks one says so and goes
// on. Remove a rule from here once its fix is in.
const std::vector<std::string> kExpectedToBreak{};

namespace {

using namespace random_play;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Fixed seeds, so that a correct tree is green every time; the sanitized build plays fewer frames.
constexpr uint64_t kFirstSeed = 1;
constexpr uint64_t kSeeds = kSanitized ? 32 : 96;
constexpr int64_t kFrames = kSanitized ? 800 : 5000;
// Failures shortened and printed as lists; the others give their seed and rule only.
constexpr int kShortenedReports = 3;

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

std::vector<uint64_t> Seeds() {
  std::vector<uint64_t> seeds;
  if (const char* chosen = Env("PARKING_RANDOM_PLAY_SEEDS")) {
    std::istringstream in(chosen);
    for (uint64_t seed = 0; in >> seed;) seeds.push_back(seed);
    return seeds;
  }
  for (uint64_t seed = kFirstSeed; seed < kFirstSeed + kSeeds; ++seed) seeds.push_back(seed);
  return seeds;
}

int64_t Frames() {
  const char* chosen = Env("PARKING_RANDOM_PLAY_FRAMES");
  return chosen ? std::atoll(chosen) : kFrames;
}

Options Table() {
  Options options;
  options.expectedToBreak = kExpectedToBreak;
  return options;
}

// The first line is the start ("Garage", or "Game coins 300 fuel 0 cans 1 levels 8"), then one
// action a line.
std::string ReplayText(const Start& start, const Actions& actions) {
  return start.Text() + "\n" + Write(actions);
}

std::string Where(const Failure& failure, size_t actions) {
  std::ostringstream out;
  out << "at action " << failure.action;
  if (failure.action >= actions) out << " (the keyboard's way back after the actions)";
  out << ", frame " << failure.frame << ": " << failure.detail;
  return out.str();
}

std::string Report(uint64_t seed, const Start& start, const Failure& failure, size_t played,
                   const Actions& shortened, double seconds) {
  std::ostringstream out;
  out << "seed " << seed << ", start " << start.Text() << ": \"" << failure.rule << "\" broke "
      << Where(failure, played) << "\nfound and shortened in " << seconds << " s";
  const Outcome again = Play(start, shortened, Table());
  if (again.failure) {
    out << "; shortened to " << shortened.size() << " actions, which break it "
        << Where(*again.failure, shortened.size());
  }
  out << "\nreplay: save the lines below to a file and run this test with "
      << "PARKING_RANDOM_PLAY_REPLAY=<file>\n"
      << ReplayText(start, shortened);
  return out.str();
}

void PrintExpected(const std::vector<std::string>& seen) {
  std::string line;
  for (const std::string& rule : seen) line += " " + rule;
  std::printf("   expected to break, broke:%s\n", line.empty() ? " none" : line.c_str());
}

// Plays a start and its actions from a file (the shortened list a failure printed).
void Replay(const std::string& file) {
  std::ifstream in(file);
  ASSERT_TRUE(in) << "cannot read " << file;
  std::string first;
  std::getline(in, first);
  const std::optional<Start> start = Start::Parse(first);
  ASSERT_TRUE(start) << "the first line names the start";
  std::stringstream rest;
  rest << in.rdbuf();
  const Actions actions = Read(rest.str());
  const Outcome outcome = Play(*start, actions, Table());
  PrintExpected(outcome.expectedBroken);
  EXPECT_FALSE(outcome.failure) << outcome.failure->rule << " at action " << outcome.failure->action
                                << ": " << outcome.failure->detail;
}

// Random play across the shipped scenes: many fixed seeds, each a new save started in one of
// the scenes (or a returning player's save), thousands of frames of taps, keys, pad buttons,
// drags, waits, driving and fresh starts, every rule checked after every frame.
TEST(RandomPlayTest, TheGameKeepsItsRulesUnderRandomPlay) {
  if (const char* file = Env("PARKING_RANDOM_PLAY_REPLAY")) return Replay(file);
  std::vector<std::string> brokenSomewhere;
  int shortened = 0;
  for (const uint64_t seed : Seeds()) {
    const auto began = std::chrono::steady_clock::now();
    const Start start = StartFor(seed);
    Actions played;
    const Outcome outcome = Play(start, {}, Table(), seed, Frames(), &played);
    std::printf("seed %3llu  %-44s %6lld frames %5zu actions %8zu checks %2d passed %2d failed\n",
                static_cast<unsigned long long>(seed), start.Text().c_str(),
                static_cast<long long>(outcome.frames), outcome.actionsPlayed, outcome.checks,
                outcome.passed, outcome.failed);
    PrintExpected(outcome.expectedBroken);
    if (Env("PARKING_RANDOM_PLAY_LIST")) std::printf("%s", ReplayText(start, played).c_str());
    for (const std::string& rule : outcome.expectedBroken) brokenSomewhere.push_back(rule);
    if (!outcome.failure) continue;
    const Failure& failure = *outcome.failure;
    if (shortened++ >= kShortenedReports) {
      ADD_FAILURE() << "seed " << seed << ", start " << start.Text() << ": \"" << failure.rule
                    << "\" broke " << Where(failure, played.size());
      continue;
    }
    Actions upTo(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(
                                                      std::min(played.size(), failure.action + 1)));
    const Actions shorter = Shrink(start, upTo, Table(), failure.rule);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    ADD_FAILURE() << Report(seed, start, failure, played.size(), shorter, took.count());
  }
  for (const std::string& rule : kExpectedToBreak) {
    if (std::find(brokenSomewhere.begin(), brokenSomewhere.end(), rule) == brokenSomewhere.end()) {
      std::printf("\"%s\" held in every run\n", rule.c_str());
    }
  }
}

// Shortened lists random play found, each breaking a rule while its fault was there: kept as
// fixed cases, replayed every time.
struct FixedCase {
  const char* fault;
  const char* replay;  // the start, then the actions, a line each
};

const FixedCase kFixedCases[] = {
    {"a level picked late in the countdown is scored instead of the level played",
     "Game coins 0 fuel 66 cans 0 levels 5\npark 882\nwait 228\ntap Hud/CameraButton\n"
     "pick-level 1\n"},
    {"a can used on an empty tank leaves the car held",
     "Garage coins 0 fuel 1 cans 3 levels 8\nslow-wait 68\ntap Menu/PlayDay\nleave-window\n"
     "wait 5\npark 771\ntap Hud/UseCan\n"},
    {"an empty tank does not hold the car on the keys", "Game\npark 473\n"},
    {"Enter presses nothing before an arrow",
     "Sandbox\nrelaunch Day_Scene\npad Back\nkey Return\n"},
    {"game time runs under the fuel shop", "Sandbox\nrelaunch Day_Scene\npad Back\n"},
    {"a save begun outside the garage lacks the first-start values", "Sandbox\nwait 5\n"},
    {"the level's coin label keeps an old balance",
     "Garage coins 4986 fuel -2 cans 3 levels 28\nslow-wait 10\nkey Space\nslow-wait 25\n"
     "pad Back\npark 745\nslow-wait 92\n"},
    {"a touch in a level brings no on-screen controls",
     "Sandbox\nrelaunch Day_Scene\nhold DownArrow 20\ntap Hud/CameraButton\n"},
    {"the status message is drawn under the panels",
     "Sandbox\nrelaunch Day_Scene\nleave-window\ntap Controls/PauseScreen/ShowMe\n"
     "drag 673 378 738 483 26\ntap Controls/PauseScreen/Settings\nwait 69\n"},
    {"a level plays on when the window loses the focus",
     "Sandbox\nrelaunch Day_Scene\nleave-window\n"},
    {"a cone hit while the level is being left counts",
     "Day_Scene coins 1709 fuel 52 cans 2 levels 3\ndrag 995 494 961 506 9\nram 300\n"
     "pick-level 1\ntap Controls/LevelsPanel/Card/Close\n"},
};

TEST(RandomPlayTest, TheShortenedCasesOfFixedFaultsHold) {
  for (const FixedCase& fixed : kFixedCases) {
    SCOPED_TRACE(fixed.fault);
    const std::string text = fixed.replay;
    const size_t firstLine = text.find('\n');
    const std::optional<Start> start = Start::Parse(text.substr(0, firstLine));
    ASSERT_TRUE(start);
    const Outcome outcome = Play(*start, Read(text.substr(firstLine + 1)), Table());
    EXPECT_FALSE(outcome.failure) << outcome.failure->rule << " at action "
                                  << outcome.failure->action << ": " << outcome.failure->detail;
  }
}

// Every rule of the table has a name a report can give, and the text of a start and of each kind
// of action reads back as itself, so that a printed list replays.
TEST(RandomPlayTest, PrintedStartsAndActionsReadBack) {
  EXPECT_GE(RuleNames().size(), 12u);
  const Start start = *Start::Parse("Day_Scene coins 300 fuel 0 cans 1 levels 8");
  EXPECT_EQ(start.Text(), "Day_Scene coins 300 fuel 0 cans 1 levels 8");
  EXPECT_EQ(Start::Parse("Lot")->Text(), "Lot");
  const std::string lines =
      "tap Menu/Play\nkey Escape\nhold UpArrow 40\npad East\ndrag 300 200 420 180 20\n"
      "leave-window\nwait 12\nslow-wait 80\npark 400\nram 90\npick-level 7\nrelaunch Sandbox\n";
  EXPECT_EQ(Write(Read(lines)), lines);
}

}  // namespace
