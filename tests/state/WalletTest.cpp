/*
 * Checks the wallet against a throwaway store: the balance stays between zero and the largest
 * int32, a refused purchase leaves no trace, and labels follow the balance. Each test makes its
 * own `TemporaryStore` first, since `keys::Coins` and the shared `Wallet::Get()` are used without
 * being handed a store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "hud/CoinFormat.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"
#include "support/StoreFixture.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(WalletRules, TheBalanceNeverGoesBelowZeroNorOverflows) {
  TemporaryStore store;
  Wallet& wallet = Wallet::Get();
  struct Case {
    const char* name;
    int32_t stored;
    int32_t earned;  // then
    int32_t spent;
    bool spentOk;
    int32_t after;
  };
  // A stored -70 counts as 0, so earning 5 leaves exactly 5 to spend; at the top, kMax - 5 plus
  // 100 stops at kMax instead of wrapping.
  const Case cases[] = {
      {"plain", 100, 50, 150, true, 0},
      {"short by one", 100, 0, 101, false, 100},
      {"earning saturates", kMax - 5, 100, 0, true, kMax},
      {"a negative earning is none", 40, -30, 0, true, 40},
      {"a negative price is refused", 40, 0, -10, false, 40},
      {"a negative save reads as nothing", -70, 0, 1, false, 0},
      {"and earns from nothing", -70, 5, 5, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keys::Coins.Set(c.stored);
    wallet.Earn(c.earned);
    EXPECT_EQ(wallet.Spend(c.spent), c.spentOk);
    EXPECT_EQ(wallet.Balance(), c.after);
  }
}

TEST(WalletRules, ARefusedPurchaseWritesNoGoodsAndAsksForNoFlush) {
  TemporaryStore store;
  keys::Coins.Set(99);
  bool given = false;
  EXPECT_FALSE(Wallet::Get().Buy(100, [&] { given = true; }));
  EXPECT_FALSE(given);
  EXPECT_EQ(keys::Coins.Get(), 99);
  // The count is read only after the frame has ended and the writer has been waited for, so a
  // flush asked for by mistake would show up in it.
  store.prefs.EndFrame();
  store.prefs.WaitForWriter();
  EXPECT_EQ(store.prefs.CompletedFlushes(), 0u);

  EXPECT_TRUE(Wallet::Get().Buy(99, [&] { given = true; }));
  EXPECT_TRUE(given);
  store.prefs.EndFrame();  // the end of the purchase's frame
  store.prefs.WaitForWriter();
  EXPECT_EQ(store.prefs.CompletedFlushes(), 1u);
}

TEST(WalletRules, LabelsFollowEveryChangeAndAreDroppedWithTheirObjects) {
  TemporaryStore store;
  keys::Coins.Set(1200);
  Wallet& wallet = Wallet::Get();
  auto plain = std::make_unique<SceneObject>("Plain");
  auto money = std::make_unique<SceneObject>("Money");
  Text& plainText = plain->AddComponent<Text>();
  Text& moneyText = money->AddComponent<Text>();
  moneyText.icon = Icon::Coin;
  wallet.Show(&plainText);
  wallet.Show(&moneyText, coin_wording::kMoney);
  EXPECT_EQ(plainText.text(), FormatCoins(1200));
  EXPECT_EQ(moneyText.text(), "1,200 $");
  wallet.Earn(34);
  EXPECT_EQ(plainText.text(), FormatCoins(1234));
  EXPECT_EQ(moneyText.text(), "1,234 $");
  // Destroying the object takes its `Text` along, so a pointer still kept by the wallet would
  // dangle when `Spend` updates the labels.
  plain.reset();
  wallet.Spend(1234);  // a label that is gone is not written
  EXPECT_EQ(moneyText.text(), "0 $");
}

}  // namespace
