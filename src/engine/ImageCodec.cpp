#include "engine/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng::image {
namespace {

struct ImageLib {
  void* handle = nullptr;
  bool tried = false;
  int (*Init)(int) = nullptr;
  void (*Quit)() = nullptr;
  SDL_Surface* (*LoadRW)(SDL_RWops*, int) = nullptr;
  int (*SavePNGFile)(SDL_Surface*, const char*) = nullptr;

  template <class F>
  bool Bind(F& fn, const char* name) {
    fn = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
    return fn != nullptr;
  }
  bool Ready() {
    if (handle || tried) return handle != nullptr;
    tried = true;
    for (const char* lib : {"libSDL2_image-2.0.so.0", "libSDL2_image.so", "SDL2_image.dll"})
      if ((handle = SDL_LoadObject(lib))) break;
    if (!handle) return false;
    if (!(Bind(Init, "IMG_Init") && Bind(Quit, "IMG_Quit") && Bind(LoadRW, "IMG_Load_RW") &&
          Bind(SavePNGFile, "IMG_SavePNG"))) {
      SDL_UnloadObject(handle);
      handle = nullptr;
      return false;
    }
    Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }
} lib;

}  // namespace

SDL_Surface* Load(SDL_RWops* rw) {
  if (!rw) return nullptr;
  if (!lib.Ready()) {
    SDL_RWclose(rw);
    SDL_SetError("SDL_image is not available");
    return nullptr;
  }
  return lib.LoadRW(rw, 1);
}

SDL_Surface* Load(const std::string& file) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  return rw ? Load(rw) : nullptr;
}

bool SavePNG(SDL_Surface* s, const std::string& file) {
  if (!lib.Ready()) {
    SDL_SetError("SDL_image is not available");
    return false;
  }
  return lib.SavePNGFile(s, file.c_str()) == 0;
}

void Shutdown() {
  if (lib.handle) lib.Quit();
}

}  // namespace eng::image
