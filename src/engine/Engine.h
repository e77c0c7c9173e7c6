#pragma once
// The engine: one frame at a time, in a fixed order (Engine::Frame in Engine.cpp):
//   input -> UI pointer dispatch -> deferred calls -> Start of newcomers -> fixed steps
//   (FixedUpdate) -> Update -> routines and delayed calls -> animators and tweens -> triggers
//   (Physics2D.h) -> LateUpdate -> pending scene loads -> destroy queue -> render -> audio
// Windowed runs pace themselves to the target frame rate with real time; headless runs step a
// fixed 1/30 s as fast as they can and draw only the first frame and frames a screenshot is due on.
#include <functional>
#include <string>

#include "engine/Signal.h"

namespace eng {

class Scene;

struct EngineConfig {
  bool headless = false;
  bool drawEveryFrame = false;
  int width = 1280;  // logical frame
  int height = 720;
  std::string title = "Saffron";
};

// A piece of the engine that takes part in the frame (input, UI, animation, rendering, audio).
// Systems run in the order they were added within each phase; one removed during a phase is
// skipped for the rest of that frame. Game code that only needs to hear of scene unloads listens
// to Engine::SceneUnloading instead.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void PollInput() {}
  virtual void DispatchPointer() {}
  virtual void Animate(float dt, float unscaledDt) {}
  virtual void Render() {}
  virtual void UpdateAudio(float unscaledDt) {}
  virtual void OnSceneUnloading(Scene&) {}
};

class Engine {
 public:
  static void Init(const EngineConfig& config);
  static void Shutdown();
  static const EngineConfig& Config();

  // One whole frame. dt is the frame's unscaled length (headless: the fixed step).
  static void Frame(float unscaledDt);
  // Runs frames until Quit(); windowed runs are paced to the target frame rate.
  static void Run();
  static void Quit();
  static bool QuitRequested();

  static void SetTargetFrameRate(int fps);
  static int TargetFrameRate();
  static void SetVSyncCount(int n);
  static int VSyncCount();
  static bool IsHeadless();
  static constexpr float kHeadlessStep = 1.0f / 30.0f;

  // Drawing: headless frames draw only when asked (first frame, screenshots, --draw-every-frame).
  static void RequestDraw();
  static bool IsDrawingThisFrame();

  // Window focus (the input system reports it; the shift pauses on it, sound suspends).
  static void SetFocused(bool focused);
  static bool IsFocused();
  // The listener stays while the returned connection lives.
  [[nodiscard]] static Connection AddFocusListener(std::function<void(bool)> fn);

  // Fires as a scene starts unloading, before its objects are destroyed (the persistent scene too,
  // at shutdown). Listen with Connect and keep the connection as long as the listener lives.
  static Signal<Scene&>& SceneUnloading();

  static void AddSystem(FrameSystem* s);
  static void RemoveSystem(FrameSystem* s);

  // Runs fn in the deferred-calls phase of the next frame (safe place to change the hierarchy).
  static void CallDeferred(std::function<void()> fn);
  // Called before each frame's input phase (automation feeds the input queue here) and after each frame.
  static void SetBeforeFrame(std::function<void()> fn);
  static void SetAfterFrame(std::function<void()> fn);
};

}  // namespace eng
