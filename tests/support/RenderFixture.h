#pragma once
// Headless engine with the window, renderer and input running, for tests that draw or press.
// LoadScene builds a scene from a lambda and opens it; Press/Move/Release/Tap go through the
// real input queue; Capture draws the next frame and returns its pixels.
#include <functional>
#include <string>

#include "engine/Input.h"
#include "engine/Renderer.h"
#include "support/EngineFixture.h"

namespace testsupport {

class RenderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(eng::Renderer::Init(eng::Engine::Config()));
  }
  void TearDown() override {
    EngineTest::TearDown();
    eng::Renderer::Shutdown();
  }

  eng::Scene* LoadScene(std::function<void(eng::Scene&)> build, const std::string& name = "Test") {
    eng::SceneManager::Register(name, std::move(build));
    return eng::SceneManager::LoadSceneNow(name);
  }

  // Each call is one frame, like a finger that stays down across frames.
  void Press(float x, float y) {
    eng::Input::InjectPointer(eng::PointerPhase::Down, x, y);
    Step();
  }
  void Move(float x, float y) {
    eng::Input::InjectPointer(eng::PointerPhase::Move, x, y);
    Step();
  }
  void Release(float x, float y) {
    eng::Input::InjectPointer(eng::PointerPhase::Up, x, y);
    Step();
  }
  void Tap(float x, float y) {
    Press(x, y);
    Release(x, y);
  }

  const eng::FramePixels& Capture() {
    eng::Renderer::RequestCapture();
    Step();
    return eng::Renderer::LastFrame();
  }
};

}  // namespace testsupport
