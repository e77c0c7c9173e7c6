#pragma once
// What the shift asks of the guided first shift. The tutorial sits above the restaurant in the
// build, so it fills these when it wakes and empties them when it goes.
#include <functional>

namespace eng {
class GameObject;
}

struct TutorialLink {
  std::function<void()> deActiveObjTray;   // the smoke clears the tutorial cook's tray
  std::function<eng::GameObject*()> cook;  // the tutorial's cook, whom the camera follows (or nullptr)

  static TutorialLink& Get();
};
