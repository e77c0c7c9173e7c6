#pragma once
// Headless engine for tests: Init on construction, Shutdown (unloading every scene) on destruction.
// Scenes are registered from lambdas; Step() runs whole frames at the fixed 1/30 s.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Init({.headless = true});
    eng::Log::ResetErrorCount();
  }
  void TearDown() override {
    eng::Engine::Shutdown();
    eng::SceneManager::ClearRegistry();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::Engine::Frame(eng::Engine::kHeadlessStep);
  }
  void StepSeconds(float seconds) { Step(int(seconds / eng::Engine::kHeadlessStep + 0.5f)); }
};

}  // namespace testsupport
