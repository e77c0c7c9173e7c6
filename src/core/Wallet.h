#pragma once
// The wallet as the application frame reaches it. The frame sits below the economy in the build,
// so the economy's wallet fills these when it first wakes; each call finds the wallet of the
// moment. Left empty (no wallet in this run) they do nothing, and a spend is refused.
#include <functional>

struct WalletLink {
  std::function<void(int coins, bool mute)> addCoin;
  std::function<void(int coins, bool showStoreNotEnough, std::function<void(bool)> onResult)> useCoin;
  std::function<void(bool shown)> setShown;

  static WalletLink& Get();
};
