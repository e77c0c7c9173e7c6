#pragma once
// A scroll view for UI lists: RectMask2D clips every graphic under its object to its rectangle
// (drawing and pointer presses alike: a row scrolled out of the view can neither show nor be
// tapped), and ScrollRect moves its `content` up and down with a drag inside the view, kept
// between the top of the content and its bottom.
#include "engine/Object.h"
#include "engine/PointerEvents.h"

namespace eng {

class RectMask2D : public Component {};

class ScrollRect : public Component, public DragHandler {
 public:
  GameObject* content = nullptr;  // a child whose RectTransform height is the list's height
  // How far the content can move: its height less the view's (0 when it fits).
  float Range() const;
  float Offset() const;          // 0 at the top, Range() at the bottom
  void SetOffset(float offset);  // clamped to 0..Range()
  void OnDrag(const PointerEvent& e) override;
};

}  // namespace eng
