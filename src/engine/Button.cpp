/*
 * Turns pointer events into the press, release and click signals, with pressed_ linking a press to
 * its release and ShowState deriving tint and scale from the current state.
 */
#include "engine/Button.h"

#include "engine/Canvas.h"
#include "engine/RectTransform.h"

namespace eng {

bool Button::IsInteractable() const { return interactable && CanvasGroup::Combined(gameObject()).interactable; }

void Button::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ShowState();
  onPressed.Invoke();
}

void Button::OnPointerUp(const PointerEvent&) {
  // Only an accepted press can be released. Interactability is not checked again, so a button
  // switched off while held still fires onReleased.
  if (!pressed_) return;
  pressed_ = false;
  ShowState();
  onReleased.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::LateUpdate() { ShowState(); }  // `interactable` may have changed during the frame

void Button::OnDisable() {
  // Drops a held press without firing onReleased; a later pointer-up is then ignored.
  pressed_ = false;
  ShowState();
}

void Button::ShowState() {
  Graphic* g = targetGraphic.get();
  if (!g) g = gameObject()->GetComponent<Graphic>();
  Color tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : Color::White();
  if (g) g->stateTint = tint;
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
    float s = pressed_ ? pressedScale : 1;
    rt->feedbackScale = {s, s};
  }
}

}  // namespace eng
