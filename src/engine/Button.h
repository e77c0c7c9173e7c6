#pragma once
// A pressable UI element. Needs a graphic with raycastTarget on its object or below it to be hit
// (usually an Image on the same object). Feedback while pressed: the target graphic is tinted
// with pressedColor and the object scales by pressedScale (through RectTransform::feedbackScale);
// when not interactable (its own flag or a CanvasGroup above) it shows disabledColor and ignores presses.
// onPressed fires on the press, onReleased on any release after it, onClick on a release over it.
#include "engine/Graphic.h"
#include "engine/PointerEvents.h"
#include "engine/Signal.h"

namespace eng {

class Button : public Component, public PointerHandler {
 public:
  Signal<> onClick;
  Signal<> onPressed;
  Signal<> onReleased;
  bool interactable = true;
  Weak<Graphic> targetGraphic;  // unset: the Graphic on this object
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
  float pressedScale = 0.94f;

  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void ShowState();
  bool pressed_ = false;
};

}  // namespace eng
