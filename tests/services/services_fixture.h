#pragma once
// The whole game headless with saffron-services on loopback: answers come in wall time, so the
// waits here step frames and let the clock run until the game has what it waits for.
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "economy/CoinSystem.h"
#include "platform/Analytics.h"
#include "platform/Backend.h"
#include "platform/Device.h"
#include "platform/Web.h"
#include "services/ServerSystem.h"
#include "services/ServerTime.h"
#include "services/ServerUpdate.h"
#include "support/GameFixture.h"
#include "support/LocalServices.h"

namespace testsupport {

class OnlineGameTest : public GameTest {
 protected:
  void TearDown() override {
    GameTest::TearDown();
    server_.Stop();
    ResetOnlineState();
  }
  static void ResetOnlineState() {
    platform::Web::CancelAll();
    platform::Services::SetBaseUrl("");
    platform::Services::SetReachabilityHook({});
    platform::SetBackend(nullptr);
    platform::Web::SetCAFile("");
    platform::Analytics::SetRemoteOverlay({});
    platform::SetOpenURLHook({});
    ServerUpdate::SetInstalledVersion("");
  }

  // Steps frames (and lets wall time pass) until pred holds; false after `wallSeconds`.
  template <class Pred>
  bool StepUntilWall(Pred pred, double wallSeconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  ServerSystem* Session() { return ServerSystem::Instance(); }
  bool IsOnline() { return Session() && Session()->CurrentState == ServerSystem::State::Online; }
  bool IsSettled() { return Session() && Session()->CurrentState != ServerSystem::State::Connecting; }
  int Coins() { return CoinSystem::Instance() ? CoinSystem::Instance()->Coin() : -1; }

  // Every file of the data folder that is not the saves, the lock, the analytics log or the
  // promotion's picture caches.
  std::set<std::string> UnexpectedFiles() {
    static const std::set<std::string> known = {"prefs.db",         "prefs.db-wal", "prefs.db-shm",
                                                "prefs.db-journal", "prefs.lock",   "analytics.jsonl"};
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dataDir_)) {
      const std::string rel = std::filesystem::relative(e.path(), dataDir_).string();
      if (rel.rfind("KovarDelmoAds", 0) == 0) continue;  // the cross-promotion's caches (hashed names)
      if (!known.count(rel)) out.insert(rel);
    }
    return out;
  }

  LocalServices server_;
};

}  // namespace testsupport
