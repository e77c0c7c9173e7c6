/*
 * Keeps an on/off state that a click flips, and pushes the matching look onto a check graphic and
 * a background. Each change ends in ShowState, which also runs every LateUpdate, so fields or
 * canvas groups changed elsewhere show up too.
 */
#include "engine/Toggle.h"

#include "engine/Canvas.h"

namespace eng {

bool Toggle::IsInteractable() const { return interactable && CanvasGroup::Combined(gameObject()).interactable; }

void Toggle::SetIsOn(bool on) {
  // An unchanged value fires nothing, so a listener that writes the same value back does not loop.
  if (on == isOn_) return;
  isOn_ = on;
  ShowState();
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ShowState();
}

void Toggle::OnPointerUp(const PointerEvent&) {
  // No interactable check here: a toggle disabled while held must still lose its pressed look.
  pressed_ = false;
  ShowState();
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() { ShowState(); }
void Toggle::LateUpdate() { ShowState(); }

void Toggle::ShowState() {
  if (Graphic* check = graphic.get()) {
    if (check->enabled() != isOn_) check->SetEnabled(isOn_);
    // What the check mark holds (a switch's knob) comes and goes with it.
    for (GameObject* child : check->gameObject()->children())
      if (child->activeSelf() != isOn_) child->SetActive(isOn_);
  }
  Graphic* bg = targetGraphic.get();
  if (!bg) bg = gameObject()->GetComponent<Graphic>();
  if (bg) bg->stateTint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : Color::White();
}

}  // namespace eng
