#include "engine/Image.h"

#include <cmath>

#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/RenderDevice.h"
#include "engine/Textures.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265f;

struct Quad {
  SDL_FRect dst;         // screen
  float u0, v0, u1, v1;  // texture coordinates of dst's corners
};

SDL_Vertex Vert(float x, float y, const Quad& q, SDL_Color c) {
  float tx = q.dst.w > 0 ? (x - q.dst.x) / q.dst.w : 0, ty = q.dst.h > 0 ? (y - q.dst.y) / q.dst.h : 0;
  return {{x, y}, c, {q.u0 + (q.u1 - q.u0) * tx, q.v0 + (q.v1 - q.v0) * ty}};
}

// The part of the quad from its origin side up to `f`, as two triangles.
void LinearFill(const Quad& q, Image::FillMethod m, Image::Origin o, float f, SDL_Color c, std::vector<SDL_Vertex>& v) {
  float x0 = q.dst.x, y0 = q.dst.y, x1 = x0 + q.dst.w, y1 = y0 + q.dst.h;
  if (m == Image::FillMethod::Horizontal) {
    if (o == Image::Origin::Right)
      x0 = x1 - q.dst.w * f;
    else
      x1 = x0 + q.dst.w * f;
  } else {
    if (o == Image::Origin::Top)
      y1 = y0 + q.dst.h * f;
    else
      y0 = y1 - q.dst.h * f;  // from the bottom up (screen y grows down)
  }
  SDL_Vertex a = Vert(x0, y0, q, c), b = Vert(x1, y0, q, c), d = Vert(x1, y1, q, c), e = Vert(x0, y1, q, c);
  v.insert(v.end(), {a, b, d, a, d, e});
}

// A fan around the centre from the origin direction, sweeping f * 360 degrees.
void RadialFill(const Quad& q, Image::Origin o, bool clockwise, float f, SDL_Color c, std::vector<SDL_Vertex>& v) {
  float cx = q.dst.x + q.dst.w / 2, cy = q.dst.y + q.dst.h / 2, hw = q.dst.w / 2, hh = q.dst.h / 2;
  if (hw <= 0 || hh <= 0) return;
  // Screen angles: 0 = right, +90 = down, so increasing angle turns clockwise on screen.
  float start = o == Image::Origin::Right    ? 0
                : o == Image::Origin::Bottom ? kPi / 2
                : o == Image::Origin::Left   ? kPi
                                             : -kPi / 2;
  float sweep = f * 2 * kPi * (clockwise ? 1 : -1);
  std::vector<float> angles{start};
  float corner = std::atan2(hh, hw);
  float corners[4] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
  // Corner directions inside the sweep keep the fan on the rectangle's edges.
  for (int turn = -1; turn <= 2; ++turn)
    for (float k : corners) {
      float a = k + float(turn) * 2 * kPi;
      float rel = (a - start) * (clockwise ? 1 : -1);
      if (rel > 0 && rel < std::abs(sweep)) angles.push_back(a);
    }
  std::sort(angles.begin() + 1, angles.end(), [&](float a, float b) { return clockwise ? a < b : a > b; });
  angles.push_back(start + sweep);
  auto edge = [&](float a) {
    float dx = std::cos(a), dy = std::sin(a);
    float t =
        std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f, std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f);
    return SDL_FPoint{cx + dx * t, cy + dy * t};
  };
  SDL_Vertex centre = Vert(cx, cy, q, c);
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    SDL_FPoint p = edge(angles[i]), n = edge(angles[i + 1]);
    v.insert(v.end(), {centre, Vert(p.x, p.y, q, c), Vert(n.x, n.y, q, c)});
  }
}

}  // namespace

void Image::SetSprite(const std::string& key) {
  sprite.texture = key;
  sprite.source = {};
}

bool Image::SetAnimatedFloat(const std::string& property, float value) {
  if (property != "fillAmount") return false;
  fillAmount = value;
  return true;
}

const Texture* Image::Resolve() {
  const std::string& key = sprite.texture.empty() ? std::string("shape:rect") : sprite.texture;
  unsigned epoch = Textures::Epoch();
  if (tex_ && texEpoch_ == epoch && texKey_ == key) return tex_;
  tex_ = Textures::Get(key);
  texKey_ = key;
  texEpoch_ = epoch;
  return tex_;
}

void Image::Draw(const UISpace& space, float groupAlpha) {
  Color col = DrawColor();
  col.a *= groupAlpha;
  if (col.a <= 0.002f) return;
  Rect r = space.Screen();  // the bounding box, turned corners included
  // Wholly outside the frame (a panel parked off screen): nothing shows, and its picture need not be
  // made yet (an emoji is rasterised on first use). A rotated one may reach its diagonal further.
  float reach = gameObject()->worldRotation() != 0 ? std::hypot(r.w, r.h) : 0;
  if (r.x + r.w + reach <= 0 || r.y + r.h + reach <= 0 || r.x - reach >= float(Renderer::LogicalWidth()) ||
      r.y - reach >= float(Renderer::LogicalHeight()))
    return;
  const Texture* t = Resolve();
  if (!t || !t->sdl || t->width <= 0 || t->height <= 0) return;
  r = space.Upright();  // drawn upright, then turned about the pivot
  Rect src = sprite.source.w > 0 && sprite.source.h > 0 && !sprite.empty()
                 ? sprite.source
                 : Rect{0, 0, float(t->width), float(t->height)};
  if (preserveAspect && src.w > 0 && src.h > 0 && r.w > 0 && r.h > 0) {
    float k = std::min(r.w / src.w, r.h / src.h);
    float w = src.w * k, h = src.h * k;
    r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
  }
  SDL_FRect dst{r.x, r.y, r.w, r.h};
  if (type == Type::Simple || fillAmount >= 1) {
    SDL_Rect s{int(src.x), int(src.y), int(src.w), int(src.h)};
    float angle = space.angle;
    SDL_Color c = gfx::ToSdl(col);
    if (angle == 0 && texKey_ == "shape:rect" && !t->placeholder && !(sprite.source.w > 0)) {
      // A plain rectangle: its tinted white picture scaled gives exactly the fill (blended by its
      // alpha), without stretching a picture each frame.
      gfx::BlendRect(dst, c);
      return;
    }
    SDL_FPoint pivot{space.offset.x - r.x, space.offset.y - r.y};
    gfx::DrawTexture(*t, &s, dst, col, angle, &pivot);
    return;
  }
  float f = Clamp01(fillAmount);
  if (!(f > 0)) return;  // also NaN from a bad curve
  Quad q{dst, src.x / float(t->width), src.y / float(t->height), (src.x + src.w) / float(t->width),
         (src.y + src.h) / float(t->height)};
  std::vector<SDL_Vertex> v;
  SDL_Color c = gfx::ToSdl(col);
  if (fillMethod == FillMethod::Radial360)
    RadialFill(q, fillOrigin, fillClockwise, f, c, v);
  else
    LinearFill(q, fillMethod, fillOrigin, f, c, v);
  if (space.angle != 0) {  // turn the fill about the pivot with its rectangle
    float a = space.angle * kPi / 180.f, ca = std::cos(a), sa = std::sin(a);
    for (SDL_Vertex& p : v) {
      float dx = p.position.x - space.offset.x, dy = p.position.y - space.offset.y;
      p.position = {space.offset.x + dx * ca - dy * sa, space.offset.y + dx * sa + dy * ca};
    }
  }
  gfx::DrawGeometry(t->sdl, v.data(), int(v.size()));
}

}  // namespace eng
