// One frame of 300 sprites and 60 unchanged UI texts at 1280x720, headless (software renderer):
//   Engine     through Engine::Frame (tree walk, sorting, layout, cached text pictures)
//   DirectSDL  the same texture copies made straight on the same SDL renderer
//   BareLoop   clear and present only
// The engine should add almost nothing over the raw draws. Ratios are printed at the end.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/RenderDevice.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/TextRaster.h"
#include "engine/Textures.h"
#include "tools/RatioReporter.h"

using namespace eng;

namespace {

// Draws one fixed picture in three ways and compares the times. BuildScene fills the scene and
// remembers its sprites and texts; after one engine frame PrepareDirect turns them into a flat
// list of texture copies, which BM_DirectSDL replays without the engine. The benchmarks share a
// single engine and renderer, set up by whichever runs first and torn down in main. A reporter
// collects the times, from which main prints the ratios.
const char* kPictures[] = {"emoji:🍚", "emoji:🍢", "emoji:🥤", "shape:circle", "shape:roundrect", "shape:rect"};

// One prepared copy: the whole texture drawn into dst, in screen pixels, with its tint. The
// texture is borrowed, not owned.
struct DirectDraw {
  SDL_Texture* tex;
  SDL_FRect dst;
  SDL_Color tint;
};

std::vector<SpriteRenderer*> g_sprites;
std::vector<Text*> g_texts;
std::vector<DirectDraw> g_direct;
// Holds the text pictures whose glyph textures g_direct points to, so it has to live as long as
// that list is drawn.
std::vector<TextImage> g_textImages;

// Appends to g_sprites and g_texts without clearing them, so it relies on the scene being loaded
// just once, which the flag in Setup ensures.
void BuildScene(Scene&) {
  GameObject::Create("Camera")->AddComponent<Camera>();
  for (int i = 0; i < 300; ++i) {
    auto* g = GameObject::Create("Sprite" + std::to_string(i));
    // A grid of 20 columns and 15 rows: sprite 0 sits at (-8, -4.5) and sprite 299 at (8.15, 3.9).
    g->transform.localPosition = {-8.f + float(i % 20) * 0.85f, -4.5f + float(i / 20) * 0.6f};
    auto* sr = g->AddComponent<SpriteRenderer>(Sprite(kPictures[i % 6]));
    sr->size = {1, 0};
    // Every third sprite, starting with the first, is translucent, which gives 100 of the 300 an
    // alpha of 0.8.
    sr->color = {1, 1, 1, i % 3 ? 1.f : 0.8f};
    sr->sortingOrder = i % 4;
    g_sprites.push_back(sr);
  }
  auto* cv = GameObject::Create("Canvas");
  cv->AddComponent<Canvas>();
  for (int i = 0; i < 60; ++i) {
    auto* g = GameObject::Create("Text" + std::to_string(i), cv);
    // Four columns and 15 rows: the last text starts at (950, 654) and its 300 by 40 box ends at
    // (1250, 694), still inside the 1280x720 picture.
    g->AddComponent<RectTransform>()->Place({0, 0}, {20.f + float(i % 4) * 310, 10.f + float(i / 4) * 46}, {300, 40});
    auto* t = g->AddComponent<Text>(i % 2 ? "ﻪﮑﺳ ۱۲۵۰" : "Order " + std::to_string(i), 26);
    g_texts.push_back(t);
  }
}

// The same draws as the engine's frame, gathered once, in the engine's order.
void PrepareDirect() {
  g_direct.clear();
  std::vector<SpriteRenderer*> sorted = g_sprites;
  // A stable sort keeps creation order among equal sorting orders, so sprites 0, 4, 8 and so on
  // come first, then 1, 5, 9.
  std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
  for (SpriteRenderer* sr : sorted) {
    Rect r;
    sr->ScreenRect(r);
    g_direct.push_back({Textures::Get(sr->sprite.texture)->sdl, {r.x, r.y, r.w, r.h}, gfx::ToSdl(sr->color)});
  }
  g_textImages.resize(g_texts.size());
  for (size_t i = 0; i < g_texts.size(); ++i) {
    TextStyle st;
    st.size = g_texts[i]->fontSize;
    RasterizeText(g_texts[i]->text, st, g_textImages[i]);
    Rect r;
    g_texts[i]->ScreenRect(r);
    float w = float(g_textImages[i].width), h = float(g_textImages[i].height);
    // Centres the picture at its own size, so nothing is scaled: one 100 wide in a 300 wide box
    // starts 100 pixels in.
    g_direct.push_back(
        {g_textImages[i].glyphs, {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h}, {255, 255, 255, 255}});
  }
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
  Engine::Frame(Engine::kHeadlessStep);  // loads textures, rasterises texts
  PrepareDirect();
}

void BM_Engine(benchmark::State& state) {
  Setup();
  int before = Text::RasterCount();
  for (auto _ : state) Engine::Frame(Engine::kHeadlessStep);
  // A changed count means the frames included text rasterising, which the direct draws don't pay
  // for, so the comparison would be unfair.
  if (Text::RasterCount() != before) state.SkipWithError("texts were rasterised again");
  state.counters["draws"] = Renderer::DrawCallsLastFrame();
}

void BM_DirectSDL(benchmark::State& state) {
  Setup();
  SDL_Renderer* r = gfx::Sdl();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 20, 20, 26, 255);
    SDL_RenderClear(r);
    for (const DirectDraw& d : g_direct) {
      // SDL keeps colour and alpha mods on the texture, so they are set before each copy;
      // otherwise a texture used by several entries would carry over the previous tint.
      SDL_SetTextureColorMod(d.tex, d.tint.r, d.tint.g, d.tint.b);
      SDL_SetTextureAlphaMod(d.tex, d.tint.a);
      SDL_RenderCopyF(r, d.tex, nullptr, &d.dst);
    }
    SDL_RenderPresent(r);
  }
  state.counters["draws"] = double(g_direct.size());
}

void BM_BareLoop(benchmark::State& state) {
  Setup();
  SDL_Renderer* r = gfx::Sdl();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 20, 20, 26, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  }
}

BENCHMARK(BM_Engine)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DirectSDL)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  auto get = [&](const char* n) {
    // Matches by prefix because the library adds suffixes such as the minimum time to the reported
    // names. A benchmark left out by a filter yields 0, and the check below then prints no ratios.
    for (auto& [name, t] : rep.ms)
      if (name.rfind(n, 0) == 0) return t;
    return 0.0;
  };
  double e = get("BM_Engine"), d = get("BM_DirectSDL"), b = get("BM_BareLoop");
  if (e > 0 && d > 0 && b > 0)
    std::printf("engine / direct SDL = %.2fx   direct SDL / bare loop = %.2fx   engine / bare loop = %.2fx\n", e / d,
                d / b, e / b);
  Renderer::Shutdown();
  Engine::Shutdown();
  return 0;
}
