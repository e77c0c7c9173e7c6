#include "engine/RenderDevice.h"

#include "engine/Textures.h"

namespace eng::gfx {
namespace {
SDL_Renderer* g_sdl = nullptr;
unsigned g_generation = 1;
int g_calls = 0;
}  // namespace

SDL_Renderer* Sdl() { return g_sdl; }
unsigned Generation() { return g_generation; }

void Attach(SDL_Renderer* r) {
  g_sdl = r;
  ++g_generation;
}

void Detach() {
  g_sdl = nullptr;
  ++g_generation;
}

void DrawTexture(const Texture& tex, const SDL_Rect* src, const SDL_FRect& dst, Color tint, float angle,
                 const SDL_FPoint* centre, SDL_RendererFlip flip) {
  DrawTexture(tex.sdl, src, dst, tint, angle, centre, flip);
}

void DrawTexture(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, Color tint, float angle,
                 const SDL_FPoint* centre, SDL_RendererFlip flip) {
  if (!g_sdl || !tex) return;
  SDL_Color c = ToSdl(tint);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  if (angle == 0 && flip == SDL_FLIP_NONE) SDL_RenderCopyF(g_sdl, tex, src, &dst);
  else SDL_RenderCopyExF(g_sdl, tex, src, &dst, double(angle), centre, flip);
  ++g_calls;
}

void FillRect(const SDL_Rect& r, SDL_Color c) {
  if (!g_sdl) return;
  SDL_SetRenderDrawBlendMode(g_sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(g_sdl, c.r, c.g, c.b, 255);
  SDL_RenderFillRect(g_sdl, &r);
  SDL_SetRenderDrawBlendMode(g_sdl, SDL_BLENDMODE_BLEND);
  ++g_calls;
}

void DrawGeometry(SDL_Texture* tex, const SDL_Vertex* vertices, int count) {
  if (!g_sdl || count < 3) return;
  SDL_RenderGeometry(g_sdl, tex, vertices, count, nullptr, 0);
  ++g_calls;
}

int DrawCalls() { return g_calls; }
void ResetDrawCalls() { g_calls = 0; }

}  // namespace eng::gfx
