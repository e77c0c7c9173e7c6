#pragma once
// The SDL side of drawing, shared by the engine's drawn components (sprites, images, text).
// Engine-internal: only src/engine .cpp files include this; game code never sees SDL types.
// Everything here works in logical pixels of the frame (top-left origin, y down).
//
// The renderer records a frame's draws as a list of commands first (Record), then decides what
// to do with them: nothing when the list is the one last presented (an unchanged frame), drop
// what cannot show, take the static bottom from a cached picture, and play the rest (Execute).
// Outside recording every call draws at once (the static layers' bakes, tests).
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace eng {
struct Texture;
class Component;
}  // namespace eng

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
// An opaque rectangle of one colour, no blending (alpha ignored). The float form covers the
// pixels SDL's copy of the same rectangle would.
void FillRect(const SDL_Rect& r, SDL_Color c);
void FillRect(const SDL_FRect& r, SDL_Color c);
// A rectangle of one colour blended by its alpha: the pixels of the tinted white picture copied
// over the same rectangle, without stretching anything.
void BlendRect(const SDL_FRect& r, SDL_Color c);
// Triangles with texture coordinates (radial fills).
void DrawGeometry(SDL_Texture* tex, const SDL_Vertex* vertices, int count);

// ---- Recording ----
struct DrawCommand {
  enum class Kind : uint8_t { Copy, Fill, Geometry };
  Kind kind = Kind::Copy;
  bool isStatic = false;  // scenery the renderer may take from a cached picture
  bool hasSrc = false;
  bool hasCentre = false;
  bool opaque = false;  // covers its rectangle without blending (fills, unblended copies)
  SDL_Texture* tex = nullptr;
  SDL_Rect src{};
  SDL_FRect dst{};  // Geometry: the vertices' bounds
  SDL_Color tint{};
  float angle = 0;
  SDL_FPoint centre{};
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  int firstVertex = 0, vertexCount = 0;
  unsigned content = 0;              // which picture `tex` holds, where its owner may remake it (text)
  const Component* owner = nullptr;  // who drew it (the frame trace)
  bool hasClip = false;              // drawn only inside `clip` (a scroll view's mask, a camera's viewport)
  SDL_Rect clip{};
};
bool SameDraw(const DrawCommand& a, const std::vector<SDL_Vertex>& va, const DrawCommand& b,
              const std::vector<SDL_Vertex>& vb);

struct DrawList {
  std::vector<DrawCommand> commands;
  std::vector<SDL_Vertex> vertices;
  void clear() {
    commands.clear();
    vertices.clear();
  }
};
// From here until EndRecord, the drawing calls above add to `list` instead of drawing.
void BeginRecord(DrawList& list);
void EndRecord();
bool IsRecording();
// The last frame's draws as the scene asked for them, before culling and cached pictures
// (benchmarks replay it straight on SDL).
const DrawList& RecordedFrame();
// Keeps drawing straight to SDL while alive (a bake in the middle of a recording).
class Direct {
 public:
  Direct();
  ~Direct();

 private:
  DrawList* saved_;
};
// What the next recorded draws are: their owner, and whether they are static scenery.
void SetDrawer(const Component* owner, bool isStatic);
// Names the picture behind the next draws' textures (a text's rasterisation), 0 = none.
void SetContent(unsigned serial);
// Draws recorded from here on are clipped to `clip` (nullptr: not clipped).
void SetClip(const SDL_Rect* clip);
// Plays one recorded command.
void Execute(const DrawList& list, const DrawCommand& c);
// The screen rectangle a command can touch (rotation included).
SDL_FRect Bounds(const DrawCommand& c);

// ---- Stretched copies (software renderer) ----
// On: a picture copied at the same size, unrotated, in two frames running keeps its stretched copy
// and is drawn from it unscaled (what SDL's software renderer would blend is the same stretch).
void SetPrescale(bool on);
// After each presented frame: drops copies unused for a while, all of them when textures went.
void EndFrame(unsigned textureEpoch);
int ScaledCopies();

// ---- Statistics of the frame (reset by ResetDrawCalls) ----
struct DrawStats {
  int calls = 0;           // SDL draws made
  long pixelsBlended = 0;  // destination pixels of blended draws
  long pixelsCopied = 0;   // destination pixels of unblended draws (copies, fills)
};
int DrawCalls();
const DrawStats& Stats();
void ResetDrawCalls();

inline SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return Uint8(Clamp01(v) * 255.f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace eng::gfx
