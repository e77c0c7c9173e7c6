#pragma once
// What UI elements receive from the pointer, and the interfaces that receive it.
//
// A press goes to the topmost UI graphic with raycastTarget under the pointer; from that object
// up, the nearest enabled PointerHandler gets OnPointerDown, and later OnPointerUp; releasing
// over the same handler also gives OnPointerClick. The nearest DragHandler up from the pressed
// object gets the drag once the pointer moves more than kDragThreshold pixels; if that is not
// the press handler's component, the press is cancelled (OnPointerUp, no click), so a button
// inside a scrolling list does not fire when the list is dragged.
// Components implement these next to Component: class X : public Component, public PointerHandler.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Signal.h"

namespace eng {

struct PointerEvent {
  Vec2 position;       // logical px, this frame
  Vec2 pressPosition;  // where the press began
  Vec2 delta;          // movement since the last frame
  float holdTime = 0;  // unscaled seconds since the press
};

constexpr float kDragThreshold = 10;  // logical px

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
};

// Ready-made receivers for scene code that would rather subscribe than subclass.
class PointerListener : public Component, public PointerHandler {
 public:
  Signal<const PointerEvent&> onDown, onUp, onClick;
  void OnPointerDown(const PointerEvent& e) override { onDown.Invoke(e); }
  void OnPointerUp(const PointerEvent& e) override { onUp.Invoke(e); }
  void OnPointerClick(const PointerEvent& e) override { onClick.Invoke(e); }
};

class DragListener : public Component, public DragHandler {
 public:
  Signal<const PointerEvent&> onBeginDrag, onDrag, onEndDrag;
  void OnBeginDrag(const PointerEvent& e) override { onBeginDrag.Invoke(e); }
  void OnDrag(const PointerEvent& e) override { onDrag.Invoke(e); }
  void OnEndDrag(const PointerEvent& e) override { onEndDrag.Invoke(e); }
};

}  // namespace eng
