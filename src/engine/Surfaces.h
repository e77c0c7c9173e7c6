#pragma once
// CPU-side pictures: ARGB8888 surfaces for the texture cache and the text rasteriser.
// Engine-internal. Every function returns a new surface the caller frees, or nullptr.
#include <SDL.h>

#include <string>

namespace eng::surf {

SDL_Surface* New(int w, int h);       // ARGB8888, fully transparent
SDL_Surface* ToArgb(SDL_Surface* s);  // converts (or copies) to ARGB8888
// Smooth resize by area averaging on premultiplied colour: sharp when shrinking emoji several times.
SDL_Surface* Resample(SDL_Surface* src, int w, int h);
// White shapes to tint: "rect", "circle", "roundrect", "triangle", "halfcircle" (flat top), "arc"
// (the lower rim of a half-circle), "ring"; nullptr for other names.
SDL_Surface* MakeShape(const std::string& name);
// The magenta-and-black checker that stands in for a missing picture.
SDL_Surface* MakePlaceholder();

}  // namespace eng::surf
