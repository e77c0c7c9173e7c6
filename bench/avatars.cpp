// What the cast's avatars add to a drawn frame, headless (software renderer, 1280x720), whole frames:
//   EmptyFrame       the backdrop alone
//   TwoIdleAvatars   two busts at conversation size (0.6), breathing, blinking, mouths moving
//   TwoTalkingBodies the same with both bodies on "talking" (the head turns, so every head part is
//                    drawn turned): the dearest case, which a conversation meets for one speaker
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/AvatarRig.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "narrative/Avatars.h"

using namespace eng;

namespace {

std::vector<AvatarRig*> g_rigs;
int g_count = 0;

void Build(Scene&) {
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* bg = GameObject::Create("Bg", canvas);
  bg->AddComponent<RectTransform>()->Stretch();
  bg->AddComponent<Image>()->color = Color::FromHex("#3b2a4a");
  const char* who[] = {"shopkeeper", "mother"};
  g_rigs.clear();
  for (int i = 0; i < g_count; ++i) {
    auto* place = GameObject::Create(std::string("Place") + who[i], canvas);
    place->AddComponent<RectTransform>()->Place({0, 0}, {200.f + 880 * i, 360}, {200, 240});
    AvatarRig* r = Conversation::BuildAvatar(who[i], place);
    r->gameObject()->transform.localScale = {0.6f, 0.6f};
    r->SetAnimation(Conversation::kTrackMouth, "talking", true);
    g_rigs.push_back(r);
  }
}

void Open(int count, bool talkingBodies) {
  static bool init = false;
  if (!init) {
    init = true;
    Log::SetQuiet(true);
    Engine::Init({.headless = true, .drawEveryFrame = true});
    Renderer::Init(Engine::Config());
    SceneManager::Register("Bench", Build);
  }
  g_count = count;
  SceneManager::LoadSceneNow("Bench");
  for (auto* r : g_rigs)
    if (talkingBodies) r->SetAnimation(Conversation::kTrackBody, "talking", true);
  for (int i = 0; i < 30; ++i) Engine::Frame(Engine::kHeadlessStep);
}

void Frames(benchmark::State& state, int count, bool talking) {
  Open(count, talking);
  for (auto _ : state) Engine::Frame(Engine::kHeadlessStep);
}

void BM_EmptyFrame(benchmark::State& s) { Frames(s, 0, false); }
void BM_TwoIdleAvatars(benchmark::State& s) { Frames(s, 2, false); }
void BM_TwoTalkingBodies(benchmark::State& s) { Frames(s, 2, true); }

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TwoIdleAvatars)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TwoTalkingBodies)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_MAIN();
