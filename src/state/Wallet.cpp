/*
 * Reads the balance from the save on each call and holds no running total, only shown_, the amount
 * last drawn. Earn and Buy store the new amount first and then redraw through ShowAgain, while
 * CatchUp compares shown_ with the save to notice changes made elsewhere.
 */
#include "state/Wallet.h"

#include <algorithm>

#include "platform/engine/MathUtil.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "state/SavedKeys.h"

Wallet& Wallet::Get() {
  static Wallet wallet;
  return wallet;
}

int32_t Wallet::Balance() const {
  // A negative stored value reads as 0.
  return std::max(keys::Coins.Get(), 0);
}

void Wallet::Earn(int32_t amount) {
  if (amount > 0) Write(SaturatingAdd(Balance(), amount));
}

bool Wallet::Buy(int32_t price, const std::function<void()>& goods) {
  const int32_t balance = Balance();
  // A price equal to the balance passes and leaves 0; a price of 0 passes too, and still hands
  // over the goods.
  if (price < 0 || balance < price) return false;
  // Stored before goods runs, so a callback that reads or earns coins works on the reduced
  // balance.
  keys::Coins.Set(balance - price);
  if (goods) goods();
  if (Prefs* prefs = Prefs::Current()) prefs->FlushAtEndOfFrame();
  ShowAgain();
  return true;
}

bool Wallet::Spend(int32_t price) {
  return Buy(price, nullptr);
}

void Wallet::Write(int32_t balance) {
  keys::Coins.Set(balance);
  ShowAgain();
}

void Wallet::Show(const Ref<Text>& label, const CoinWording& wording) {
  Text* text = label.get();
  if (!text) return;
  auto same = std::find_if(labels_.begin(), labels_.end(),
                           [text](const Label& known) { return known.text == text; });
  if (same == labels_.end()) {
    labels_.push_back({label, wording});
  } else {
    same->wording = wording;
  }
  ShowAgain();
}

void Wallet::ShowAgain() {
  // Must come before the loop, which dereferences label.text unchecked.
  std::erase_if(labels_, [](const Label& label) { return !label.text; });
  shown_ = Balance();
  for (const Label& label : labels_) {
    label.text->setText(CoinText(*label.text, shown_, label.wording));
  }
}

void Wallet::CatchUp() {
  if (Balance() != shown_) ShowAgain();
}

std::vector<Wallet::Reading> Wallet::ShownLabels() const {
  std::vector<Reading> shown;
  const int32_t balance = Balance();
  for (const Label& label : labels_) {
    const Text* text = label.text.get();
    if (!text || !text->sceneObject().activeInHierarchy()) continue;
    shown.push_back({text, text->text(), CoinText(*text, balance, label.wording)});
  }
  return shown;
}
