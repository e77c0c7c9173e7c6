/*
 * Gives an active graphic's screen box; on false, `out` stays untouched.
 */
#include "engine/Graphic.h"

namespace eng {

bool Graphic::ScreenRect(Rect& out) const {
  if (!isActiveAndEnabled()) return false;
  UISpace s;
  if (!SpaceOf(gameObject(), s)) return false;
  out = s.Screen();
  return true;
}

}  // namespace eng
