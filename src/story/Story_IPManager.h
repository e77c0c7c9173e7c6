#pragma once
// The markers over the street's tap points: a fixed pool on the city's canvas, each following its
// point from world to screen every frame. A point with no free marker gets one when one frees.
// A marker whose point is out of view borrows an edge arrow (Story_ItemArrows) until it is back.
//
// The marker's animator (assets/Animations/StoryMarker.json): it pops up when shown, bobs while it
// waits, dims while its point's jobs run (bool "Open") and shrinks away on trigger "Deactive",
// whose last frame calls DeactivatingAnimationEnd; a release that never ends switches the marker
// off after 2 seconds.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {
class Animator;
class Button;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace eng
class InteractivePoint;
class Story_ItemArrow;

class Story_IPVisual : public eng::Component {
 public:
  eng::RectTransform* MyRect = nullptr;
  eng::Button* Button = nullptr;
  InteractivePoint* MyPoint = nullptr;
  eng::Animator* MyAnimator = nullptr;
  bool isOpen = false;
  bool IsActive = false;
  eng::Color NormalColor{1, 1, 1, 1}, GamePlayColor{1, 0.82f, 0.4f, 1};
  std::vector<eng::Image*> Images;
  float timer = 0;
  eng::Weak<Story_ItemArrow> _arrow;
  // Where the marker stands above its point's position, in world units.
  static constexpr eng::Vec2 kOverPoint{0, 2.3f};
  static constexpr float kReleaseFallback = 2;  // seconds

  void Active(eng::Vec2 pos, InteractivePoint* point);
  void Deactive();
  void SetOpen(bool open);
  void OnClick();
  void DeactivatingAnimationEnd();
  void Update() override;
  void LateUpdate() override;  // after the camera: placed where the point is drawn this frame
  int ExecutionOrder() const override { return 55; }

 private:
  void Place(eng::Vec2 world);
  void GiveBackArrow();
};

class Story_IPManager : public eng::Component {
 public:
  std::vector<Story_IPVisual*> Visuals;
  std::vector<Story_IPVisual*> ActiveVisuals;

  static Story_IPManager* Instance() { return _refrence; }
  void Awake() override;
  void OnDestroy() override;
  void OnEnableIP(InteractivePoint* ip);
  void OnDisableIP(InteractivePoint* ip);
  bool CanClick() const;
  Story_IPVisual* GetFreeVisual() const;
  // A marker was released: the first active point still waiting gets it.
  void Released();

 private:
  std::vector<eng::Weak<InteractivePoint>> waiting_;
  static inline Story_IPManager* _refrence = nullptr;
};

// What the street's screen shows around the points (the markers, the edge arrows, the task board,
// the car's icon) fades away while a conversation plays, so the speech boxes stand alone, and
// while a side scene has hidden the arrows or the camera looks at the sky; it comes back after. Nothing can be tapped meanwhile:
// the character is frozen.
class Story_ScreenGuides : public eng::Component {
 public:
  std::vector<eng::CanvasGroup*> Groups;  // the arrows go through Story_ItemArrows
  float FadeSpeed = 5;                    // alpha per second

  void Update() override;
  bool IsHidden() const { return hidden_; }
  float Alpha() const { return alpha_; }

 private:
  void Apply();
  bool hidden_ = false;
  float alpha_ = 1;
};
