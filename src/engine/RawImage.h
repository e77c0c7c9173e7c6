#pragma once
// A UI picture whose pixels come from code, frame after frame (a video's frames).
//
// SetPixels copies one picture (bytes B, G, R, A per pixel: the software renderer's own order, so
// drawing it needs no conversion; top row first) into the element's own streaming
// texture, made on first use at that size and remade when the size changes. The picture is drawn
// stretched over the rect, unblended when `opaque` (a video frame covers what lies under it).
// Each SetPixels is a new picture for the renderer, so a window never keeps an old frame.
// Without a renderer (logic tests) only the size and the count of pictures are kept.
#include <cstdint>

#include "engine/Graphic.h"

struct SDL_Texture;

namespace eng {

class RawImage : public Graphic {
 public:
  bool opaque = true;

  ~RawImage() override;

  // `pitch` is the bytes of one row; false when the texture cannot be made or filled.
  bool SetPixels(const uint8_t* bgra, int width, int height, int pitch);
  // Forgets the picture (draws nothing until the next SetPixels).
  void Clear();

  bool HasPicture() const { return pictures_ > 0 && width_ > 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  long pictures() const { return pictures_; }  // SetPixels calls since the last Clear

  void Draw(const UISpace& space, float groupAlpha) override;

 private:
  void Free();
  SDL_Texture* tex_ = nullptr;
  unsigned generation_ = 0;
  int texW_ = 0, texH_ = 0;
  int width_ = 0, height_ = 0;
  long pictures_ = 0;
  unsigned serial_ = 0;
};

}  // namespace eng
