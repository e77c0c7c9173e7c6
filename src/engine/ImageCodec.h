#pragma once
// Picture files (PNG, JPEG) through SDL_image, opened on first use: a run that loads no picture
// file and saves no screenshot never loads SDL_image and the codec libraries behind it.
#include <string>

struct SDL_Surface;
struct SDL_RWops;

namespace eng::image {

// nullptr (SDL_GetError says why) when SDL_image is missing or the data does not decode.
SDL_Surface* Load(const std::string& file);
SDL_Surface* Load(SDL_RWops* rw);  // takes ownership of rw
bool SavePNG(SDL_Surface* s, const std::string& file);
void Shutdown();

}  // namespace eng::image
