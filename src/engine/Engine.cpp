/*
 * Drives the program frame by frame and holds the state that outlives a frame: config, flags,
 * registered systems, deferred calls and listeners. Run measures real time, or takes a constant
 * step when headless, and passes it to Frame, which sets the Time fields and then leads systems,
 * world, physics and scene loading through their phases. Systems are walked through snapshots, so
 * callbacks may add or remove them at any point. Nothing here locks, so calls must come from one
 * thread.
 */
#include "engine/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Signal.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace eng {
namespace {
EngineConfig g_config;
bool g_quit = false;
int g_targetFps = 30;
int g_vsync = 1;
bool g_drawRequested = true;  // the first frame always draws
bool g_drawing = false;
bool g_focused = true;
// Systems with the serial they were added under: a pass walks a snapshot and skips an entry whose
// system was removed (and maybe freed, its address reused) earlier in the same pass.
struct SystemEntry {
  FrameSystem* system;
  unsigned long serial;
};
std::vector<SystemEntry> g_systems;
unsigned long g_nextSerial = 1;
std::vector<std::function<void()>> g_deferred;
std::function<void()> g_beforeFrame;
std::function<void()> g_afterFrame;
Signal<bool> g_focusListeners;

// Serials are compared, not pointers: a system removed and added again has a new serial, so its
// old snapshot entry stays dead and it waits for the next snapshot.
bool IsStillAdded(const SystemEntry& e) {
  for (auto& live : g_systems)
    if (live.serial == e.serial) return true;
  return false;
}

template <class Fn>
void ForEachSystem(const std::vector<SystemEntry>& snapshot, Fn fn) {
  for (auto& e : snapshot)
    if (IsStillAdded(e)) fn(e.system);
}

Signal<Scene&> g_unloading;
double g_fixedAccumulator = 0;

// As many fixed steps as scaled time has gathered, up to the cap; the rest of a long frame is dropped.
void RunFixedSteps() {
  // Without this floor a zero or negative step would never drain the accumulator, and every frame
  // would run up to the cap.
  float step = Time::fixedDeltaTime > 1e-4f ? Time::fixedDeltaTime : 1e-4f;
  g_fixedAccumulator += Time::deltaTime;
  float frameDt = Time::deltaTime;
  int steps = 0;
  // With a step of 0.02 and a frame of 0.05, two steps run and about 0.01 carries over to the next
  // frame. The 1e-7 slack still counts a step that rounding left a hair short; the tiny negative
  // rest is zeroed below.
  while (g_fixedAccumulator + 1e-7 >= step && steps < std::max(1, Time::maximumFixedSteps)) {
    g_fixedAccumulator -= step;
    Time::fixedTime += step;
    // FixedUpdate code reads the fixed step from deltaTime; the frame's own value is put back
    // after the loop, for Update and the later phases.
    Time::deltaTime = step;
    World::RunFixedUpdates();
    ++steps;
  }
  // A whole step left here means the cap ended the loop. The backlog is discarded, or slow frames
  // would pile up ever more steps.
  if (g_fixedAccumulator >= step) g_fixedAccumulator = 0;
  if (g_fixedAccumulator < 0) g_fixedAccumulator = 0;
  Time::deltaTime = frameDt;
}

void RunDeferred() {
  // The queue is moved out first, so a call that defers another one appends to the emptied queue.
  // That one runs next frame, and the vector being walked never reallocates.
  auto deferred = std::move(g_deferred);
  g_deferred.clear();
  for (auto& fn : deferred) fn();
}
}  // namespace

// Systems hear of the unload before the signal's listeners do.
void NotifySceneUnloading(Scene& s) {
  ForEachSystem(std::vector<SystemEntry>(g_systems), [&](FrameSystem* sys) { sys->OnSceneUnloading(s); });
  g_unloading.Invoke(s);
}

Signal<Scene&>& Engine::SceneUnloading() { return g_unloading; }

// Registered systems, hooks, queued calls and the target frame rate are left as they are, so they
// may be set before Init.
void Engine::Init(const EngineConfig& config) {
  g_config = config;
  g_quit = false;
  g_drawRequested = true;
  g_focused = true;
  g_fixedAccumulator = 0;
  Time::Reset();
}

void Engine::Shutdown() {
  // Scenes go first, while physics and the hooks are still in place. Clearing the deferred calls
  // afterwards also drops those queued during the unloading.
  SceneManager::UnloadAll();
  Physics2D::Reset();
  g_deferred.clear();
  g_afterFrame = nullptr;
  g_beforeFrame = nullptr;
  g_focusListeners.RemoveAllListeners();
}

const EngineConfig& Engine::Config() { return g_config; }

void Engine::Frame(float unscaledDt) {
  Time::unscaledDeltaTime = unscaledDt;
  Time::unscaledTime += unscaledDt;
  // A timeScale of 0 makes this 0, so no fixed time gathers, while animators and audio still
  // receive the unscaled length.
  Time::deltaTime = unscaledDt * Time::timeScale;
  Time::time += Time::deltaTime;
  // Decided once, and the request is cleared before any phase runs: a RequestDraw made during this
  // frame counts for the next one.
  g_drawing = !g_config.headless || g_config.drawEveryFrame || g_drawRequested;
  g_drawRequested = false;
  // One snapshot serves all phases, so a system added mid-frame joins in the next frame.
  auto systems = g_systems;

  if (g_beforeFrame) g_beforeFrame();
  ForEachSystem(systems, [](FrameSystem* s) { s->PollInput(); });        // input
  ForEachSystem(systems, [](FrameSystem* s) { s->DispatchPointer(); });  // UI pointer dispatch
  RunDeferred();                                                         // deferred calls
  World::RunStarts();                                                    // Start of new components
  RunFixedSteps();                                                       // FixedUpdate steps
  World::RunUpdates();                                                   // Update
  World::RunScheduler();                                                 // routines and delayed calls
  ForEachSystem(systems, [&](FrameSystem* s) { s->Animate(Time::deltaTime, unscaledDt); });  // animators, tweens
  Physics2D::UpdateTriggers();                                                               // trigger enters and exits
  World::RunLateUpdates();                                                                   // LateUpdate
  SceneManager::ApplyPendingLoads();                                                         // pending scene loads
  World::FlushDestroyQueue();                                                                // destroy queue
  if (g_drawing) ForEachSystem(systems, [](FrameSystem* s) { s->Render(); });                // render
  ForEachSystem(systems, [&](FrameSystem* s) { s->UpdateAudio(unscaledDt); });               // audio

  ++Time::frameCount;
  if (g_afterFrame) g_afterFrame();
}

// Quit is looked at between frames only, so the frame that calls it still runs to its end.
void Engine::Run() {
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  while (!g_quit) {
    if (g_config.headless) {
      Frame(kHeadlessStep);
      continue;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = float(now - last) / float(freq);
    last = now;
    Frame(std::min(dt, 0.1f));  // a long stall (debugger, drag of the window) is not a time jump
    // At 30 fps the budget is 33.3 ms; a frame that took 10 ms sleeps 23 ms. The sleep counts
    // towards the next dt, since `last` was taken at the frame's start. A target of 0 or less
    // turns the pacing off.
    float budget = g_targetFps > 0 ? 1.0f / float(g_targetFps) : 0.f;
    float spent = float(SDL_GetPerformanceCounter() - now) / float(freq);
    if (budget > spent) SDL_Delay(Uint32((budget - spent) * 1000.f));
  }
}

void Engine::Quit() { g_quit = true; }
bool Engine::QuitRequested() { return g_quit; }

void Engine::SetTargetFrameRate(int fps) { g_targetFps = fps; }
int Engine::TargetFrameRate() { return g_targetFps; }
void Engine::SetVSyncCount(int n) {
  g_vsync = n;
  SDL_GL_SetSwapInterval(n);
}
int Engine::VSyncCount() { return g_vsync; }
bool Engine::IsHeadless() { return g_config.headless; }

void Engine::RequestDraw() { g_drawRequested = true; }
bool Engine::IsDrawingThisFrame() { return g_drawing; }

void Engine::SetFocused(bool focused) {
  // Repeated reports of the same state stop here, so listeners hear changes only.
  if (g_focused == focused) return;
  g_focused = focused;
  g_focusListeners.Invoke(focused);
}
bool Engine::IsFocused() { return g_focused; }
Connection Engine::AddFocusListener(std::function<void(bool)> fn) { return g_focusListeners.Connect(std::move(fn)); }

// Adding a system twice keeps its first place and serial. Only the pointer is kept, so a system
// must be removed before it is destroyed.
void Engine::AddSystem(FrameSystem* s) {
  for (auto& e : g_systems)
    if (e.system == s) return;
  g_systems.push_back({s, g_nextSerial++});
}
void Engine::RemoveSystem(FrameSystem* s) {
  std::erase_if(g_systems, [s](const SystemEntry& e) { return e.system == s; });
}

void Engine::CallDeferred(std::function<void()> fn) { g_deferred.push_back(std::move(fn)); }
void Engine::SetBeforeFrame(std::function<void()> fn) { g_beforeFrame = std::move(fn); }
void Engine::SetAfterFrame(std::function<void()> fn) { g_afterFrame = std::move(fn); }

}  // namespace eng
