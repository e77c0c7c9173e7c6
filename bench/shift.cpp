// The restaurant shift under the autoplayer, headless, as `saffron --headless --scene Market --autoplay`:
//   BM_AutoplayShifts    simulated seconds per wall second, shifts and restarts included
//   BM_DrawnShiftFrame   one frame of a running shift drawn (--draw-every-frame)
//   BM_BareLoop          clear and present on the same SDL renderer
// After the benchmarks, peak resident memory of 20 autoplayed shifts against the bare SDL program
// that opens a renderer (bench_bare_sdl), each in a fresh child process of the same run, with the
// resident size after the 5th and the 20th shift.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/SceneRegistry.h"
#include "core/Scenes.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RenderDevice.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "platform/Preferences.h"
#include "restaurant/Autoplay.h"
#include "restaurant/Market.h"
#include "restaurant/ShiftScreen.h"
#include "tools/HeadlessGame.h"
#include "tools/Process.h"
#include "tools/RatioReporter.h"

namespace {

std::string g_dataDir;

void StartGame(bool drawEveryFrame) {
  if (g_dataDir.empty()) {
    char tmpl[] = "/tmp/saffron-bench-XXXXXX";
    g_dataDir = mkdtemp(tmpl);
  }
  benchgame::Start(g_dataDir, drawEveryFrame, /*autoplay=*/true);
  eng::SceneManager::LoadSceneNow("Market");
}

void StopGame() { benchgame::Stop(); }

using benchgame::Frames;

// 60 simulated seconds per iteration.
void BM_AutoplayShifts(benchmark::State& state) {
  StartGame(false);
  Autoplay::ResetCounters();
  const int frames = int(60 / eng::Engine::kHeadlessStep);
  double simulated = 0;
  for (auto _ : state) {
    Frames(frames);
    simulated += 60;
  }
  state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["shifts"] = Autoplay::shiftsEnded;
  state.counters["errors"] = eng::Log::ErrorCount();
  StopGame();
}

void BM_DrawnShiftFrame(benchmark::State& state) {
  StartGame(true);
  Frames(30 * 20);  // into a running shift: a customer at the counter, the tray filling
  for (auto _ : state) Frames(1);
  state.counters["draws"] = eng::Renderer::DrawCallsLastFrame();
  state.counters["playing"] = Market::instance && Market::instance->isPlaying;
  StopGame();
}

void BM_BareLoop(benchmark::State& state) {
  StartGame(true);
  SDL_Renderer* r = eng::gfx::Sdl();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 20, 20, 26, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  }
  StopGame();
}

BENCHMARK(BM_AutoplayShifts)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DrawnShiftFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

using benchproc::PeakOf;
using benchproc::StatusKiB;
long ResidentKiB() { return StatusKiB("VmRSS"); }

void BareSdlProgram(int fd) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  std::string line = std::to_string(StatusKiB("VmHWM"));
  (void)!write(fd, line.data(), line.size());
}

void TwentyShifts(int fd) {
  StartGame(false);
  Autoplay::ResetCounters();
  long at5 = 0;
  int frames = 0;
  while (Autoplay::shiftsEnded < 20 && frames < 20 * 200 * 30) {
    Frames(30);
    frames += 30;
    if (Autoplay::shiftsEnded == 5 && at5 == 0) at5 = ResidentKiB();
  }
  long at20 = ResidentKiB();
  std::string line = std::to_string(Autoplay::shiftsEnded) + " " + std::to_string(at5) + " " + std::to_string(at20) +
                     " " + std::to_string(eng::Log::ErrorCount()) + " " + std::to_string(StatusKiB("VmHWM"));
  (void)!write(fd, line.data(), line.size());
  StopGame();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--memory-child=bare") return BareSdlProgram(3), 0;
  if (argc == 2 && std::string(argv[1]) == "--memory-child=shifts") return TwentyShifts(3), 0;

  std::string none, same, shifts;
  long bareKiB = PeakOf(BARE_SDL_EXE, "--headless", &none);  // the bare SDL program
  PeakOf("/proc/self/exe", "--memory-child=bare", &same);    // the same calls inside this binary
  PeakOf("/proc/self/exe", "--memory-child=shifts", &shifts);
  long sameKiB = std::atol(same.c_str());
  int ended = 0, errors = 0;
  long at5 = 0, at20 = 0, gameKiB = 0;
  std::sscanf(shifts.c_str(), "%d %ld %ld %d %ld", &ended, &at5, &at20, &errors, &gameKiB);

  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  double drawn = rep.Get("BM_DrawnShiftFrame"), bare = rep.Get("BM_BareLoop");
  if (drawn > 0 && bare > 0) std::printf("drawn shift frame / bare loop = %.2fx\n", drawn / bare);
  std::printf(
      "peak resident: bare SDL renderer %.1f MiB (%.1f MiB inside this binary), %d autoplayed shifts "
      "%.1f MiB (+%.1f MiB); resident after shift 5 %.1f MiB, after shift 20 %.1f MiB; %d error lines\n",
      bareKiB / 1024.0, sameKiB / 1024.0, ended, gameKiB / 1024.0, (gameKiB - bareKiB) / 1024.0, at5 / 1024.0,
      at20 / 1024.0, errors);
  if (!g_dataDir.empty()) std::filesystem::remove_all(g_dataDir);
  return 0;
}
