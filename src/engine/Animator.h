#pragma once
// Animator: a component that plays an AnimatorController on its object.
//
// Each frame (animators phase, after routines, before LateUpdate) an enabled animator on an active
// object advances its current state by dt × speed × state speed, fires the clip's events it passed,
// writes the clip's curves, then checks transitions and switches instantly when one fires.
// dt is scaled time, or real time with UpdateMode::UnscaledTime (pause panels, the wallet's boards).
//
// Events call GameObject::SendMessage(function) on the animator's object: register handlers with
// gameObject()->AddMessageHandler("OnShowAnimationEnd", [this] { ... }). Each event fires once per
// pass over its time, also when one frame jumps past several events or past the clip's end; events
// at time 0 fire when the state is entered; looping clips fire theirs on every loop. An event no
// handler takes logs one error per animator and event name.
//
// Disabling the animator (or deactivating its object) resets it, as authored controllers expect:
// the next enable starts again in the default state with the parameters' defaults. Set
// keepStateOnDisable to resume where it stopped instead.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/AnimatorController.h"
#include "engine/Object.h"

namespace eng {

class ColorTarget;

class Animator : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  Animator() = default;
  explicit Animator(std::shared_ptr<AnimatorController> c) { SetController(std::move(c)); }
  explicit Animator(std::shared_ptr<const AnimatorController> c) { SetController(std::move(c)); }
  explicit Animator(const std::string& controllerPath) { LoadController(controllerPath); }

  // ---- Controller ----
  void SetController(std::shared_ptr<AnimatorController> c);        // prepares it
  void SetController(std::shared_ptr<const AnimatorController> c);  // must be prepared (Load's are)
  bool LoadController(const std::string& resourcePath);             // "Animations/BlackPage"; false when missing
  const AnimatorController* controller() const { return controller_.get(); }

  // ---- Playback ----
  float speed = 1;  // multiplier of every state
  UpdateMode updateMode = UpdateMode::Normal;
  bool keepStateOnDisable = false;

  // Switches to a state now; its curves and its events at the start time follow in the next
  // animators phase (the same frame when called from Update).
  void Play(const std::string& state, float normalizedTime = 0);
  bool IsInState(const std::string& state) const;
  const std::string& CurrentStateName() const;  // empty without a controller
  // Time in the current state over its clip's length: grows past 1 (a looping clip's loops count
  // up, a finished clip holds its last frame). An empty or zero-length state reads 1.
  float NormalizedTime() const;

  // ---- Parameters ----
  // Setting an undeclared parameter, or one of another type, logs one error per name and does nothing.
  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v);
  int GetInteger(const std::string& name) const;
  void SetTrigger(const std::string& name);  // stays set until a transition uses it or ResetTrigger
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // Advances by dt seconds (already scaled or unscaled as updateMode says). The engine calls this
  // in the animators phase; tests and tools may call it directly.
  void Step(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Binding {  // a curve's target, resolved lazily and kept while alive
    Weak<GameObject> target;
    bool missingLogged = false;
    // A colour curve's ColorTarget on `target`, kept while its component lives (a lookup by type
    // on every frame was most of a busy scene's animation time).
    Weak<Component> colourOwner;
    ColorTarget* colour = nullptr;
  };
  ColorTarget* ColourOf(Binding& b, GameObject* g);

  int Param(const std::string& name, ParameterType type, const char* op) const;
  void ResetToDefaults();
  // No state, no time, no bindings, parameters at their defaults (a new controller, a disable).
  void Rewind();
  void Enter(int state, double normalizedTime, bool now);
  bool StillPlaying(const Weak<Animator>& self, unsigned serial) const;
  bool FireEvents(double from, double to, bool includeFrom);
  bool ApplyCurves();
  GameObject* ResolveTarget(size_t curveIndex, const AnimationCurve& c);
  void CheckTransitions(double prevNormalized);
  bool ConditionsHold(const AnimatorController::ResolvedTransition& t) const;
  double Length() const;
  double Normalized() const;
  const AnimationClip* Clip() const;
  bool Loops() const;
  std::string Who() const;
  std::string ControllerName() const;
  void LogOnce(const std::string& key, const std::string& line) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> values_;  // one per controller parameter
  int state_ = -1;
  double time_ = 0;            // seconds into the current state
  bool enterPending_ = false;  // entered outside the animators phase: fire start events next step
  unsigned serial_ = 0;        // bumps on every state change, so an event handler's Play stops the old pass
  std::vector<Binding> bindings_;
  mutable std::set<std::string> logged_;
};

}  // namespace eng
