#pragma once
// Screen-space UI roots and groups.
//
// A Canvas lays its subtree out in the logical frame (its reference resolution is the frame,
// 1280x720, so one UI unit is one logical pixel). Root canvases draw after the world, by
// sortOrder, then tree order; inside a canvas, objects draw in tree order (parents first).
// A canvas inside another canvas is simply part of it.
//
// A CanvasGroup affects its whole subtree: alpha multiplies every graphic's alpha,
// interactable = false disables buttons and toggles, blocksRaycasts = false makes its
// graphics transparent to pointer presses. Fades (ColorTarget) change its alpha; put the group
// before any graphic on the same object so a tween finds the group first.
#include "engine/Animatable.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

class Canvas : public Component {
 public:
  int sortOrder = 0;
  Vec2 referenceResolution{1280, 720};  // informative: the layout frame is always the logical frame

  // The canvas an object is laid out in (the nearest Canvas up the tree), or nullptr.
  static Canvas* Of(const GameObject* g);
  // The outermost canvas above an object: the one that decides its drawing order.
  static Canvas* RootOf(const GameObject* g);
};

class CanvasGroup : public Component, public ColorTarget {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  Color GetColor() const override { return {1, 1, 1, alpha}; }
  void SetColor(Color c) override { alpha = c.a; }

  // The combined effect of every group above (and on) an object.
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static State Combined(const GameObject* g);
};

}  // namespace eng
