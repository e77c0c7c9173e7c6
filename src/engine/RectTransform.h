#pragma once
// Layout rectangle of a UI object, in logical pixels with y DOWN (like the screen):
// anchor (0,0) is the parent rectangle's top-left corner and (1,1) its bottom-right.
//   - the anchors mark a point (min == max) or a stretched area of the parent's rectangle
//   - sizeDelta is added to the anchored area's size (with a point anchor it is the size)
//   - the pivot (0..1 inside this rectangle) sits at the anchors' reference point moved by
//     anchoredPosition (right and down)
// anchoredPosition is stored in transform.localPosition, and transform.localScale scales the
// rectangle and its children about the pivot, so tweens and animators move UI like anything else.
// transform.localRotation (degrees, counter-clockwise) turns the rectangle about its pivot, with its
// graphics, texts and children; hit tests use the turned rectangle, ScreenRect its bounding box.
// An object under a canvas without a RectTransform fills its parent, offset by its local position.
#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  // Extra scale about the pivot on top of transform.localScale (a pressed button's feedback).
  Vec2 feedbackScale{1, 1};

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);

  // Builders' shorthands. Place: a point anchor with the pivot on the same spot, e.g.
  // Place({0.5f, 1}, {0, -40}, {300, 80}) is 300x80, centred, 40 px above the bottom edge.
  RectTransform* Place(Vec2 anchor, Vec2 position, Vec2 size);
  // Stretch: fill the parent, inset from each edge.
  RectTransform* Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

  // Where it is now on screen (logical px); false outside an active canvas.
  bool ScreenRect(Rect& out) const override;
};

}  // namespace eng
