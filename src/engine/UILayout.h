#pragma once
// How UI objects map to the screen, and the one walk that lists UI graphics in drawing order
// (used by the renderer and by the pointer ray test, so both always agree).
//
// A UISpace is an object's own rectangle (`local`, pivot at the origin) and the mapping of its
// local coordinates to the screen: screen = offset + scale * local. UI has no rotation.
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
  Rect Screen() const;
  Vec2 ToScreen(Vec2 local) const { return {offset.x + scale.x * local.x, offset.y + scale.y * local.y}; }
};

UISpace CanvasSpace();  // the whole logical frame
UISpace ChildSpace(const UISpace& parent, const GameObject* child);
// The space of any object under a canvas; false when it is not under one.
bool SpaceOf(const GameObject* g, UISpace& out);

struct UIItem {
  Graphic* graphic;
  UISpace space;
  float alpha;       // the CanvasGroups' combined alpha
  bool raycastable;  // raycastTarget and no group blocking it
  bool isStatic;     // under an enabled StaticBatch: may come from the renderer's cached picture
  bool clipped = false;  // under a RectMask2D: drawn and pressed only inside `clip` (screen)
  Rect clip;
};
// Every enabled graphic under the given root canvases (already in order), back to front.
void CollectUI(const std::vector<Canvas*>& rootCanvases, std::vector<UIItem>& out);

}  // namespace eng
