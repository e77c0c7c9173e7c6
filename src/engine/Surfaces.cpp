#include "engine/Surfaces.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace eng::surf {
namespace {

inline Uint32* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

// Coverage of each pixel by `inside(x, y)` (unit square coordinates 0..1), as white. Only pixels
// whose corners disagree are on an edge and get 4x4 samples; a pixel with all four corners on one
// side is taken as wholly inside or outside, which holds for every shape here (none has a feature
// thinner than a pixel at this size).
template <class Inside>
SDL_Surface* Rasterize(int w, int h, Inside inside) {
  SDL_Surface* s = New(w, h);
  if (!s) return nullptr;
  constexpr int n = 4;
  for (int y = 0; y < h; ++y) {
    Uint32* row = Row(s, y);
    float y0 = float(y) / h, y1 = float(y + 1) / h;
    for (int x = 0; x < w; ++x) {
      float x0 = float(x) / w, x1 = float(x + 1) / w;
      int corners = inside(x0, y0) + inside(x1, y0) + inside(x0, y1) + inside(x1, y1);
      int hits;
      if (corners == 0 || corners == 4) {
        hits = corners == 4 ? n * n : 0;
      } else {
        hits = 0;
        for (int sy = 0; sy < n; ++sy)
          for (int sx = 0; sx < n; ++sx)
            if (inside((x + (sx + 0.5f) / n) / w, (y + (sy + 0.5f) / n) / h)) ++hits;
      }
      Uint32 a = Uint32(hits * 255 / (n * n));
      row[x] = (a << 24) | 0xFFFFFFu;
    }
  }
  return s;
}

}  // namespace

SDL_Surface* New(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, 0);
  return s;
}

SDL_Surface* ToArgb(SDL_Surface* s) {
  if (!s) return nullptr;
  return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
}

SDL_Surface* Resample(SDL_Surface* src, int w, int h) {
  SDL_Surface* in = ToArgb(src);
  if (!in) return nullptr;
  w = std::max(w, 1);
  h = std::max(h, 1);
  SDL_Surface* out = New(w, h);
  if (!out) {
    SDL_FreeSurface(in);
    return nullptr;
  }
  SDL_LockSurface(in);
  const float fx = float(in->w) / w, fy = float(in->h) / h;
  for (int y = 0; y < h; ++y) {
    float y0 = y * fy, y1 = (y + 1) * fy;
    Uint32* orow = Row(out, y);
    for (int x = 0; x < w; ++x) {
      float x0 = x * fx, x1 = (x + 1) * fx;
      float a = 0, r = 0, g = 0, b = 0, area = 0;
      for (int sy = int(y0); sy < std::min(int(std::ceil(y1)), in->h); ++sy) {
        float wy = std::min(y1, float(sy + 1)) - std::max(y0, float(sy));
        if (wy <= 0) continue;
        const Uint32* irow = Row(in, sy);
        for (int sx = int(x0); sx < std::min(int(std::ceil(x1)), in->w); ++sx) {
          float wx = std::min(x1, float(sx + 1)) - std::max(x0, float(sx));
          if (wx <= 0) continue;
          float k = wx * wy;
          Uint32 p = irow[sx];
          float pa = float(p >> 24) / 255.f;
          a += pa * k;
          r += float((p >> 16) & 0xFF) * pa * k;  // premultiplied, so clear pixels add no colour
          g += float((p >> 8) & 0xFF) * pa * k;
          b += float(p & 0xFF) * pa * k;
          area += k;
        }
      }
      if (area <= 0 || a <= 0) {
        orow[x] = 0;
        continue;
      }
      auto ch = [&](float v) { return Uint32(std::clamp(v / a + 0.5f, 0.f, 255.f)); };
      Uint32 oa = Uint32(std::clamp(a / area * 255.f + 0.5f, 0.f, 255.f));
      orow[x] = (oa << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
    }
  }
  SDL_UnlockSurface(in);
  SDL_FreeSurface(in);
  return out;
}

SDL_Surface* MakeShape(const std::string& name) {
  if (name == "rect") {
    SDL_Surface* s = New(8, 8);
    if (s) SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    return s;
  }
  if (name == "circle")
    return Rasterize(256, 256, [](float x, float y) { return (x - .5f) * (x - .5f) + (y - .5f) * (y - .5f) <= .25f; });
  if (name == "roundrect")
    return Rasterize(256, 256, [](float x, float y) {
      const float r = 0.2f;
      float dx = std::max({r - x, 0.f, x - (1 - r)}), dy = std::max({r - y, 0.f, y - (1 - r)});
      return dx * dx + dy * dy <= r * r;
    });
  if (name == "triangle")  // pointing up
    return Rasterize(256, 256, [](float x, float y) { return std::abs(x - .5f) <= y * .5f; });
  // Flat top, round bottom: an open mouth, a cap's crown turned over.
  if (name == "halfcircle")
    return Rasterize(256, 128, [](float x, float y) { return (x - .5f) * (x - .5f) * 4 + y * y <= 1; });
  // The lower rim of a half-circle, a band: a smile, a frown turned over, a moustache.
  if (name == "arc")
    return Rasterize(256, 128, [](float x, float y) {
      float dx = x - .5f;
      return dx * dx * 4 + y * y <= 1 && dx * dx / (.36f * .36f) + y * y / (.58f * .58f) >= 1;
    });
  if (name == "ring")  // a thin circle: spectacles, a button's rim
    return Rasterize(256, 256, [](float x, float y) {
      float d = (x - .5f) * (x - .5f) + (y - .5f) * (y - .5f);
      return d <= .25f && d >= .41f * .41f;
    });
  return nullptr;
}

SDL_Surface* MakePlaceholder() {
  SDL_Surface* s = New(64, 64);
  if (!s) return nullptr;
  for (int y = 0; y < 64; ++y) {
    Uint32* row = Row(s, y);
    for (int x = 0; x < 64; ++x) row[x] = ((x / 16 + y / 16) % 2) ? 0xFF000000u : 0xFFFF00FFu;
  }
  return s;
}

}  // namespace eng::surf
