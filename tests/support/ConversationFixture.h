#pragma once
// A bare story screen for conversation tests: a canvas with the conversation layer, the null
// sound device, a fresh save folder and a StoryHost that counts what the city was asked to do.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "narrative/ConversationAvatar.h"
#include "narrative/ConversationData.h"
#include "narrative/ConversationSystem.h"
#include "narrative/ConversationVision.h"
#include "narrative/MultiQuestion.h"
#include "narrative/StoryHost.h"
#include "support/TempStore.h"

namespace testsupport {

// A rig that writes down every call, so a test can see the face, mouth and blink move.
struct RecordingRig : Conversation::AvatarRig {
  std::vector<std::string> calls;  // "track:name"
  void SetAnimation(const std::string& track, const std::string& name, bool) override {
    calls.push_back(track + ":" + name);
  }
};

class ConversationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_.Open("convo");
    eng::EngineConfig config;
    config.headless = true;
    eng::Engine::Init(config);
    eng::Renderer::Init(config);
    eng::Input::Init();
    eng::Audio::Init(true);
    eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) errors.push_back(line);
    });
    auto& host = StoryHost::Get();
    host.FreezeCharacter = [this] { ++frozen; };
    host.UnFreeze = [this] { --frozen; };
    host.MuteCars = [this](bool on) { muted += on ? 1 : -1; };
    eng::SceneManager::Register("Talk", [this](eng::Scene&) {
      auto* canvas = eng::GameObject::Create("Canvas");
      canvas->AddComponent<eng::Canvas>();
      canvas->AddComponent<eng::RectTransform>()->Stretch();
      menu = MultiQuestion::BuildQuestionMenu(canvas);
      sys = Conversation::BuildConversationLayer(canvas);
    });
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("Talk"));
    Step();
  }
  void TearDown() override {
    Conversation::ConversationAvatar::SetMaker(nullptr);
    eng::Engine::Shutdown();
    eng::SceneManager::ClearRegistry();
    eng::Audio::Shutdown();
    eng::Input::Shutdown();
    eng::Renderer::Shutdown();
    StoryHost::Get() = {};
    eng::Log::SetSink({});
    store_.Close();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::Engine::Frame(eng::Engine::kHeadlessStep);
  }
  void StepSeconds(float s) { Step(int(s / eng::Engine::kHeadlessStep + 0.5f)); }
  template <class Pred>
  bool StepUntil(Pred pred, float maxSeconds = 10) {
    for (int i = 0; i < int(maxSeconds * 30); ++i) {
      if (pred()) return true;
      Step();
    }
    return pred();
  }
  void TapAt(eng::Vec2 p) {
    eng::Input::InjectPointer(eng::PointerPhase::Down, p.x, p.y);
    Step();
    eng::Input::InjectPointer(eng::PointerPhase::Up, p.x, p.y);
    Step();
  }

  // A silent clip of `seconds`, kept alive by the fixture.
  eng::AudioClip* Clip(float seconds) {
    clips_.push_back(eng::AudioClip::FromSamples("voice", std::vector<int16_t>(size_t(seconds * 8000)), 1, 8000));
    return clips_.back().get();
  }
  static std::shared_ptr<Conversation::ConversationData> Data(const nlohmann::json& j) {
    return Conversation::ConversationData::FromJson(j, "test", false);
  }
  // The box showing a line, once it has typed it out.
  bool WaitShown() {
    return StepUntil([this] {
      auto* v = sys->_currentVision;
      return v && v->messageShowEnd;
    });
  }

  testsupport::TempStore store_;
  Conversation::ConversationSystem* sys = nullptr;
  MultiQuestion::MultiQuestionSystem* menu = nullptr;
  std::vector<std::string> errors;
  int frozen = 0, muted = 0;
  std::vector<std::shared_ptr<eng::AudioClip>> clips_;
};

}  // namespace testsupport
