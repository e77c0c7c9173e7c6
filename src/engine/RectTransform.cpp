/*
 * Maps anchoredPosition onto the object's local position and fills in the layout fields for the
 * two builder shorthands; screen placement is worked out by SpaceOf.
 */
#include "engine/RectTransform.h"

#include "engine/UILayout.h"

namespace eng {

Vec2 RectTransform::anchoredPosition() const { return gameObject()->transform.localPosition; }
void RectTransform::SetAnchoredPosition(Vec2 p) { gameObject()->transform.localPosition = p; }

RectTransform* RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  SetAnchoredPosition(position);
  return this;
}

RectTransform* RectTransform::Stretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // Stretch with left 10 and right 30 gives width -40 and x -10: a 100-wide parent yields 60,
  // spanning 10 to 70.
  sizeDelta = {-(left + right), -(top + bottom)};
  SetAnchoredPosition({(left - right) / 2, (top - bottom) / 2});
  return this;
}

bool RectTransform::ScreenRect(Rect& out) const {
  if (!gameObject()->activeInHierarchy()) return false;
  UISpace s;
  if (!SpaceOf(gameObject(), s)) return false;
  out = s.Screen();
  return true;
}

}  // namespace eng
