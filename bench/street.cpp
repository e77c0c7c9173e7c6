// The story street with all its life (people, passers-by, cars, sky, leaves, rain), headless, as
// `saffron --headless --scene Story_City --seed 1`, the character walking back and forth:
//   BM_StreetFrame        one drawn frame (--draw-every-frame)
//   BM_StreetDrawList     the same frame's draw list, as the scene asked for it, issued straight to
//                         SDL on the same renderer (no culling, no cached pictures)
//   BM_FullScreenPicture  the floor: one full-screen picture copied and presented
//   BM_StreetSimulated    simulated seconds per wall second, nothing drawn
// After the benchmarks, peak resident memory of ten simulated minutes in the street against the
// bare SDL program that opens a renderer, each in a fresh child process, with the resident size
// after the first and the tenth minute.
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
#include <string>

#include "core/Scenes.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RenderDevice.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "story/Story_GamePlay.h"
#include "tools/HeadlessGame.h"
#include "tools/Process.h"
#include "tools/RatioReporter.h"

namespace {

std::string g_dataDir;
long g_frame = 0;

void StartStreet(bool drawEveryFrame) {
  if (g_dataDir.empty()) {
    char tmpl[] = "/tmp/saffron-street-XXXXXX";
    g_dataDir = mkdtemp(tmpl);
  }
  benchgame::Start(g_dataDir, drawEveryFrame, /*autoplay=*/false);
  eng::Random::Seed(1);
  eng::SceneManager::LoadSceneNow("Story_City");
  g_frame = 0;
  benchgame::Frames(60);  // through Core and back into the street, the fade page gone
}

// The character walks right for eight seconds, then left for eight, and so on: the camera, the
// parallax layers and the people who turn to face it all keep moving.
void Walk(int n) {
  for (int i = 0; i < n; ++i, ++g_frame) {
    const long phase = g_frame % 480;
    if (phase == 0) {
      eng::Input::InjectKey("left", false);
      eng::Input::InjectKey("right", true);
    } else if (phase == 240) {
      eng::Input::InjectKey("right", false);
      eng::Input::InjectKey("left", true);
    }
    eng::Engine::Frame(eng::Engine::kHeadlessStep);
  }
}

void BM_StreetFrame(benchmark::State& state) {
  StartStreet(true);
  Walk(30 * 10);
  for (auto _ : state) Walk(1);
  state.counters["draws"] = eng::Renderer::DrawCallsLastFrame();
  state.counters["recorded"] = double(eng::gfx::RecordedFrame().commands.size());
  state.counters["in_street"] = Story_GamePlay::Instance() != nullptr;
  benchgame::Stop();
}

// The draw list of one street frame made with plain SDL calls, as a game without the renderer's
// bookkeeping would make them.
void Issue(SDL_Renderer* r, const eng::gfx::DrawList& list) {
  SDL_SetRenderDrawColor(r, 159, 211, 232, 255);
  SDL_RenderClear(r);
  for (const eng::gfx::DrawCommand& c : list.commands) {
    if (c.hasClip) SDL_RenderSetClipRect(r, &c.clip);
    switch (c.kind) {
      case eng::gfx::DrawCommand::Kind::Copy:
        SDL_SetTextureColorMod(c.tex, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(c.tex, c.tint.a);
        SDL_RenderCopyExF(r, c.tex, c.hasSrc ? &c.src : nullptr, &c.dst, double(c.angle),
                          c.hasCentre ? &c.centre : nullptr, c.flip);
        break;
      case eng::gfx::DrawCommand::Kind::Fill:
        SDL_SetRenderDrawBlendMode(r, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, c.tint.r, c.tint.g, c.tint.b, c.opaque ? 255 : c.tint.a);
        SDL_RenderFillRectF(r, &c.dst);
        break;
      case eng::gfx::DrawCommand::Kind::Geometry:
        SDL_RenderGeometry(r, c.tex, list.vertices.data() + c.firstVertex, c.vertexCount, nullptr, 0);
        break;
    }
    if (c.hasClip) SDL_RenderSetClipRect(r, nullptr);
  }
  SDL_RenderPresent(r);
}

void BM_StreetDrawList(benchmark::State& state) {
  StartStreet(true);
  Walk(30 * 10);
  const eng::gfx::DrawList list = eng::gfx::RecordedFrame();  // textures stay alive: the street runs on
  SDL_Renderer* r = eng::gfx::Sdl();
  for (auto _ : state) Issue(r, list);
  state.counters["draws"] = double(list.commands.size());
  benchgame::Stop();
}

void BM_FullScreenPicture(benchmark::State& state) {
  StartStreet(true);
  SDL_Renderer* r = eng::gfx::Sdl();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 159, 211, 232));
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  for (auto _ : state) {
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
  }
  SDL_DestroyTexture(t);
  benchgame::Stop();
}

// 60 simulated seconds per iteration.
void BM_StreetSimulated(benchmark::State& state) {
  StartStreet(false);
  double simulated = 0;
  for (auto _ : state) {
    Walk(int(60 / eng::Engine::kHeadlessStep));
    simulated += 60;
  }
  state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["errors"] = eng::Log::ErrorCount();
  benchgame::Stop();
}

BENCHMARK(BM_StreetFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StreetDrawList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FullScreenPicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StreetSimulated)->Unit(benchmark::kMillisecond)->MinTime(3.0);

using benchproc::PeakOf;
using benchproc::StatusKiB;

void TenMinutes(int fd) {
  StartStreet(false);
  const int minute = int(60 / eng::Engine::kHeadlessStep);
  Walk(minute);
  const long at1 = StatusKiB("VmRSS");
  for (int m = 1; m < 10; ++m) Walk(minute);
  const long at10 = StatusKiB("VmRSS");
  std::string line = std::to_string(at1) + " " + std::to_string(at10) + " " + std::to_string(StatusKiB("VmHWM")) + " " +
                     std::to_string(eng::Log::ErrorCount()) + " " +
                     std::to_string(Story_GamePlay::Instance() != nullptr);
  (void)!write(fd, line.data(), line.size());
  benchgame::Stop();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--memory-child=street") return TenMinutes(3), 0;

  std::string none, street;
  long bareKiB = PeakOf(BARE_SDL_EXE, "--headless", &none);
  PeakOf("/proc/self/exe", "--memory-child=street", &street);
  long at1 = 0, at10 = 0, peak = 0;
  int errors = 0, inStreet = 0;
  std::sscanf(street.c_str(), "%ld %ld %ld %d %d", &at1, &at10, &peak, &errors, &inStreet);

  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  const double frame = rep.Get("BM_StreetFrame"), list = rep.Get("BM_StreetDrawList"),
               floor = rep.Get("BM_FullScreenPicture");
  if (frame > 0 && list > 0) std::printf("street frame / its draw list on SDL = %.2fx\n", frame / list);
  if (frame > 0 && floor > 0) std::printf("street frame / one full-screen picture = %.2fx\n", frame / floor);
  std::printf(
      "peak resident: bare SDL renderer %.1f MiB, ten minutes in the street %.1f MiB (+%.1f MiB); resident after "
      "minute 1 %.1f MiB, after minute 10 %.1f MiB; %d error lines; %s\n",
      bareKiB / 1024.0, peak / 1024.0, (peak - bareKiB) / 1024.0, at1 / 1024.0, at10 / 1024.0, errors,
      inStreet ? "in the street" : "NOT in the street");
  if (!g_dataDir.empty()) std::filesystem::remove_all(g_dataDir);
  return 0;
}
