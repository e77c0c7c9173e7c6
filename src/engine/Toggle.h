#pragma once
// An on/off switch: a click flips isOn and fires onValueChanged(isOn). The check graphic, and
// the objects it holds, are shown exactly while it is on. Press feedback and interactable as Button.
#include "engine/Graphic.h"
#include "engine/PointerEvents.h"
#include "engine/Signal.h"

namespace eng {

class Toggle : public Component, public PointerHandler {
 public:
  Signal<bool> onValueChanged;
  bool interactable = true;
  Weak<Graphic> graphic;        // the check mark
  Weak<Graphic> targetGraphic;  // the background; unset: the Graphic on this object
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);               // fires onValueChanged when it changes
  void SetIsOnWithoutNotify(bool on);  // for showing a stored setting
  bool IsInteractable() const;

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void ShowState();
  bool isOn_ = true;
  bool pressed_ = false;
};

}  // namespace eng
