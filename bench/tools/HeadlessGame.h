#pragma once
// The game started headless in-process for a benchmark, as `saffron --headless` would, on a save
// folder of the caller's. Stop undoes Start; Frames steps the engine at the headless rate.
#include <string>

#include "app/SceneRegistry.h"
#include "core/Scenes.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "platform/Preferences.h"

namespace benchgame {

inline void Start(const std::string& dataDir, bool drawEveryFrame, bool autoplay) {
  eng::Log::SetQuiet(true);
  platform::Storage::Open(dataDir);
  eng::EngineConfig config;
  config.headless = true;
  config.drawEveryFrame = drawEveryFrame;
  eng::Engine::Init(config);
  eng::Renderer::Init(config);
  eng::Input::Init();
  eng::Audio::Init(true);
  Scenes::ResetForTests();
  saffron::GameOptions options;
  options.autoplay = autoplay;
  saffron::RegisterScenes(options);
}

inline void Stop() {
  eng::Engine::Shutdown();
  eng::SceneManager::ClearRegistry();
  eng::Audio::Shutdown();
  eng::Input::Shutdown();
  eng::Renderer::Shutdown();
  platform::Storage::Close();
}

inline void Frames(int n) {
  for (int i = 0; i < n; ++i) eng::Engine::Frame(eng::Engine::kHeadlessStep);
}

}  // namespace benchgame
