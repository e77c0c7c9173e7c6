#include "engine/StaticLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/DrawOrder.h"
#include "engine/Log.h"
#include "engine/RenderDevice.h"
#include "engine/SpriteRenderer.h"
#include "engine/Textures.h"

namespace eng::staticlayer {
namespace {

// What decides a static sprite's picture, independent of where the camera is.
struct WorldKey {
  const SpriteRenderer* sr;
  SpriteQuad quad;  // x, y zeroed: those move with the camera
  Vec2 position, scale, size;
  float rotation;
  bool operator==(const WorldKey&) const = default;
};

struct Layer {
  SDL_Texture* tex = nullptr;
  unsigned generation = 0;
  int texW = 0, texH = 0;
  // What the picture holds.
  std::vector<WorldKey> keys;
  std::vector<SpriteQuad> quads;  // relative to (ox, oy)
  float ppu = 0;
  SDL_Color clear{};
  unsigned texEpoch = 0;
  int ox = 0, oy = 0;   // the picture's top-left on screen when it was baked
  int w = 0, h = 0;     // the part of the texture it fills
  Vec2 camAtBake;       // the camera's position then
  unsigned serial = 0;  // which bake the texture holds
  bool valid = false;
};

Layer g_layer;
int g_bakes = 0;
int g_lastSprites = 0;
Vec2 g_lastCam{1e30f, 1e30f};
const Camera* g_lastCamera = nullptr;

// Scratch, reused between frames.
std::vector<WorldKey> g_keys;
std::vector<SpriteQuad> g_quads;
std::vector<char> g_drawn;

void DrawQuad(const SpriteQuad& q, int dx, int dy) {
  SDL_Rect src{q.sx, q.sy, q.sw, q.sh};
  SDL_FRect dst{float(q.x - dx), float(q.y - dy), float(q.w), float(q.h)};
  SDL_FPoint centre{q.cx, q.cy};
  SDL_RendererFlip flip = SDL_RendererFlip((q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0));
  Color tint{q.r / 255.f, q.g / 255.f, q.b / 255.f, q.a / 255.f};
  gfx::DrawTexture(*q.tex, q.sw > 0 ? &src : nullptr, dst, tint, q.angle, &centre, flip);
}

bool SameClear(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

void Free() {
  if (g_layer.tex && g_layer.generation == gfx::Generation()) SDL_DestroyTexture(g_layer.tex);
  g_layer = {};
}

bool Bake(int x0, int y0, int x1, int y1, const Camera& cam, SDL_Color clear) {
  gfx::Direct direct;  // drawn now, into the picture, also in the middle of a recorded frame
  SDL_Renderer* r = gfx::Sdl();
  int w = std::max(1, x1 - x0), h = std::max(1, y1 - y0);
  if (g_layer.tex && g_layer.generation != gfx::Generation()) g_layer.tex = nullptr;  // went with its renderer
  if (!g_layer.tex || g_layer.texW < w || g_layer.texH < h) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    if ((info.max_texture_width && w > info.max_texture_width) ||
        (info.max_texture_height && h > info.max_texture_height))
      return false;
    if (g_layer.tex && g_layer.generation == gfx::Generation()) SDL_DestroyTexture(g_layer.tex);
    g_layer.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!g_layer.tex) {
      Log::Error(std::string("Static layer: no picture of ") + std::to_string(w) + "x" + std::to_string(h) + ": " +
                 SDL_GetError());
      return false;
    }
    g_layer.generation = gfx::Generation();
    g_layer.texW = w;
    g_layer.texH = h;
    SDL_SetTextureBlendMode(g_layer.tex, SDL_BLENDMODE_NONE);  // opaque: baked over the clear colour
    SDL_SetTextureScaleMode(g_layer.tex, SDL_ScaleModeNearest);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  if (SDL_SetRenderTarget(r, g_layer.tex) != 0) return false;
  SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(r);
  for (size_t i = 0; i < g_quads.size(); ++i)
    if (g_drawn[i]) DrawQuad(g_quads[i], x0, y0);
  SDL_SetRenderTarget(r, previous);
  g_layer.keys = g_keys;
  g_layer.quads.clear();
  for (size_t i = 0; i < g_quads.size(); ++i) {
    SpriteQuad q = g_quads[i];
    if (g_drawn[i]) q.x -= x0, q.y -= y0;
    g_layer.quads.push_back(q);
  }
  g_layer.ppu = cam.PixelsPerUnit();
  g_layer.clear = clear;
  g_layer.texEpoch = Textures::Epoch();
  g_layer.ox = x0;
  g_layer.oy = y0;
  g_layer.w = w;
  g_layer.h = h;
  g_layer.camAtBake = cam.gameObject()->position();
  g_layer.valid = true;
  g_layer.serial = unsigned(++g_bakes);
  return true;
}

}  // namespace

size_t Draw(const DrawLists& lists, const Camera& cam, SDL_Color clear) {
  g_lastSprites = 0;
  size_t n = 0;
  while (n < lists.sprites.size() && lists.isStatic[n]) ++n;
  if (n == 0 || !gfx::Sdl()) return 0;

  // Where each sprite of the run lands now, and what it is.
  g_keys.clear();
  g_quads.clear();
  g_drawn.clear();
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (size_t i = 0; i < n; ++i) {
    SpriteRenderer* sr = lists.sprites[i];
    SpriteQuad q;
    bool drawn = sr->Quad(cam, q);
    const GameObject* g = sr->gameObject();
    WorldKey k{sr, q, g->position(), g->lossyScale(), sr->size, g->worldRotation()};
    k.quad.x = k.quad.y = 0;
    g_keys.push_back(k);
    g_quads.push_back(q);
    g_drawn.push_back(drawn);
    if (!drawn) continue;
    // A rotated quad may reach past its rectangle: bound it by the circle about its centre.
    int m = 0;
    if (std::fmod(std::abs(q.angle), 360.f) >= 1e-3f) m = int(std::ceil(std::hypot(float(q.w), float(q.h))));
    x0 = std::min(x0, q.x - m);
    y0 = std::min(y0, q.y - m);
    x1 = std::max(x1, q.x + q.w + m);
    y1 = std::max(y1, q.y + q.h + m);
  }
  Vec2 camPos = cam.gameObject()->position();
  bool camMoved = &cam != g_lastCamera || camPos != g_lastCam;
  g_lastCamera = &cam;
  g_lastCam = camPos;
  if (x0 == INT_MAX) return n;  // nothing of it shows

  Layer& L = g_layer;
  bool same = L.valid && L.generation == gfx::Generation() && L.texEpoch == Textures::Epoch() &&
              L.ppu == cam.PixelsPerUnit() && SameClear(L.clear, clear) && L.keys == g_keys;
  int dx = x0, dy = y0;  // where the picture goes on screen
  if (same) {
    bool exact = true;
    for (size_t i = 0; i < n && exact; ++i) {
      SpriteQuad q = g_quads[i];
      if (g_drawn[i]) q.x -= x0, q.y -= y0;
      exact = q == L.quads[i];
    }
    if (!exact) {
      if (camMoved) {
        // Panning: the same picture, moved with the camera to the nearest whole pixel.
        float ppu = cam.PixelsPerUnit();
        dx = L.ox + int(std::lround((L.camAtBake.x - camPos.x) * ppu));
        dy = L.oy - int(std::lround((L.camAtBake.y - camPos.y) * ppu));
      } else {
        same = false;  // at rest: make it exact
      }
    }
  }
  if (!same && !Bake(x0, y0, x1, y1, cam, clear)) return 0;
  SDL_Rect src{0, 0, L.w, L.h};
  SDL_FRect dst{float(dx), float(dy), float(src.w), float(src.h)};
  gfx::SetContent(L.serial);  // the same texture holds a new picture after each bake
  gfx::DrawTexture(L.tex, &src, dst, Color::White());
  gfx::SetContent(0);
  g_lastSprites = int(n);
  return n;
}

// ---- The static UI at the bottom of the frame ----

namespace {

struct ScreenLayer {
  SDL_Texture* tex = nullptr;
  unsigned generation = 0;
  int w = 0, h = 0;
  gfx::DrawList drawn;  // the commands the picture holds
  SDL_Color clear{};
  unsigned texEpoch = 0;
  unsigned serial = 0;  // which bake the texture holds
  bool valid = false;
};
ScreenLayer g_screen;

void FreeScreen() {
  if (g_screen.tex && g_screen.generation == gfx::Generation()) SDL_DestroyTexture(g_screen.tex);
  g_screen = {};
}

// The first `n` draws of `frame` are what the picture holds.
bool HoldsFirst(const gfx::DrawList& frame, size_t n) {
  const gfx::DrawList& d = g_screen.drawn;
  if (d.commands.size() != n || frame.commands.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!gfx::SameDraw(frame.commands[i], frame.vertices, d.commands[i], d.vertices)) return false;
  return true;
}

// Rough cost of drawing commands [from, to) in pixels: a blended pixel costs about three copied ones.
double Cost(const gfx::DrawList& frame, size_t from, size_t to, int w, int h) {
  double c = 0;
  for (size_t i = from; i < to; ++i) {
    SDL_FRect b = gfx::Bounds(frame.commands[i]);
    float x0 = std::max(b.x, 0.f), y0 = std::max(b.y, 0.f);
    float x1 = std::min(b.x + b.w, float(w)), y1 = std::min(b.y + b.h, float(h));
    if (x1 > x0 && y1 > y0) c += double(x1 - x0) * double(y1 - y0) * (frame.commands[i].opaque ? 1 : 3);
  }
  return c;
}

bool BakeScreen(const gfx::DrawList& frame, size_t n, SDL_Color clear, int w, int h) {
  gfx::Direct direct;
  SDL_Renderer* r = gfx::Sdl();
  ScreenLayer& L = g_screen;
  if (L.tex && L.generation != gfx::Generation()) L.tex = nullptr;  // went with its renderer
  if (!L.tex || L.w != w || L.h != h) {
    if (L.tex) SDL_DestroyTexture(L.tex);
    L.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!L.tex) {
      Log::Error(std::string("Static UI layer: no picture: ") + SDL_GetError());
      L = {};
      return false;
    }
    L.generation = gfx::Generation();
    L.w = w;
    L.h = h;
    SDL_SetTextureBlendMode(L.tex, SDL_BLENDMODE_NONE);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  if (SDL_SetRenderTarget(r, L.tex) != 0) return false;
  SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(r);
  L.drawn.clear();
  for (size_t i = 0; i < n; ++i) {
    gfx::DrawCommand c = frame.commands[i];
    gfx::Execute(frame, c);
    if (c.kind == gfx::DrawCommand::Kind::Geometry) {
      c.firstVertex = int(L.drawn.vertices.size());
      L.drawn.vertices.insert(L.drawn.vertices.end(), frame.vertices.begin() + frame.commands[i].firstVertex,
                              frame.vertices.begin() + frame.commands[i].firstVertex + c.vertexCount);
    }
    L.drawn.commands.push_back(c);
  }
  SDL_SetRenderTarget(r, previous);
  L.clear = clear;
  L.texEpoch = Textures::Epoch();
  L.valid = true;
  L.serial = unsigned(++g_bakes);
  return true;
}

}  // namespace

size_t DrawScreenRun(const gfx::DrawList& frame, const gfx::DrawList* previous, SDL_Color clear, int width, int height,
                     gfx::DrawCommand& picture) {
  if (!gfx::Sdl() || frame.commands.empty()) return 0;
  const size_t total = frame.commands.size();
  size_t n = 0;
  while (n < total && frame.commands[n].isStatic) ++n;
  // Draws the same as in the last frame are likely the same in the next: they may join the picture.
  size_t p = 0;
  if (previous)
    while (p < total && p < previous->commands.size() &&
           gfx::SameDraw(frame.commands[p], frame.vertices, previous->commands[p], previous->vertices))
      ++p;
  const size_t want = std::max(n, p);
  ScreenLayer& L = g_screen;
  bool usable = L.valid && L.tex && L.generation == gfx::Generation() && L.w == width && L.h == height &&
                L.texEpoch == Textures::Epoch() && SameClear(L.clear, clear);
  size_t use = usable && HoldsFirst(frame, L.drawn.commands.size()) ? L.drawn.commands.size() : 0;
  // A bake is a whole draw of those plus a copy of the frame each time it is used: only when it pays.
  const double frameArea = double(width) * double(height);
  if (want > use && Cost(frame, use, want, width, height) >= (use == 0 ? 2 * frameArea : frameArea / 2))
    use = BakeScreen(frame, want, clear, width, height) ? want : 0;
  if (use == 0) return 0;
  // Drawn pixel for pixel when the window shows the frame at its size (cheapest on any renderer);
  // smoothed when the window scales it.
  float sx = 1, sy = 1;
  SDL_RenderGetScale(gfx::Sdl(), &sx, &sy);
  SDL_SetTextureScaleMode(L.tex, sx == 1 && sy == 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  picture = {};
  picture.kind = gfx::DrawCommand::Kind::Copy;
  picture.isStatic = true;
  picture.opaque = true;
  picture.tex = L.tex;
  picture.dst = {0, 0, float(width), float(height)};
  picture.tint = {255, 255, 255, 255};
  picture.content = L.serial;
  return use;
}

void Release() {
  Free();
  FreeScreen();
}

int Bakes() { return g_bakes; }
int SpritesLastFrame() { return g_lastSprites; }

}  // namespace eng::staticlayer
