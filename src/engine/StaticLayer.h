#pragma once
// Engine-internal: the renderer's cache of static scenery (see StaticBatch.h).
// Draws the bottom-most run of static sprites of a frame's draw list from one picture, baked over
// the camera's clear colour so the copy needs no blending and matches drawing them one by one.
// The picture covers the run's whole extent, so a camera that pans reuses it. It is baked again
// when any sprite of the run changes, the run gains or loses a sprite, the camera zooms, or the
// camera comes to rest at another fraction of a pixel (each sprite snaps to whole pixels on its
// own, so only then is the cached picture pixel for pixel what direct drawing gives; while the
// camera moves, the picture moves by whole pixels as one).
#include <SDL.h>

#include <cstddef>

#include "engine/RenderDevice.h"

namespace eng {

class Camera;
struct DrawLists;

namespace staticlayer {

// Draws the leading static run of `lists` and returns how many sprites it drew (0: none static,
// or the layer could not be made; the caller draws the rest one by one).
size_t Draw(const DrawLists& lists, const Camera& cam, SDL_Color clear);
// The bottom of a recorded frame from one picture of the logical frame, baked over the clear colour
// the same way: the leading draws marked static (UI under a StaticBatch), or, when longer, the
// leading draws that are the same as in `previous` (the last frame), when drawing them costs clearly
// more than copying the picture. Reused while the frame begins with exactly the draws it holds
// (picture, place, colour, text) over the same clear colour and textures. Puts into `picture` the
// one unblended copy that stands for them and returns how many draws it replaces (0: draw them all).
size_t DrawScreenRun(const gfx::DrawList& frame, const gfx::DrawList* previous, SDL_Color clear, int width, int height,
                     gfx::DrawCommand& picture);
// Frees the pictures (Renderer::Shutdown).
void Release();

int Bakes();             // pictures baked since start, both layers (tests, benchmarks)
int SpritesLastFrame();  // sprites drawn from the picture in the last frame

}  // namespace staticlayer
}  // namespace eng
