#pragma once
// VerticalLayoutGroup: stacks its active children top to bottom inside its rectangle, each by its
// own height, with `spacing` between them and `padding` inside the edges. Runs in LateUpdate (so
// children added or switched on this frame are placed before drawing) and on Layout().
// Children are given a point anchor at the top and keep their own height; with controlChildWidth
// they take the group's inner width. Animate a child's inner parts, not the child itself: its
// position belongs to the group.
#include "engine/Object.h"

namespace eng {

class VerticalLayoutGroup : public Component {
 public:
  enum class Alignment { UpperCenter, MiddleCenter, LowerCenter };

  float spacing = 0;
  float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
  Alignment childAlignment = Alignment::UpperCenter;  // where the stack sits when shorter than the group
  bool controlChildWidth = false;
  bool fitHeight = false;  // the group's own height follows its content (a list inside a scroll view)

  void Layout();
  // The stack's height with padding, for the children now active.
  float PreferredHeight() const;
  void LateUpdate() override { Layout(); }
};

}  // namespace eng
