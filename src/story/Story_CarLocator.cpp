#include "story/Story_CarLocator.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"

void Story_CarLocator::LateUpdate() {
  eng::GameObject* car = Car.get();
  if (!car || !Arrow || !_cam) return;
  eng::Rect canvas{0, 0, 1280, 720};
  if (_canvasRect) _canvasRect->ScreenRect(canvas);
  const float W = canvas.w;
  const float h = Arrow->sizeDelta.x * 0.5f;
  // The car's viewport x (0..1 across the view), as a position from the canvas's centre.
  const eng::Rect view = _cam->PixelRect();
  const eng::Vec2 s = _cam->WorldToScreen(car->position());
  const float vx = view.w > 0 ? (s.x - view.x) / view.w : 0.5f;
  float px = vx * W - W / 2;
  // A car whose place is not shown is nowhere to point at.
  const bool inView = (h - W / 2 <= px && px <= W / 2 - h) || !car->activeInHierarchy();
  if (_animator) _animator->SetBool("Hide", inView);
  else Arrow->gameObject()->SetActive(!inView);
  // The flat street's camera looks straight at it: nothing is ever behind the view, so the
  // nearer side edge is always the one the car lies beyond.
  px = std::clamp(px, h - W / 2, W / 2 - h);
  Arrow->SetAnchoredPosition({px, y});
}
