/*
 * Loads pictures and saves PNGs through SDL_image, which is looked up at run time, so the program
 * starts without it and calls then fail with an SDL error. Saving encodes into memory first and
 * writes the file in a second step.
 */
#include "engine/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace eng::image {
namespace {

struct ImageLib {
  void* handle = nullptr;
  bool tried = false;
  int (*Init)(int) = nullptr;
  void (*Quit)() = nullptr;
  SDL_Surface* (*LoadRW)(SDL_RWops*, int) = nullptr;
  int (*SavePNGRW)(SDL_Surface*, SDL_RWops*, int) = nullptr;

  template <class F>
  bool Bind(F& fn, const char* name) {
    fn = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
    return fn != nullptr;
  }
  // The search happens once; after a failure `tried` makes later calls return false at once.
  bool Ready() {
    if (handle || tried) return handle != nullptr;
    tried = true;
    for (const char* lib : {"libSDL2_image-2.0.so.0", "libSDL2_image.so", "SDL2_image.dll"})
      if ((handle = SDL_LoadObject(lib))) break;
    if (!handle) return false;
    // A library lacking one of the four functions is dropped and counts as absent, so the pointers
    // are usable whenever Ready returns true.
    if (!(Bind(Init, "IMG_Init") && Bind(Quit, "IMG_Quit") && Bind(LoadRW, "IMG_Load_RW") &&
          Bind(SavePNGRW, "IMG_SavePNG_RW"))) {
      SDL_UnloadObject(handle);
      handle = nullptr;
      return false;
    }
    Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }
} lib;

}  // namespace

// Takes over the stream: it is closed on both paths, here by hand and below by the 1 passed to
// LoadRW.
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

namespace {

// An SDL stream that appends to a string: the picture is made in memory first, so a full disk
// is seen at our own write, which checks every byte (the library's file writer does not).
size_t AppendWrite(SDL_RWops* rw, const void* p, size_t size, size_t n) {
  static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
  // SDL expects the number of items, not bytes.
  return n;
}
// Nothing moves: whatever is asked, the answer is the end of the string, where the next append
// lands.
Sint64 NoSeek(SDL_RWops* rw, Sint64, int whence) {
  return Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
}
Sint64 StreamSize(SDL_RWops* rw) { return Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); }
size_t NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Frees the stream only; the string belongs to SavePNG.
int CloseStream(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

bool WriteWhole(const std::string& file, const std::string& bytes) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SDL_SetError("%s", std::strerror(errno));
    return false;
  }
  size_t done = 0;
  int err = 0;
  // A write may take only part: if 4096 of 10000 bytes go out, the next round starts at byte 4096.
  // An interrupted call is simply repeated.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so it is reported as a full disk instead of looping
      // forever.
      err = n < 0 ? errno : ENOSPC;
      break;
    }
    done += size_t(n);
  }
  // Closing can reveal a late write error; an earlier error is kept, as it is the cause.
  if (::close(fd) != 0 && !err) err = errno;
  if (err) {
    ::unlink(file.c_str());  // no truncated picture left behind
    SDL_SetError("%s", std::strerror(err));
    return false;
  }
  return true;
}

}  // namespace

bool SavePNG(SDL_Surface* s, const std::string& file) {
  if (!lib.Ready()) {
    SDL_SetError("SDL_image is not available");
    return false;
  }
  std::string bytes;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->size = StreamSize;
  rw->read = NoRead;
  rw->write = AppendWrite;
  rw->seek = NoSeek;
  rw->close = CloseStream;
  // The 1 has the library close the stream, which frees it, while `bytes` lives on. If encoding
  // fails, an existing file is not touched, because it is only opened in WriteWhole.
  if (lib.SavePNGRW(s, rw, 1) != 0) return false;
  return WriteWhole(file, bytes);
}

void Shutdown() {
  if (lib.handle) lib.Quit();
}

}  // namespace eng::image
