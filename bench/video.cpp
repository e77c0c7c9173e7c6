// A 720p cinematic (the opening, 1280x720 at 24 fps, H.264) decoded and shown, per shown frame:
//   Player      the game's way: the clip opened and checked, pictures decoded on the decoder's own
//               thread into its bounded queue, each frame uploaded to the full-screen RawImage and
//               the whole frame drawn (Engine::Frame, software renderer, headless)
//   FfmpegNull  `ffmpeg -i clip -f null -` decoding the same clip, its own -benchmark real time
//               (the tool's start-up left out), over the same frame count
// Both run in the same process run, one after the other; the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

// Seconds per shown frame of one whole playing; `show` false: decoded and converted only.
double PlayOnce(bool show, int* framesOut, int* droppedOut, std::string* error) {
  auto t0 = std::chrono::steady_clock::now();
  auto d = platform::VideoDecoder::Open(Clip(), error);
  if (!d) return -1;
    d->StartThread(4);
    const double fps = d->info().fps;
    int frames = 0;
    // Every frame is shown once, at its own time: the fastest the player can go without dropping.
    for (int i = 0; !d->Finished(); ++i) {
      const platform::VideoFrame* f = nullptr;
      while (!(f = d->FrameAt((i + 0.5) / fps)) && !d->Finished())
        std::this_thread::sleep_for(std::chrono::microseconds(100));  // as a frame loop waits: no core spun away
      if (!f) break;
      if (show) {
        g_picture->SetPixels(f->bgra.data(), f->width, f->height, f->width * 4);
        Engine::Frame(Engine::kHeadlessStep);
      }
      ++frames;
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    *framesOut = frames;
    *droppedOut = d->DroppedFrames();
    return frames ? s / frames : -1;
}

void Play(benchmark::State& state, bool show) {
  for (auto _ : state) {
    int frames = 0, dropped = 0;
    std::string error;
    double perFrame = PlayOnce(show, &frames, &dropped, &error);
    if (perFrame <= 0) {
      state.SkipWithError(("the clip: " + error).c_str());
      return;
    }
    state.SetIterationTime(perFrame);
    state.counters["frames"] = frames;
    state.counters["dropped"] = dropped;
  }
}
void BM_Player(benchmark::State& state) { Play(state, true); }
void BM_DecodeOnly(benchmark::State& state) { Play(state, false); }
BENCHMARK(BM_DecodeOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Player)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Seconds per frame of `ffmpeg -i clip -f null -` (its own -benchmark real time); -1 when it fails.
double FfmpegOnce(int frames) {
  const std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel info -benchmark -i '" + Clip() + "' -f null - 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char line[512];
  double rtime = -1;
  while (std::fgets(line, sizeof line, p))
    if (const char* at = std::strstr(line, "rtime=")) rtime = std::atof(at + 6);
  pclose(p);
  return rtime > 0 && frames > 0 ? rtime / frames : -1;
}

int ClipFrames() {
  std::string error;
  auto d = platform::VideoDecoder::Open(Clip(), &error);
  return d ? d->info().frames : 0;
}

void BM_FfmpegNull(benchmark::State& state) {
  const int frames = ClipFrames();
  for (auto _ : state) {
    double perFrame = FfmpegOnce(frames);
    if (perFrame <= 0) {
      state.SkipWithError("ffmpeg gave no -benchmark figure");
      return;
    }
    state.SetIterationTime(perFrame);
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
  // The ratio pair by pair (player, then ffmpeg, five times), so a busy machine's drift moves both.
  std::vector<double> ratios;
  const int frames = ClipFrames();
  for (int k = 0; k < 5; ++k) {
    int shown = 0, dropped = 0;
    std::string error;
    double a = PlayOnce(true, &shown, &dropped, &error), b = FfmpegOnce(frames);
    if (a > 0 && b > 0) ratios.push_back(a / b);
  }
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    std::printf("player (decode + show) / ffmpeg -f null (decode), per frame, 5 pairs: median %.2fx (min %.2fx, max %.2fx)\n",
                ratios[ratios.size() / 2], ratios.front(), ratios.back());
  }
  Renderer::Shutdown();
  Engine::Shutdown();
  return 0;
}
