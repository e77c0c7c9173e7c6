/*
 * Makes textures from string keys and caches them for the life of the renderer. Get drops a cache
 * left by an earlier renderer, then returns the cached entry or has LoadSurface build a surface by
 * the key's prefix, which Store uploads. A missing picture is cached as a placeholder under its
 * key, so later calls neither retry nor log again until it is dropped. Dropping entries raises the
 * epoch, by which holders of Texture pointers can tell that they must ask again.
 */
#include "engine/Textures.h"

#include "engine/ImageCodec.h"

#include <memory>
#include <unordered_map>

#include "engine/Fonts.h"
#include "engine/Log.h"
#include "engine/RenderDevice.h"
#include "engine/Resources.h"
#include "engine/Surfaces.h"
#include "engine/TextRaster.h"
#include "engine/Utf8.h"

namespace eng {
namespace {

struct Entry {
  Texture tex;
  unsigned generation = 0;
};
// Callers get pointers into these entries; they hold until the key is unloaded or replaced, or the
// cache is cleared or dropped.
std::unordered_map<std::string, std::unique_ptr<Entry>> g_cache;
unsigned g_epoch = 1;
unsigned g_cacheGeneration = 0;
int g_loads = 0;

SDL_Texture* Upload(SDL_Surface* s) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(gfx::Sdl(), s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  ++g_loads;
  return t;
}

// The old renderer took its textures with it: forget them without freeing.
void DropIfStale() {
  // Has to run before a lookup, or the cache could hand out textures of a renderer that is gone.
  if (g_cacheGeneration == gfx::Generation()) return;
  g_cache.clear();
  g_cacheGeneration = gfx::Generation();
  ++g_epoch;
}

SDL_Surface* LoadEmoji(const std::string& glyph) {
  TTF_Font* font = Fonts::Get(FontRole::Emoji, Fonts::kEmojiStrike);
  if (!font) return nullptr;
  auto cps = utf8::Decode(glyph);
  // Only the first code point is checked, so a joined sequence is accepted by its base emoji.
  if (cps.empty() || !TTF_GlyphIsProvided32(font, Uint32(cps[0]))) return nullptr;
  return TTF_RenderUTF8_Blended(font, glyph.c_str(), SDL_Color{255, 255, 255, 255});
}

// "text:64b:<string>": the string's white glyphs at 64 pixels per em, bold with the "b".
SDL_Surface* LoadText(const std::string& key) {
  // The "text:" prefix is already cut off: "64b:Hi" gives the head "64b", so bold, size 64 and the
  // text "Hi". Only the first colon splits, so the text may contain more.
  size_t colon = key.find(':');
  if (colon == std::string::npos || colon == 0) return nullptr;
  TextStyle st;
  std::string head = key.substr(0, colon);
  st.bold = head.back() == 'b';
  if (st.bold) head.pop_back();
  // One to four digits and nothing else, so std::stoi below can neither throw nor overflow.
  if (head.empty() || head.find_first_not_of("0123456789") != std::string::npos || head.size() > 4) return nullptr;
  st.size = std::stoi(head);
  if (st.size <= 0) return nullptr;
  return RasterizeTextGlyphs(key.substr(colon + 1), st);
}

SDL_Surface* LoadSurface(const std::string& key) {
  if (key.rfind("emoji:", 0) == 0) return LoadEmoji(key.substr(6));
  if (key.rfind("text:", 0) == 0) return LoadText(key.substr(5));
  if (key.rfind("shape:", 0) == 0) return surf::MakeShape(key.substr(6));
  std::string file = Resources::FilePath(key, ".png");
  return image::Load(file);
}

// Takes over the surface and frees it whether or not the upload works. It must not be null, and
// the key must have no live entry, as overwriting one would leak its texture; hence the Unload
// calls before it.
const Texture* Store(const std::string& key, SDL_Surface* s, bool placeholder) {
  auto e = std::make_unique<Entry>();
  e->tex.sdl = Upload(s);
  e->tex.width = s->w;
  e->tex.height = s->h;
  e->tex.placeholder = placeholder;
  if (placeholder && e->tex.sdl)
    SDL_SetTextureScaleMode(e->tex.sdl, SDL_ScaleModeNearest);  // a crisp checker reads as "missing"
  e->generation = gfx::Generation();
  SDL_FreeSurface(s);
  if (!e->tex.sdl) {
    Log::Error("Texture upload failed for '" + key + "': " + SDL_GetError());
    return nullptr;
  }
  const Texture* out = &e->tex;
  g_cache[key] = std::move(e);
  return out;
}

}  // namespace

const Texture* Textures::Get(const std::string& key) {
  if (!gfx::Sdl()) return nullptr;
  DropIfStale();
  if (auto it = g_cache.find(key); it != g_cache.end()) return &it->second->tex;
  SDL_Surface* s = LoadSurface(key);
  bool placeholder = false;
  if (!s) {
    Log::Error("Missing picture '" + key + "': drawing a placeholder");
    s = surf::MakePlaceholder();
    placeholder = true;
    if (!s) return nullptr;
  }
  return Store(key, s, placeholder);
}

const Texture* Textures::LoadFromMemory(const std::string& key, const void* data, size_t size) {
  if (!gfx::Sdl()) return nullptr;
  DropIfStale();
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  SDL_Surface* s = image::Load(rw);
  if (!s) {
    Log::Error("Picture '" + key + "' does not decode: " + SDL_GetError());
    return nullptr;
  }
  // Only after decoding has worked, so bad data leaves the old picture in place.
  Unload(key);
  return Store(key, s, false);
}

const Texture* Textures::LoadFromPixels(const std::string& key, const unsigned char* rgba, int w, int h, int stride) {
  // The stride is in bytes and may exceed w * 4 when rows are padded.
  if (!gfx::Sdl() || !rgba || w <= 0 || h <= 0 || stride < w * 4) return nullptr;
  DropIfStale();
  // The surface only borrows the bytes; a copy is made for the upload.
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), w, h, 32, stride,
                                                         SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* s = view ? SDL_DuplicateSurface(view) : nullptr;
  SDL_FreeSurface(view);
  if (!s) {
    Log::Error("Picture '" + key + "' cannot be made from pixels: " + SDL_GetError());
    return nullptr;
  }
  Unload(key);
  return Store(key, s, false);
}

bool Textures::IsLoaded(const std::string& key) {
  DropIfStale();
  return g_cache.count(key) > 0;
}

void Textures::Unload(const std::string& key) {
  auto it = g_cache.find(key);
  if (it == g_cache.end()) return;
  // Unload does not drop a stale cache first, so the entry's own generation decides whether its
  // texture still exists.
  if (it->second->generation == gfx::Generation() && it->second->tex.sdl) SDL_DestroyTexture(it->second->tex.sdl);
  g_cache.erase(it);
  ++g_epoch;
}

void Textures::Clear() {
  for (auto& [key, e] : g_cache)
    if (e->generation == gfx::Generation() && e->tex.sdl) SDL_DestroyTexture(e->tex.sdl);
  g_cache.clear();
  ++g_epoch;
}

unsigned Textures::Epoch() {
  // Dropping first makes a change of renderer show in the number even before the next Get.
  DropIfStale();
  return g_epoch;
}

int Textures::LoadCount() { return g_loads; }

}  // namespace eng
