#pragma once
// A headless engine, a fresh data folder with the store opened on it, analytics caught in memory,
// and a "Core" scene whose surviving root carries the wallet (BuildWallet).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "economy/CoinSystem.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/Analytics.h"
#include "platform/Preferences.h"
#include "support/TempStore.h"
#include "support/EngineFixture.h"

class WalletTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    store_.Open("wallet");
    recorder_ = static_cast<platform::AnalyticsRecorder*>(
        platform::Analytics::SetBackend(std::make_unique<platform::AnalyticsRecorder>()));
    eng::SceneManager::Register("Core", [this](eng::Scene&) {
      coreRoot_ = eng::GameObject::Create("Core");
      Build(coreRoot_);
    });
    eng::SceneManager::Register("Other", [](eng::Scene&) { eng::GameObject::Create("Other"); });
  }
  void TearDown() override {
    eng::Time::timeScale = 1;
    EngineTest::TearDown();
    CoinSystem::ShowShopTab = nullptr;
    platform::Analytics::SetBackend(nullptr);
    store_.Close();
  }
  // What the Core scene builds besides its root; tests of the coin flights add theirs.
  virtual void Build(eng::GameObject* root) { wallet_ = BuildWallet(root); }

  CoinSystem* LoadCore() {
    eng::SceneManager::LoadSceneNow("Core");
    coreRoot_->DontDestroyOnLoad();  // after the build: a root moved during it is not awoken
    Step();
    return wallet_;
  }
  // Closes and reopens the store and boots Core again, as a restart does.
  CoinSystem* Restart() {
    eng::Engine::Shutdown();
    store_.Reopen();
    eng::Engine::Init({.headless = true});
    wallet_ = nullptr;
    return LoadCore();
  }
  size_t ResourceEvents() const { return recorder_->OfKind("resource").size(); }

  testsupport::TempStore store_;
  platform::AnalyticsRecorder* recorder_ = nullptr;
  eng::GameObject* coreRoot_ = nullptr;
  CoinSystem* wallet_ = nullptr;
};
