#pragma once
// Pointer (mouse and touch as one) and keyboard.
//
// One path for every event: SDL's events and injected ones (automation, tests) join the same
// queue, which the input phase reads at the start of each frame. Coordinates are logical pixels
// of the 1280x720 frame (SDL maps window coordinates to it; touches arrive as mouse events).
//
// Edges per frame: a frame takes at most one pointer press or release, and at most one press or
// release of each key. A later edge stays queued for the next frame, so a press and a release
// that arrive together still make a tap (down on one frame, up on the next), never a lost click.
//
// Window focus lost or minimised -> Engine::SetFocused(false), and true when it comes back
// (windowed runs; headless runs only see injected focus). Closing the window -> Engine::Quit().
// F11 toggles full screen.
//
// Fingers: besides the one pointer, every touch on the glass is a finger of its own (SDL's finger
// events), and the mouse is one more finger while its button is down (a real mouse, scripts and
// injected pointer events; SDL's mouse events made from a touch are left to the touch's finger).
// Fingers follow the same queue and the same one-edge-per-frame rule, each finger on its own.
// Gestures.h builds drags on them.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

enum class PointerPhase { Down, Move, Up };

// One finger this frame. Positions are logical px of the 1280x720 frame.
struct Finger {
  static constexpr long long kMouse = -1;
  long long id = kMouse;  // the touch's own id, or kMouse
  bool down = false;      // touched the glass this frame
  bool up = false;        // left it this frame (this is its last frame)
  Vec2 position, lastPosition, startPosition;
  float age = 0;  // unscaled seconds since it went down
  bool IsMouse() const { return id == kMouse; }
  // Movement since the last frame, in the logical frame: the same drag across the screen reads
  // the same on every screen size and density.
  Vec2 ScaledDelta() const { return position - lastPosition; }
  Vec2 DragDelta() const { return position - startPosition; }
};

class Input {
 public:
  // ---- Events in ----
  static void InjectPointer(PointerPhase phase, float x, float y);
  // Key names are SDL's, lower case: "x", "o", "left", "right", "space", "escape", "return", "f11".
  static void InjectKey(const std::string& name, bool down);
  static void InjectFocus(bool focused);
  // Typed text (UTF-8), as the keyboard's text events bring it; it joins the same queue.
  static void InjectText(const std::string& text);
  // A touch at logical px (tests; a device's touches come from SDL).
  static void InjectFinger(PointerPhase phase, long long id, float x, float y);

  // ---- Pointer, this frame ----
  static bool GetPointerDown();  // pressed this frame
  static bool GetPointerUp();    // released this frame
  static bool GetPointer();      // held (true on the press frame, false on the release frame)
  static Vec2 PointerPosition();
  static Vec2 PointerDelta();   // movement since the last frame
  static Vec2 PressPosition();  // where the current (or last) press began
  static Vec2 DragDelta();      // PointerPosition() - PressPosition() while held and on release
  static float HoldTime();      // unscaled seconds since the press; on the release frame, the whole hold
  // True when the pointer is over a UI graphic that catches presses (tested this frame, before
  // any UI handler ran). World dispatch asks this first so a tap on a button stays on the button.
  static bool IsPointerOverUI();

  // ---- Fingers, this frame: those on the glass and those lifted this frame, in touch order ----
  static const std::vector<Finger>& Fingers();

  // ---- Keys, this frame ----
  static bool GetKeyDown(const std::string& name);
  static bool GetKey(const std::string& name);
  static bool GetKeyUp(const std::string& name);
  // The text typed this frame (UTF-8, in typing order; empty when none). Key presses and typed
  // text are separate events: a real keyboard sends both, scripts send text with `type`.
  static const std::string& InputString();

  // ---- Setup (Renderer::Init and Shutdown call these) ----
  static void Init();
  static void Shutdown();
  static void Reset();  // forget every state and queued event
};

}  // namespace eng
