#pragma once
// UI pointer dispatch (the frame's DispatchPointer phase, right after input) and the UI ray test.
// Who receives what is described in PointerEvents.h. The ray test walks the UI in drawing order
// (UILayout.h) and takes the topmost graphic with raycastTarget, skipping inactive objects,
// disabled graphics and CanvasGroups that do not block raycasts.
#include "engine/Math.h"

namespace eng {

class GameObject;
class Graphic;

class UIEvents {
 public:
  static Graphic* Raycast(Vec2 screen);
  // Over UI this frame (see Input::IsPointerOverUI).
  static bool IsPointerOverUI();
  // The object the current press landed on (nullptr when none or not over UI).
  static GameObject* PressedObject();

  static void Init();
  static void Shutdown();
  static void Reset();
};

}  // namespace eng
