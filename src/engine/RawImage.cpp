/*
 * Uploads pixels from code into an SDL texture and draws it as a UI element. SetPixels records the
 * size, count and a fresh serial first, then fills the texture; Draw sets that serial around its
 * draw call. The texture belongs to one renderer generation, and both check that before using it.
 */
#include "engine/RawImage.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/RenderDevice.h"

namespace eng {
namespace {
// Pictures of raw images are named apart from text rasters and static bakes (high bit set).
unsigned g_serial = 0x80000000u;
}  // namespace

RawImage::~RawImage() { Free(); }

void RawImage::Free() {
  // A texture of an earlier generation went with its renderer, so it must not be destroyed again.
  if (tex_ && generation_ == gfx::Generation()) SDL_DestroyTexture(tex_);
  tex_ = nullptr;
  texW_ = texH_ = 0;
}

// The texture stays, so a next picture of the same size can reuse it.
void RawImage::Clear() {
  pictures_ = 0;
  width_ = height_ = 0;
}

bool RawImage::SetPixels(const uint8_t* bgra, int width, int height, int pitch) {
  if (!bgra || width <= 0 || height <= 0 || pitch < width * 4) return false;
  width_ = width;
  height_ = height;
  ++pictures_;
  // The OR keeps the high bit when the counter wraps: after 0xFFFFFFFF comes 0, stored as
  // 0x80000000.
  serial_ = ++g_serial | 0x80000000u;
  SDL_Renderer* r = gfx::Sdl();
  if (!r) return true;  // no renderer: nothing to show, the picture still counts
  if (tex_ && generation_ != gfx::Generation()) tex_ = nullptr;  // went with the old renderer
  if (!tex_ || texW_ != width || texH_ != height) {
    Free();
    tex_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!tex_) {
      Log::Error(std::string("RawImage: cannot make a ") + std::to_string(width) + "x" + std::to_string(height) +
                 " texture: " + SDL_GetError());
      return false;
    }
    generation_ = gfx::Generation();
    texW_ = width;
    texH_ = height;
    SDL_SetTextureScaleMode(tex_, SDL_ScaleModeLinear);
  }
  SDL_SetTextureBlendMode(tex_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return SDL_UpdateTexture(tex_, nullptr, bgra, pitch) == 0;
}

void RawImage::Draw(const UISpace& space, float groupAlpha) {
  if (!tex_ || generation_ != gfx::Generation() || !HasPicture()) return;
  Color col = DrawColor();
  col.a *= groupAlpha;
  if (col.a <= 0.002f) return;
  Rect r = space.Upright();
  SDL_FRect dst{r.x, r.y, r.w, r.h};
  gfx::SetContent(serial_);
  gfx::DrawTexture(tex_, nullptr, dst, col, space.angle);
  gfx::SetContent(0);
}

}  // namespace eng
