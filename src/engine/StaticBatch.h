#pragma once
// Marks scenery that never moves: every sprite on this object and under it (and any sprite with
// SpriteRenderer::isStatic) may be drawn from one cached picture instead of one by one.
// The renderer bakes the bottom-most run of static sprites in drawing order, over the camera's
// clear colour, and draws it as one copy; the picture is made again when any of them changes
// (sprite, colour, size, transform, active, enabled) or the camera zooms. Static sprites above
// a non-static one are drawn one by one as usual, so drawing order never changes: give scenery
// the lowest orders to have it cached. Disabling this component turns the subtree back to normal.
// On a UI object (under a Canvas) it marks that UI as static: when it is the very bottom of the
// frame (no world sprites under it) it is baked into one picture of the frame the same way.
#include "engine/Object.h"

namespace eng {

class StaticBatch : public Component {};

}  // namespace eng
