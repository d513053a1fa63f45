/*
 * Keeps one pointer, shared by the whole program, without owning the purse.
 */
#include "platform/ui/CoinPurse.h"

namespace {

CoinPurse*& Installed() {
  static CoinPurse* purse = nullptr;
  return purse;
}

}  // namespace

CoinPurse* CoinPurse::Current() {
  return Installed();
}

void CoinPurse::Install(CoinPurse* purse) {
  Installed() = purse;
}
