#pragma once
// How UI objects map to the screen, and the one walk that lists UI graphics in drawing order
// (used by the renderer and by the pointer ray test, so both always agree).
//
// A UISpace is an object's own rectangle (`local`, pivot at the origin) and the mapping of its
// local coordinates to the screen: screen = offset + turn(angle) * (scale * local). `angle` is
// degrees clockwise on screen, the sum of the chain's transform.localRotation (counter-clockwise,
// like the world) with the sign turned: children turn with their parents about the parents' pivots.
#include <vector>

#include "engine/Math.h"

namespace eng {

class Canvas;
class GameObject;
class Graphic;

struct UISpace {
  Vec2 offset;
  Vec2 scale{1, 1};
  Rect local;
  float angle = 0;
  // The screen rectangle it covers (the bounding box of its turned corners).
  Rect Screen() const;
  // The rectangle before turning: a drawing turns it by `angle` about `offset`.
  Rect Upright() const;
  Vec2 ToScreen(Vec2 local) const;
  // Whether a screen point lies inside the turned rectangle.
  bool Contains(Vec2 screen) const;
};

UISpace CanvasSpace();  // the whole logical frame
UISpace ChildSpace(const UISpace& parent, const GameObject* child);
// The space of any object under a canvas; false when it is not under one.
bool SpaceOf(const GameObject* g, UISpace& out);

struct UIItem {
  Graphic* graphic;
  UISpace space;
  float alpha;           // the CanvasGroups' combined alpha
  bool raycastable;      // raycastTarget and no group blocking it
  bool isStatic;         // under an enabled StaticBatch: may come from the renderer's cached picture
  bool clipped = false;  // under a RectMask2D: drawn and pressed only inside `clip` (screen)
  Rect clip;
};
// Every enabled graphic under the given root canvases (already in order), back to front.
void CollectUI(const std::vector<Canvas*>& rootCanvases, std::vector<UIItem>& out);

}  // namespace eng
