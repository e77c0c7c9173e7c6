// Every scene as a player sees it, drawn on SDL's software renderer at 1280x720, headless:
//   BM_MenuFirstRoom, BM_MenuSecondRoom, BM_ShiftStartScreen, BM_RunningShift, BM_Tutorial
// 300 frames each (Engine::Frame with every frame drawn, so the scene goes on as it would:
// the tap hint breathes, the shift runs), against BM_BareLoop, a clear and present on the same
// renderer in the same run. Counters: the last frame's draws and the pixels they blended and copied.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/SceneRegistry.h"
#include "core/MainManager.h"
#include "core/Scenes.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RenderDevice.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "platform/Preferences.h"
#include "restaurant/Market.h"
#include "tools/HeadlessGame.h"
#include "tools/RatioReporter.h"

namespace {

constexpr int kFrames = 300;

using benchgame::Frames;

// A fresh save folder and game for each scene, as `saffron --headless --draw-every-frame`.
class Game {
 public:
  explicit Game(bool autoplay) {
    char tmpl[] = "/tmp/saffron-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    benchgame::Start(dir_, /*drawEveryFrame=*/true, autoplay);
  }
  ~Game() {
    benchgame::Stop();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::string dir_;
};

void Measure(benchmark::State& state) {
  for (auto _ : state) Frames(1);
  const eng::gfx::DrawStats& st = eng::gfx::Stats();
  state.counters["draws"] = st.calls;
  state.counters["blended_px"] = double(st.pixelsBlended);
  state.counters["copied_px"] = double(st.pixelsCopied);
  state.counters["errors"] = eng::Log::ErrorCount();
}

void Tap(float x, float y) {
  eng::Input::InjectPointer(eng::PointerPhase::Down, x, y);
  Frames(1);
  eng::Input::InjectPointer(eng::PointerPhase::Up, x, y);
  Frames(1);
}

void BM_MenuFirstRoom(benchmark::State& state) {
  Game g(false);
  eng::SceneManager::LoadSceneNow("Menu");
  Frames(30);
  Measure(state);
}

void BM_MenuSecondRoom(benchmark::State& state) {
  Game g(false);
  eng::SceneManager::LoadSceneNow("Menu");
  Frames(30);
  Tap(640, 360);  // anywhere on the first room walks in
  Frames(30);
  Measure(state);
}

void BM_ShiftStartScreen(benchmark::State& state) {
  Game g(false);
  eng::SceneManager::LoadSceneNow("Market");
  Frames(2);
  if (MainManager* mm = MainManager::Instance()) mm->SetIsTutorialPlayed(true);
  eng::SceneManager::LoadSceneNow("Market");  // a player who has had the guided shift
  Frames(60);
  Measure(state);
}

void BM_RunningShift(benchmark::State& state) {
  Game g(true);
  eng::SceneManager::LoadSceneNow("Market");
  Frames(30 * 20);  // the autoplayer has had the tutorial and runs the shift: customers, the tray filling
  Measure(state);
  state.counters["playing"] = Market::instance && Market::instance->isPlaying;
}

void BM_Tutorial(benchmark::State& state) {
  Game g(false);
  eng::SceneManager::LoadSceneNow("Market");  // a new player: the guided shift
  Frames(90);
  Measure(state);
}

void BM_BareLoop(benchmark::State& state) {
  Game g(false);
  SDL_Renderer* r = eng::gfx::Sdl();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 20, 20, 26, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  }
}

BENCHMARK(BM_MenuFirstRoom)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_MenuSecondRoom)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_ShiftStartScreen)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_RunningShift)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_Tutorial)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  double bare = rep.Get("BM_BareLoop");
  for (const char* name :
       {"BM_MenuFirstRoom", "BM_MenuSecondRoom", "BM_ShiftStartScreen", "BM_RunningShift", "BM_Tutorial"}) {
    double t = rep.Get(name);
    if (t > 0 && bare > 0)
      std::printf("%-20s %7.3f ms per drawn frame = %6.1fx the bare loop (%.3f ms)\n", name, t, t / bare, bare);
  }
  return 0;
}
