#pragma once
// The arrows at the screen's side edges that point to markers off screen.
//
//   Story_ItemArrows  the pool under the city's canvas; its canvas group shows or hides every
//                     arrow at once (hidden while a side scene or a conversation plays).
//   Story_ItemArrow   one arrow: on the edge nearer its target, turned toward it, bigger the
//                     closer the target is along x.
//
// A marker takes an arrow while it is off screen and gives it back when it comes into view
// (Story_IPVisual); with the pool empty it asks again every frame, so a freed arrow is used at once.
#include <set>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace eng

class Story_ItemArrow : public eng::Component {
 public:
  // The target is followed as a world position: its object's position plus an offset (a marker
  // stands above its point's head).
  eng::Weak<eng::GameObject> _target;
  eng::Vec2 _targetOffset;
  eng::RectTransform* _myRect = nullptr;
  eng::GameObject* _visualRect = nullptr;
  float maxDistance = 30;  // world units: from here on the arrow is at its smallest
  std::vector<eng::Image*> _images;
  eng::Color NormalColor{1, 1, 1, 1}, GamePlayColor{1, 0.82f, 0.4f, 1};
  float angle = 0, scale = 4;

  static constexpr float kEdgeInset = 56;  // px from the side edge to the arrow's centre
  // The arrow's size for a target |dx| units away along x: 4 at 0, 2 at maxDistance and beyond.
  static float ScaleFor(float dx, float maxDistance);

  void Active(eng::GameObject* target, bool isGamePlay, eng::Vec2 offset = {});
  void Deactive();
  eng::GameObject* Target() const { return _target.get(); }
  void LateUpdate() override;
  int ExecutionOrder() const override { return 60; }  // after the camera and the markers
};

class Story_ItemArrows : public eng::Component {
 public:
  std::vector<Story_ItemArrow*> _arrows;
  std::set<Story_ItemArrow*> _activeArrow;
  eng::CanvasGroup* _canvasGroup = nullptr;

  static Story_ItemArrows* Instance() { return _refrence; }
  void Awake() override;
  void OnDestroy() override;
  // The first free arrow of the pool, now in use; nullptr when all are taken.
  Story_ItemArrow* GetArrow();
  void ReleaseArrow(Story_ItemArrow* arrow);
  // Every arrow shown (alpha 1) or hidden (alpha 0) at once: hidden while a side scene plays.
  void SetVisibily(bool active);
  bool IsVisible() const { return visible_; }
  // The screen's guides fade out while a conversation plays; independent of SetVisibily.
  void SetGuideAlpha(float a);

 private:
  void Apply();
  bool visible_ = true;
  float guideAlpha_ = 1;
  static inline Story_ItemArrows* _refrence = nullptr;
};
