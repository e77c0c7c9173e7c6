#pragma once
// Texture cache keyed by resource path. Keys:
//   "Art/Street/Door"   a PNG under assets (".png" added when the path has none)
//   "emoji:🍚"          a colour emoji from Noto Color Emoji at its native bitmap size
//   "shape:rect" "shape:circle" "shape:roundrect" "shape:triangle"   white, to be tinted
//   "text:48:ﻥﺎﻧ" / "text:48b:..."  a text's white glyphs (stored as drawn: shaped, visual order) at
//                       48 pixels per em, "b" bold; emoji left out; for signs in the world, tinted
// A key that cannot be loaded gives the magenta placeholder and one error line, once per key.
// Returned pointers stay valid until Unload/Clear of that key or Renderer::Shutdown; Epoch()
// changes whenever any of those happen, so a component may cache a pointer with the epoch.
// Needs a live renderer: before Renderer::Init, Get returns nullptr.
#include <cstddef>
#include <string>

struct SDL_Texture;

namespace eng {

struct Texture {
  SDL_Texture* sdl = nullptr;
  int width = 0;
  int height = 0;
  bool placeholder = false;  // the magenta stand-in for something missing
};

class Textures {
 public:
  static const Texture* Get(const std::string& key);
  // A picture from memory (PNG or JPEG bytes, e.g. downloaded), cached under `key`.
  // nullptr with an error line when the bytes do not decode.
  static const Texture* LoadFromMemory(const std::string& key, const void* data, size_t size);
  // A picture from RGBA bytes (w x h, `stride` bytes a row), cached under `key`, replacing one
  // of that key: a part of a read-back frame kept as a photo. nullptr with an error line on failure.
  static const Texture* LoadFromPixels(const std::string& key, const unsigned char* rgba, int w, int h, int stride);
  static bool IsLoaded(const std::string& key);
  static void Unload(const std::string& key);
  static void Clear();
  static unsigned Epoch();
  static int LoadCount();  // textures made so far (tests: nothing is loaded twice)
};

}  // namespace eng
