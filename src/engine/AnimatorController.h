#pragma once
// Animator controllers: the data an Animator plays. Parameters, states (each playing one clip),
// transitions between states with conditions on the parameters, and clips (property curves and
// events at times). Written as JSON under assets/ (format in src/engine/README.md) or built in code:
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddBool("Show");
//   auto& in = c->AddClip("FadeIn", 0.35f);
//   in.AddCurve("Page", "alpha", {{0, 0}, {0.35f, 1}});
//   in.AddEvent(0.35f, "OnShowAnimationEnd");
//   c->AddState("FadeIn", "FadeIn");
//   c->AddTransition("Hidden", "FadeIn").If("Show");
//
// A controller is shared by every animator that plays it and must not change once prepared:
// Animator::SetController prepares it (resolves names, drops broken parts with an error line).
// Not copyable: the prepared view points into its own containers.
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// ---- Parameters ----
enum class ParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  float defaultValue = 0;  // bool/trigger: 0 or 1; int: whole number
};

// ---- Clips ----
enum class Interpolation { Linear, Constant };

struct Keyframe {
  float time = 0;
  float value = 0;
};
struct SpriteKey {
  float time = 0;
  std::string sprite;  // resource path
};

enum class CurveProperty {
  PositionX,
  PositionY,
  ScaleX,
  ScaleY,
  Rotation,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  Active,
  Sprite,
  Float
};
CurveProperty ParseCurveProperty(const std::string& property);

// One animated property of the animator's object or of a descendant.
// Properties: "position.x" "position.y" (local), "scale.x" "scale.y", "rotation" (degrees),
// "color.r" "color.g" "color.b" "color.a", "alpha" (= color.a), "active" (step; 0 or 1),
// "sprite" (step; spriteKeys), anything else: a float by name for a FloatPropertyTarget.
struct AnimationCurve {
  std::string path;  // "" = the animator's object; "Child/Grandchild" below it
  std::string property;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<Keyframe> keys;                 // sorted by time when prepared
  std::vector<SpriteKey> spriteKeys;          // for "sprite"
  CurveProperty kind = CurveProperty::Float;  // set by Prepare from `property`
  float Evaluate(float t) const;
  const std::string* EvaluateSprite(float t) const;  // nullptr without keys
};

// Calls GameObject::SendMessage(function) on the animator's object when the clip passes `time`.
struct AnimationEvent {
  float time = 0;
  std::string function;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;  // sorted by time when prepared

  AnimationCurve& AddCurve(const std::string& path, const std::string& property, std::vector<Keyframe> keys,
                           Interpolation interpolation = Interpolation::Linear);
  AnimationCurve& AddSpriteCurve(const std::string& path, std::vector<SpriteKey> keys);
  AnimationClip& AddEvent(float time, const std::string& function);
};

// ---- States and transitions ----
struct AnimatorState {
  std::string name;
  std::string clip;  // name in the controller's clips; empty = a state that animates nothing
  float speed = 1;
  std::string speedParameter;  // optional float parameter multiplying `speed`
  std::optional<bool> loop;    // overrides the clip's own loop flag
};

enum class ConditionMode { True, False, Trigger, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::True;
  float threshold = 0;
};

// Any-state transitions (from "*") are checked before the current state's own, each list in order;
// the first whose conditions all hold fires. Switching is instant.
struct AnimatorTransition {
  static inline const std::string kAnyState = "*";
  std::string from;  // a state name or kAnyState
  std::string to;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;                // normalized time of `from` (looping states: each loop when < 1)
  bool canTransitionToSelf = false;  // any-state transitions only

  AnimatorTransition& If(const std::string& boolParameter);
  AnimatorTransition& IfNot(const std::string& boolParameter);
  AnimatorTransition& OnTrigger(const std::string& trigger);
  AnimatorTransition& When(const std::string& parameter, ConditionMode mode, float threshold);
  AnimatorTransition& ExitTime(float normalized = 1);
};

// ---- Controller ----
class AnimatorController {
 public:
  AnimatorController() = default;
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  std::string name;  // resource path when loaded, for log lines
  std::vector<AnimatorParameter> parameters;
  std::map<std::string, AnimationClip> clips;
  std::deque<AnimatorState> states;  // deque: references from Add* stay valid
  std::deque<AnimatorTransition> transitions;
  std::string defaultState;  // empty = the first state

  // Building in code.
  AnimatorParameter& AddBool(const std::string& n, bool def = false);
  AnimatorParameter& AddFloat(const std::string& n, float def = 0);
  AnimatorParameter& AddInt(const std::string& n, int def = 0);
  AnimatorParameter& AddTrigger(const std::string& n);
  AnimationClip& AddClip(const std::string& n, float length, bool loop = false);
  AnimatorState& AddState(const std::string& n, const std::string& clip = "", float speed = 1);
  AnimatorTransition& AddTransition(const std::string& from, const std::string& to);

  // Loading. Load is cached by file: every animator of a controller shares one copy; a missing or
  // malformed file logs an error (once, it is cached too) and gives nullptr.
  static std::shared_ptr<const AnimatorController> Load(const std::string& resourcePath);
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& name);
  static void ClearCache();  // tests that point Resources somewhere else

  // Resolves names to indices, sorts keys and events, drops what cannot work (an unknown state
  // or parameter, a condition of the wrong type, a transition with neither condition nor exit
  // time) with one error line each. Idempotent; Animator::SetController calls it.
  void Prepare();
  bool IsPrepared() const { return prepared_; }

  // Resolved view (valid after Prepare).
  struct ResolvedCondition {
    int parameter;
    ConditionMode mode;
    float threshold;
  };
  struct ResolvedTransition {
    int from;  // -1 = any state
    int to;
    std::vector<ResolvedCondition> conditions;
    bool hasExitTime;
    float exitTime;
    bool canTransitionToSelf;
  };
  struct ResolvedState {
    const AnimatorState* state;
    const AnimationClip* clip;  // nullptr = empty state
    bool loop;
    int speedParameter;  // -1 = none
  };
  int StateIndex(const std::string& n) const;
  int ParameterIndex(const std::string& n) const;
  const std::vector<ResolvedState>& resolvedStates() const { return rStates_; }
  const std::vector<ResolvedTransition>& resolvedTransitions() const { return rTransitions_; }
  int defaultStateIndex() const { return rDefault_; }

 private:
  bool prepared_ = false;
  std::vector<ResolvedState> rStates_;
  std::vector<ResolvedTransition> rTransitions_;
  std::map<std::string, int> stateIndex_, parameterIndex_;
  int rDefault_ = -1;
};

const char* ParameterTypeName(ParameterType t);

}  // namespace eng
