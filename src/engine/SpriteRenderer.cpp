/*
 * Works out where a sprite lands on screen, then draws it or describes it in whole pixels. Resolve
 * supplies the texture, LocalSize the world size, Place the unrotated rectangle with its pivot,
 * angle and mirroring, and Bounds the box around the rotated result. Draw, Quad and ScreenRect all
 * go through Place, so they agree on position for the same camera.
 */
#include "engine/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/RenderDevice.h"
#include "engine/SortingLayers.h"
#include "engine/Textures.h"

namespace eng {
namespace {

// The sprite's quad on screen, before rotation, and what SDL needs to draw it.
struct Placement {
  SDL_FRect dst;
  SDL_FPoint centre;  // the object's position inside dst: rotation turns about it
  float angle;        // degrees clockwise on screen
  SDL_RendererFlip flip;
};

Placement Place(const SpriteRenderer& sr, const Camera& cam, Vec2 size) {
  const GameObject* g = sr.gameObject();
  Vec2 s = g->lossyScale();
  // A flip flag and a negative scale on the same axis cancel out. The sign is used up here, so the
  // width and height below take absolute values.
  bool fx = sr.flipX != (s.x < 0), fy = sr.flipY != (s.y < 0);
  float ppu = cam.PixelsPerUnit();
  float w = size.x * std::abs(s.x) * ppu, h = size.y * std::abs(s.y) * ppu;
  Vec2 pivot = sr.sprite.pivot;
  // Mirroring turns the picture over inside its rectangle, so the pivot is mirrored too (0.2
  // becomes 0.8); otherwise the picture would shift off the object's position.
  if (fx) pivot.x = 1 - pivot.x;
  if (fy) pivot.y = 1 - pivot.y;
  Vec2 p = cam.WorldToScreen(g->position());
  Placement pl;
  // The pivot counts up from the bottom while screen y runs down: with h = 100 and pivot.y = 0.25,
  // the top edge lies 75 pixels above p.y.
  pl.dst = {p.x - pivot.x * w, p.y - (1 - pivot.y) * h, w, h};
  pl.centre = {pivot.x * w, (1 - pivot.y) * h};
  pl.angle = -g->worldRotation();
  pl.flip = SDL_RendererFlip((fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0));
  return pl;
}

Rect Bounds(const Placement& pl) {
  if (std::fmod(std::abs(pl.angle), 360.f) < 1e-3f) return {pl.dst.x, pl.dst.y, pl.dst.w, pl.dst.h};
  float r = pl.angle * 3.14159265f / 180.f, c = std::cos(r), s = std::sin(r);
  float ox = pl.dst.x + pl.centre.x, oy = pl.dst.y + pl.centre.y;
  // Corner offsets from the rotation centre, turned below and added back to its screen position. A
  // 40x20 quad pivoted at its middle and turned 90 degrees gets a 20x40 box.
  float xs[4] = {-pl.centre.x, pl.dst.w - pl.centre.x, pl.dst.w - pl.centre.x, -pl.centre.x};
  float ys[4] = {-pl.centre.y, -pl.centre.y, pl.dst.h - pl.centre.y, pl.dst.h - pl.centre.y};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 4; ++i) {
    float x = ox + xs[i] * c - ys[i] * s, y = oy + xs[i] * s + ys[i] * c;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void SpriteRenderer::SetSprite(const std::string& key) {
  sprite.texture = key;
  // The old source rectangle was measured in the previous texture's pixels, so the new picture is
  // shown whole.
  sprite.source = {};
}

void SpriteRenderer::SetSortingLayer(const std::string& name) { sortingLayer = SortingLayers::ValueOf(name); }

const Texture* SpriteRenderer::Resolve() {
  if (sprite.texture.empty()) return nullptr;
  unsigned epoch = Textures::Epoch();
  // The cached pointer holds only while both the epoch and the key match, so writing
  // sprite.texture directly is noticed too. A null result is looked up again on the next call.
  if (tex_ && texEpoch_ == epoch && texKey_ == sprite.texture) return tex_;
  tex_ = Textures::Get(sprite.texture);
  texKey_ = sprite.texture;
  texEpoch_ = epoch;
  return tex_;
}

Vec2 SpriteRenderer::LocalSize() const {
  auto* self = const_cast<SpriteRenderer*>(this);  // resolving only fills the texture cache
  const Texture* t = self->Resolve();
  float pw = sprite.source.w > 0 ? sprite.source.w : float(t ? t->width : 0);
  float ph = sprite.source.h > 0 ? sprite.source.h : float(t ? t->height : 0);
  float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100;
  if (size.x > 0 && size.y > 0) return size;
  // The missing side follows the picture's aspect: size {2, 0} with a 200x100 picture gives {2,
  // 1}. If the picture's width is unknown, the result is a square.
  if (size.x > 0) return {size.x, pw > 0 ? size.x * ph / pw : size.x};
  if (size.y > 0) return {ph > 0 ? size.y * pw / ph : size.y, size.y};
  return {pw / ppu, ph / ppu};
}

bool SpriteRenderer::ScreenRect(Rect& out) const {
  const Camera* cam = Camera::Main();
  if (!cam || !isActiveAndEnabled() || sprite.texture.empty()) return false;
  Vec2 sz = LocalSize();
  if (sz.x <= 0 || sz.y <= 0) return false;
  out = Bounds(Place(*this, *cam, sz));
  return true;
}

void SpriteRenderer::Draw(const Camera& cam) {
  const Texture* t = Resolve();
  if (!t || !t->sdl || color.a <= 0) return;
  Vec2 sz = LocalSize();
  Placement pl = Place(*this, cam, sz);
  Rect b = Bounds(pl);
  const EngineConfig& cfg = Engine::Config();
  // Tests the rotated box, not pl.dst, so a turned sprite whose corner still reaches into the
  // frame is kept.
  if (b.x > float(cfg.width) || b.y > float(cfg.height) || b.x + b.w < 0 || b.y + b.h < 0) return;  // off screen
  SDL_Color c = gfx::ToSdl(color);
  if (pl.angle == 0 && sprite.texture == "shape:rect" && !t->placeholder && !(sprite.source.w > 0)) {
    // A plain rectangle: the same pixels as its scaled, tinted white texture (blended by its alpha),
    // as a fill over the whole-pixel quad the software renderer would cover.
    gfx::BlendRect(SDL_FRect{float(int(pl.dst.x)), float(int(pl.dst.y)), float(int(pl.dst.w)), float(int(pl.dst.h))},
                   c);
    return;
  }
  SDL_Rect src{int(sprite.source.x), int(sprite.source.y), int(sprite.source.w), int(sprite.source.h)};
  bool part = sprite.source.w > 0 && sprite.source.h > 0;
  gfx::DrawTexture(*t, part ? &src : nullptr, pl.dst, color, pl.angle, &pl.centre, pl.flip);
}

}  // namespace eng

namespace eng {

bool SpriteRenderer::Quad(const Camera& cam, SpriteQuad& q) {
  const Texture* t = Resolve();
  if (!t || !t->sdl || color.a <= 0) return false;
  Placement pl = Place(*this, cam, LocalSize());
  bool part = sprite.source.w > 0 && sprite.source.h > 0;
  q.tex = t;
  q.sx = part ? int(sprite.source.x) : 0;
  q.sy = part ? int(sprite.source.y) : 0;
  q.sw = part ? int(sprite.source.w) : 0;
  q.sh = part ? int(sprite.source.h) : 0;
  // The casts cut towards zero (10.9 becomes 10), as the plain rectangle fill in Draw does, so
  // movement within the same whole pixel leaves these four values equal.
  q.x = int(pl.dst.x);
  q.y = int(pl.dst.y);
  q.w = int(pl.dst.w);
  q.h = int(pl.dst.h);
  q.cx = pl.centre.x;
  q.cy = pl.centre.y;
  q.angle = pl.angle;
  q.flipX = pl.flip & SDL_FLIP_HORIZONTAL;
  q.flipY = pl.flip & SDL_FLIP_VERTICAL;
  SDL_Color c = gfx::ToSdl(color);
  q.r = c.r, q.g = c.g, q.b = c.b, q.a = c.a;
  return true;
}

}  // namespace eng
