#pragma once
// The whole game headless, as the app runs it: a fresh data folder, the engine with the renderer,
// input and the null sound device, every scene registered. Steps frames at the fixed 1/30 s and
// drives the game only through input events (tap/hold on objects or points).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/SceneRegistry.h"
#include "core/Scenes.h"
#include "engine/Audio.h"
#include "engine/Automation.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/Preferences.h"
#include "support/TempStore.h"

namespace testsupport {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    errors_.clear();
    eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) errors_.push_back(line);
    });
    store_.Open("game");
    dataDir_ = store_.dir();
    StartEngine();
  }
  void TearDown() override {
    StopEngine();
    store_.Close();
    eng::Log::SetSink({});
  }

  void StartEngine() {
    eng::EngineConfig config;
    config.headless = true;
    eng::Engine::Init(config);
    eng::Renderer::Init(config);
    eng::Input::Init();
    eng::Audio::Init(true);
    Scenes::ResetForTests();
    saffron::RegisterScenes(options_);
  }
  void StopEngine() {
    eng::Engine::Shutdown();
    eng::SceneManager::ClearRegistry();
    eng::Audio::Shutdown();
    eng::Input::Shutdown();
    eng::Renderer::Shutdown();
  }
  // A second run of the game over the same saves.
  void Restart() {
    StopEngine();
    store_.Reopen();
    StartEngine();
  }

  // Opens a scene the way `saffron --scene NAME` does.
  void Boot(const std::string& scene = "Core") { eng::SceneManager::LoadSceneNow(scene); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::Engine::Frame(eng::Engine::kHeadlessStep);
  }
  void StepSeconds(float s) { Step(int(s / eng::Engine::kHeadlessStep + 0.5f)); }
  // Steps until pred holds or the time runs out; true when it held.
  template <class Pred>
  bool StepUntil(Pred pred, float maxSeconds = 10) {
    for (int i = 0; i < int(maxSeconds * 30); ++i) {
      if (pred()) return true;
      Step();
    }
    return pred();
  }

  eng::GameObject* Find(const std::string& path) { return eng::Automation::FindPath(path); }
  // Press and release at a point of the 1280x720 frame (the release on the next frame).
  void TapAt(eng::Vec2 p) {
    eng::Input::InjectPointer(eng::PointerPhase::Down, p.x, p.y);
    Step();
    eng::Input::InjectPointer(eng::PointerPhase::Up, p.x, p.y);
    Step();
  }
  // Taps an object's centre on screen; fails the test when it is not there.
  bool Tap(const std::string& path) {
    auto* g = Find(path);
    EXPECT_NE(g, nullptr) << "no active object at " << path;
    if (!g) return false;
    auto p = eng::Automation::ScreenPointOf(g);
    EXPECT_TRUE(p.has_value()) << path << " is not on screen";
    if (!p) return false;
    TapAt(*p);
    return true;
  }
  void HoldAt(eng::Vec2 p, float seconds) {
    eng::Input::InjectPointer(eng::PointerPhase::Down, p.x, p.y);
    StepSeconds(seconds);
    eng::Input::InjectPointer(eng::PointerPhase::Up, p.x, p.y);
    Step();
  }

  saffron::GameOptions options_;
  testsupport::TempStore store_;
  std::string dataDir_;
  std::vector<std::string> errors_;
};

}  // namespace testsupport
