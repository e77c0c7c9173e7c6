// A 720p cinematic (the opening, 1280x720 at 24 fps, H.264) decoded and shown, per shown frame:
//   Player      the game's way: the clip opened and checked, pictures decoded on the decoder's own
//               thread into its bounded queue, each frame uploaded to the full-screen RawImage and
//               the whole frame drawn (Engine::Frame, software renderer, headless)
//   FfmpegNull  `ffmpeg -i clip -f null -` decoding the same clip, its own -benchmark real time
//               (the tool's start-up left out), over the same frame count
// Both run in the same process run, one after the other; the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "platform/VideoDecoder.h"
#include "tools/RatioReporter.h"

using namespace eng;

namespace {

std::string Clip() { return std::string(SAFFRON_BINARY_DIR) + "/assets/Videos/E01_Opening.mp4"; }

RawImage* g_picture = nullptr;

void BuildScene(Scene&) {
  auto* cv = GameObject::Create("Canvas");
  cv->AddComponent<Canvas>();
  auto* g = GameObject::Create("Picture", cv);
  g->AddComponent<RectTransform>()->Stretch();
  g_picture = g->AddComponent<RawImage>();
}

void BM_Player(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    std::string error;
    auto d = platform::VideoDecoder::Open(Clip(), &error);
    if (!d) {
      state.SkipWithError(("the clip: " + error).c_str());
      return;
    }
    d->StartThread(4);
    const double fps = d->info().fps;
    frames = 0;
    // Every frame is shown once, at its own time: the fastest the player can go without dropping.
    for (int i = 0; !d->Finished(); ++i) {
      const platform::VideoFrame* f = nullptr;
      while (!(f = d->FrameAt((i + 0.5) / fps)) && !d->Finished()) std::this_thread::yield();
      if (!f) break;
      g_picture->SetPixels(f->bgra.data(), f->width, f->height, f->width * 4);
      Engine::Frame(Engine::kHeadlessStep);
      ++frames;
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s / frames);
    state.counters["frames"] = frames;
    state.counters["dropped"] = d->DroppedFrames();
  }
}
BENCHMARK(BM_Player)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FfmpegNull(benchmark::State& state) {
  std::string error;
  auto d = platform::VideoDecoder::Open(Clip(), &error);
  const int frames = d ? d->info().frames : 0;
  if (!frames) {
    state.SkipWithError(("the clip: " + error).c_str());
    return;
  }
  const std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel error -benchmark -i '" + Clip() + "' -f null - 2>&1";
  for (auto _ : state) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
      state.SkipWithError("ffmpeg cannot be started");
      return;
    }
    char line[512];
    double rtime = -1;
    while (std::fgets(line, sizeof line, p))
      if (const char* at = std::strstr(line, "rtime=")) rtime = std::atof(at + 6);
    pclose(p);
    if (rtime <= 0) {
      state.SkipWithError("ffmpeg gave no -benchmark figure");
      return;
    }
    state.SetIterationTime(rtime / frames);
    state.counters["frames"] = frames;
  }
}
BENCHMARK(BM_FfmpegNull)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  Log::SetQuiet(true);
  Engine::Init({.headless = true, .drawEveryFrame = true});
  Renderer::Init(Engine::Config());
  SceneManager::Register("Bench", BuildScene);
  SceneManager::LoadSceneNow("Bench");
  Engine::Frame(Engine::kHeadlessStep);
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  double player = rep.Get("BM_Player"), ffmpeg = rep.Get("BM_FfmpegNull");
  if (player > 0 && ffmpeg > 0)
    std::printf("player (decode + show) / ffmpeg -f null (decode) = %.2fx per frame\n", player / ffmpeg);
  Renderer::Shutdown();
  Engine::Shutdown();
  return 0;
}
