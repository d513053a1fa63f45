/*
 * Checks how saved-value keys build their names and how they reach the preferences store. One test
 * compares built names as plain strings. The fixture makes a temporary store current, so typed
 * reads and writes can be checked against raw lookups by name. The last test needs no current
 * store and captures the log instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "state/SavedKeys.h"
#include "support/TempDir.h"

namespace {

TEST(SavedKeys, IndexedNamesJoinTheWordAndTheWholeIndex) {
  // Star(10) beside Star(1) shows that no digit is cut off, and carisBought(0) must match the
  // separately declared carisBought0. The last three keys put the index first, so Mirror0(9) gives
  // "9Mirror0".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {keys::Star(1), "Star1"},
      {keys::Star(10), "Star10"},
      {keys::Star(0), "Star0"},
      {keys::Minutes(4), "Minutes4"},
      {keys::Seconds(123), "Seconds123"},
      {keys::carisBought(2), "carisBought2"},
      {keys::carisBought(0), std::string(keys::carisBought0.name)},
      {keys::Ring0(3), "3Ring0"},
      {keys::Spoiler0(0), "0Spoiler0"},
      {keys::Mirror0(9), "9Mirror0"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

class SavedKeysInStore : public ::testing::Test {
 protected:
  SavedKeysInStore() { Prefs::SetCurrent(&prefs); }
  // Runs before the members are destroyed, so the current pointer is cleared while the store still
  // exists.
  ~SavedKeysInStore() override { Prefs::SetCurrent(nullptr); }

  TempDir dir;
  Prefs prefs{dir.path()};
};

TEST_F(SavedKeysInStore, AFreshStoreReadsTheKeysDefaults) {
  EXPECT_EQ(keys::LevelNum.Get(), 0);
  EXPECT_EQ(keys::CarFuel.Get(), 0);
  EXPECT_EQ(keys::countshowinterstitial.Get(), 1);  // every chance shows an interstitial
  // A fallback passed by the caller wins over the key's own default of 1.
  EXPECT_EQ(keys::countshowinterstitial.Get(0), 0);
  EXPECT_EQ(keys::wwrequistwebtext.Get(), "");
  EXPECT_EQ(keys::Star.Get(10), 0);
  EXPECT_EQ(keys::Minutes.Get(3), 0.0f);
}

TEST_F(SavedKeysInStore, TypedKeysReadAndWriteTheStoreUnderTheirExactNames) {
  keys::Levelxpup.Set(2);
  keys::LevelXP.Set(7);
  keys::Requestwebtextimg.Set("remote text");
  keys::Star.Set(10, 3);
  keys::Seconds.Set(4, 12.5f);
  keys::Ring0.Set(3, 3);

  EXPECT_EQ(prefs.GetInt("Levelxpup"), 2);
  EXPECT_EQ(prefs.GetInt("LevelXP"), 7);
  EXPECT_EQ(prefs.GetString("Requestwebtextimg"), "remote text");
  EXPECT_EQ(prefs.GetInt("Star10"), 3);
  EXPECT_FALSE(prefs.HasKey("Star1"));
  EXPECT_EQ(prefs.GetFloat("Seconds4"), 12.5f);
  EXPECT_EQ(prefs.GetInt("3Ring0"), 3);

  EXPECT_EQ(keys::Levelxpup.Get(), 2);
  EXPECT_EQ(keys::Star.Get(10), 3);
  EXPECT_EQ(keys::Star.Get(1), 0);
  EXPECT_EQ(keys::Seconds.Get(4), 12.5f);
}

TEST(SavedKeysWithoutStore, ReadDefaultsAndDropWritesWithALogLine) {
  ASSERT_EQ(Prefs::Current(), nullptr);
  std::vector<std::string> log;
  Log::Capture capture([&](std::string_view line) { log.emplace_back(line); });

  keys::Coins.Set(100);
  keys::Star.Set(2, 3);
  keys::wwrequistwebtext.Set("text");

  EXPECT_EQ(keys::Coins.Get(), 0);
  EXPECT_EQ(keys::Coins.Get(5), 5);
  EXPECT_EQ(keys::countshowinterstitial.Get(), 1);
  EXPECT_EQ(keys::Star.Get(2), 0);
  EXPECT_EQ(keys::wwrequistwebtext.Get("none"), "none");
  // One line for each dropped Set and none for the Gets, so index 1 is the Star write.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[1].find("Star2"), std::string::npos) << log[1];
}

}  // namespace
