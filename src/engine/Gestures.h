#pragma once
// Finger gestures over Input's fingers (Input.h): who touched, who moved, who lifted, each frame.
//
// Listeners hear, in the UI dispatch phase (after the UI's own presses, before any Update):
// onFingerDown on a finger's first frame, onFingerUpdate on every frame it touches (its first and
// its last included, so the movements of one drag add up to the whole drag), onFingerUp on its
// last. Deltas are Finger::ScaledDelta(): logical px of the 1280x720 frame, whatever the screen.
// A finger that went down on a UI control is marked startedOverUI for its whole life, so a view
// dragged under the buttons does not move when a button is pressed.
// Hold the Connection that Connect returns as a member; it goes with its owner.
#include <vector>

#include "engine/Input.h"
#include "engine/Signal.h"

namespace eng {

struct FingerUpdate {
  const Finger& finger;
  bool startedOverUI = false;
  bool primary = false;  // the earliest finger still on the glass (or lifting this frame)
};

class Gestures {
 public:
  static Signal<const FingerUpdate&> onFingerDown;
  static Signal<const FingerUpdate&> onFingerUpdate;
  static Signal<const FingerUpdate&> onFingerUp;

  // The one-finger drag of this frame: the primary finger's scaled delta when it did not start
  // over the UI, else zero.
  static Vec2 OneFingerDelta();

  // ---- Setup (Input::Init and Shutdown call these) ----
  static void Init();
  static void Shutdown();
  static void Reset();
};

}  // namespace eng
