#pragma once
// The SDL side of drawing, shared by the engine's drawn components (sprites, images, text).
// Engine-internal: only src/engine .cpp files include this; game code never sees SDL types.
// Everything here works in logical pixels of the frame (top-left origin, y down).
#include <SDL.h>

#include "engine/Math.h"

namespace eng {
struct Texture;
}

namespace eng::gfx {

// The live renderer, or nullptr before Renderer::Init and after Renderer::Shutdown.
SDL_Renderer* Sdl();
// Changes on every Renderer::Init and Shutdown: a texture made in another generation is gone
// (SDL freed it with its renderer) and must not be destroyed again.
unsigned Generation();
// Renderer::Init and Shutdown only.
void Attach(SDL_Renderer* r);
void Detach();

// Draws part of a texture. `src` in texture pixels (nullptr = whole), `dst` in logical pixels.
// `angle` is degrees clockwise on screen about `centre` (relative to dst's top-left).
void DrawTexture(const Texture& tex, const SDL_Rect* src, const SDL_FRect& dst, Color tint, float angle = 0,
                 const SDL_FPoint* centre = nullptr, SDL_RendererFlip flip = SDL_FLIP_NONE);
void DrawTexture(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, Color tint, float angle = 0,
                 const SDL_FPoint* centre = nullptr, SDL_RendererFlip flip = SDL_FLIP_NONE);
// An opaque rectangle of one colour, no blending (alpha ignored).
void FillRect(const SDL_Rect& r, SDL_Color c);
// Triangles with texture coordinates (radial fills).
void DrawGeometry(SDL_Texture* tex, const SDL_Vertex* vertices, int count);

// Draw calls made since the frame began (benchmarks, tests).
int DrawCalls();
void ResetDrawCalls();

inline SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return Uint8(Clamp01(v) * 255.f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace eng::gfx
