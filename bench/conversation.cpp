// A speech box with a 300-letter Persian line, headless (software renderer), whole frames:
//   TypingFrame    one frame while the line types out, one more letter each frame: the typed
//                  prefix is cut, its line shaped (finished lines come from the cache) and the
//                  text drawn anew
//   FinishedFrame  one frame that shows the line finished from scratch: broken into lines, every
//                  line shaped, the whole text drawn anew (two such lines in turn, so nothing is
//                  reused from the frame before)
//   TypingLastLetters  the dearest typing frames, with all but the last letters shown
// Typing should cost no more per frame than showing the finished line once; the ratio is printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/Utf8.h"
#include "narrative/ConversationSystem.h"
#include "narrative/ConversationVision.h"
#include "tools/RatioReporter.h"

using namespace eng;
using Conversation::ConversationVision;

namespace {

ConversationVision* g_box = nullptr;
std::string g_lines[2];

// About 300 letters of natural Persian, cut at a word.
std::string Line(int variant) {
  std::string base =
      variant
          ? "بازار شلوغ بود و بوی زعفران و گلاب از دکان‌ها بیرون می‌زد. "
          : "صبح زود نان تازه گرفتم و کنار حوض نشستم تا چای دم بکشد. ";
  std::string s;
  while (utf8::Decode(s).size() < 300) s += base;
  auto cps = utf8::Decode(s);
  return utf8::Encode(cps, 0, 300);
}

void BuildScene(Scene&) {
  auto* cv = GameObject::Create("Canvas");
  cv->AddComponent<Canvas>();
  cv->AddComponent<RectTransform>()->Stretch();
  auto* sys = Conversation::BuildConversationLayer(cv);
  g_box = sys->RightVision;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  Log::SetQuiet(true);
  Engine::Init({.headless = true, .drawEveryFrame = true});
  Renderer::Init(Engine::Config());
  SceneManager::Register("Bench", BuildScene);
  SceneManager::LoadSceneNow("Bench");
  Engine::Frame(Engine::kHeadlessStep);
  Conversation::ConversationSystem::Instance()->BaseGameObject->SetActive(true);  // as while a conversation runs
  g_lines[0] = Line(0);
  g_lines[1] = Line(1);
  g_box->Active(nullptr, nullptr, {g_lines[0], true, true}, "", Color::White(), 62, 70, 52, 60);
  for (int i = 0; i < 30; ++i) Engine::Frame(Engine::kHeadlessStep);  // the show animation plays out
}

void Show(int variant, float scale) {
  g_box->TypingScale = scale;
  g_box->EachLetterTypeTime = Engine::kHeadlessStep;  // one letter per frame
  // The box is already shown, so the line starts typing at once (no show animation).
  g_box->Active(nullptr, nullptr, {g_lines[variant], true, true}, "", Color::White(), 62, 70, 52, 60);
}

void BM_TypingFrame(benchmark::State& state) {
  Setup();
  Show(0, 1);
  int rasters = Text::RasterCount();
  for (auto _ : state) {
    if (!g_box->isTyping) {
      state.PauseTiming();
      Show(0, 1);
      state.ResumeTiming();
    }
    Engine::Frame(Engine::kHeadlessStep);
  }
  state.counters["rasters/frame"] = double(Text::RasterCount() - rasters) / double(state.iterations());
}

// The dearest typing frames: all but the last letters shown (finished lines cached, the last one
// shaped again, the whole picture made anew).
void BM_TypingLastLetters(benchmark::State& state) {
  Setup();
  Show(0, 1);
  bool odd = false;
  for (auto _ : state) {
    g_box->typingT = g_box->typingD * ((odd = !odd) ? 0.990f : 0.994f);
    Engine::Frame(Engine::kHeadlessStep);
  }
}

void BM_FinishedFrame(benchmark::State& state) {
  Setup();
  int v = 0;
  int rasters = Text::RasterCount();
  for (auto _ : state) {
    Show(v ^= 1, 0);
    Engine::Frame(Engine::kHeadlessStep);
  }
  state.counters["rasters/frame"] = double(Text::RasterCount() - rasters) / double(state.iterations());
}

BENCHMARK(BM_TypingFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TypingLastLetters)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FinishedFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  double t = rep.Get("BM_TypingFrame"), l = rep.Get("BM_TypingLastLetters"), f = rep.Get("BM_FinishedFrame");
  if (t > 0 && f > 0)
    std::printf("typing frame / finished frame = %.2fx, last letters / finished = %.2fx (aim: at most 1.5x)\n", t / f,
                l / f);
  Renderer::Shutdown();
  Engine::Shutdown();
  return 0;
}
