/*
 * Plays a prepared controller on one game object: it runs a clock through the current state's
 * clip, writes the clip's curves to their targets, sends its events and switches states. Step
 * works in a fixed order: pending entry, clock, curves, events, transitions. The parameter setters
 * only store numbers in values_, which the rate calculation and ConditionsHold read later. Curves
 * and events can set off code that plays another state, disables the animator or destroys its
 * object. Enter and Rewind therefore raise serial_, and a running pass compares it through
 * StillPlaying before it goes on.
 */
#include "engine/Animator.h"

#include <cmath>

#include "engine/AnimationSystem.h"
#include "engine/Animatable.h"
#include "engine/Log.h"

namespace eng {
namespace {
// Float slack for "the clip has reached this time": 1/30 s steps summed over a clip do not land
// exactly on its keys.
constexpr double kEps = 1e-5;
// A frame that spans more loops than this fires only the last ones' events.
constexpr double kMaxLoopsPerStep = 64;
// CurrentStateName returns a reference, so the case without a state needs an empty string that
// outlives the call.
const std::string kNoState;
}  // namespace

// ---- Controller ----

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
  // Preparing changes the controller, so it has to happen before the pointer turns const. The
  // explicit cast below selects the other overload; a plain move would call this one again.
  if (c) c->Prepare();
  SetController(std::shared_ptr<const AnimatorController>(std::move(c)));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  // An unprepared controller has no lookup tables yet. It is replaced by null, so the animator
  // ends up with no controller rather than keeping the previous one.
  if (c && !c->IsPrepared()) {
    Log::Error(Who() + ": controller '" + c->name + "' was never prepared; pass it as a non-const pointer");
    c = nullptr;
  }
  controller_ = std::move(c);
  // Must follow the assignment, because the parameter values are rebuilt from the new controller's
  // list. While disabled, the animator stays at state -1 and OnEnable enters the default state
  // later.
  Rewind();
  if (controller_ && isActiveAndEnabled()) Enter(controller_->defaultStateIndex(), 0, false);
}

bool Animator::LoadController(const std::string& resourcePath) {
  auto c = AnimatorController::Load(resourcePath);
  // A failed load is installed too, so it clears whatever controller was set before.
  SetController(c);
  return c != nullptr;
}

// Keeps values_ parallel to the controller's parameters: an index from Param is valid in both.
void Animator::ResetToDefaults() {
  values_.clear();
  if (!controller_) return;
  for (auto& p : controller_->parameters) values_.push_back(p.defaultValue);
}

std::string Animator::ControllerName() const {
  return controller_ && !controller_->name.empty() ? "'" + controller_->name + "'" : "its controller";
}

std::string Animator::Who() const {
  GameObject* g = gameObject();
  return "Animator on '" + (g ? g->Path() : std::string("?")) + "'";
}

void Animator::LogOnce(const std::string& key, const std::string& line) const {
  // The key's prefix keeps a parameter, a state and a path of the same name apart, so each gets
  // its own single report.
  if (logged_.insert(key).second) Log::Error(line);
}

// ---- Lifecycle ----

void Animator::OnEnable() {
  AnimationSystem::Get().AddAnimator(this);
  // A state is already set here when keepStateOnDisable held it or Play was called while disabled;
  // the default state must not overwrite it.
  if (controller_ && state_ < 0) Enter(controller_->defaultStateIndex(), 0, false);
}

void Animator::OnDisable() {
  AnimationSystem::Get().RemoveAnimator(this);
  if (keepStateOnDisable) return;
  Rewind();
}

void Animator::Rewind() {
  state_ = -1;
  time_ = 0;
  enterPending_ = false;
  // Makes a pass that is still running, for instance when an event handler disables the animator,
  // stop at its next StillPlaying check.
  ++serial_;
  bindings_.clear();
  ResetToDefaults();
}

// ---- Parameters ----

int Animator::Param(const std::string& name, ParameterType type, const char* op) const {
  // Returns the index into values_, or -1 after logging when there is no controller, no such name
  // or another type. Setters then do nothing and getters return false or 0. Types must match
  // exactly: SetFloat on an int parameter is refused.
  if (!controller_) {
    LogOnce("nocontroller", Who() + " has no controller (" + op + " '" + name + "')");
    return -1;
  }
  int i = controller_->ParameterIndex(name);
  if (i < 0) {
    LogOnce("param:" + name, Who() + ": parameter '" + name + "' does not exist in " + ControllerName());
    return -1;
  }
  ParameterType actual = controller_->parameters[i].type;
  if (actual != type) {
    LogOnce("type:" + name, Who() + ": " + op + " on " + ParameterTypeName(actual) + " parameter '" + name + "'");
    return -1;
  }
  return i;
}

void Animator::SetBool(const std::string& n, bool v) {
  if (int i = Param(n, ParameterType::Bool, "SetBool"); i >= 0) values_[i] = v ? 1.f : 0.f;
}
bool Animator::GetBool(const std::string& n) const {
  int i = Param(n, ParameterType::Bool, "GetBool");
  return i >= 0 && values_[i] != 0;
}
void Animator::SetFloat(const std::string& n, float v) {
  if (int i = Param(n, ParameterType::Float, "SetFloat"); i >= 0) values_[i] = v;
}
float Animator::GetFloat(const std::string& n) const {
  int i = Param(n, ParameterType::Float, "GetFloat");
  return i >= 0 ? values_[i] : 0.f;
}
void Animator::SetInteger(const std::string& n, int v) {
  if (int i = Param(n, ParameterType::Int, "SetInteger"); i >= 0) values_[i] = float(v);
}
int Animator::GetInteger(const std::string& n) const {
  int i = Param(n, ParameterType::Int, "GetInteger");
  return i >= 0 ? int(values_[i]) : 0;
}
void Animator::SetTrigger(const std::string& n) {
  // A trigger is a flag and not a counter: setting it twice before a transition uses it still
  // fires one transition.
  if (int i = Param(n, ParameterType::Trigger, "SetTrigger"); i >= 0) values_[i] = 1;
}
void Animator::ResetTrigger(const std::string& n) {
  if (int i = Param(n, ParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i] = 0;
}
bool Animator::HasParameter(const std::string& n) const { return controller_ && controller_->ParameterIndex(n) >= 0; }

// ---- State queries ----

const AnimationClip* Animator::Clip() const {
  return state_ >= 0 ? controller_->resolvedStates()[state_].clip : nullptr;
}
double Animator::Length() const {
  const AnimationClip* c = Clip();
  return c ? c->length : 0.0;
}
bool Animator::Loops() const { return state_ >= 0 && controller_->resolvedStates()[state_].loop; }
// Counts loops in its whole part: 5 s into a 2 s clip reads 2.5, halfway through the third loop.
// The 1 for a state without length lets exit times up to 1 pass at once.
double Animator::Normalized() const {
  double len = Length();
  return len > 0 ? time_ / len : 1.0;
}

bool Animator::IsInState(const std::string& s) const { return state_ >= 0 && CurrentStateName() == s; }
const std::string& Animator::CurrentStateName() const {
  return state_ >= 0 ? controller_->resolvedStates()[state_].state->name : kNoState;
}
float Animator::NormalizedTime() const { return float(Normalized()); }

void Animator::Play(const std::string& s, float normalizedTime) {
  if (!controller_) {
    LogOnce("nocontroller", Who() + " has no controller (Play '" + s + "')");
    return;
  }
  int i = controller_->StateIndex(s);
  if (i < 0) {
    LogOnce("state:" + s, Who() + ": no state '" + s + "' in " + ControllerName());
    return;
  }
  // Naming the current state restarts it. Negative start times become 0, and 0.5 in a 2 s clip
  // starts at 1 s.
  Enter(i, std::max(0.f, normalizedTime), false);
}

// ---- Stepping ----

void Animator::Enter(int s, double normalizedTime, bool now) {
  // With now false, the curves and start events wait for the next Step; with now true they run at
  // once, which CheckTransitions uses to show the new state in the same frame. state_ has to be
  // set before Length and Clip are asked, as both read it.
  ++serial_;
  state_ = s;
  double len = Length();
  time_ = len > 0 ? normalizedTime * len : 0;
  const AnimationClip* clip = Clip();
  // One fresh binding per curve of the new clip, so targets cached for the old clip's curves
  // cannot be taken for the new ones.
  bindings_.assign(clip ? clip->curves.size() : 0, Binding{});
  enterPending_ = !now;
  if (!now) return;
  Weak<Animator> self(this);
  unsigned serial = serial_;
  if (!ApplyCurves() || !StillPlaying(self, serial)) return;
  FireEvents(time_, time_, true);
}

bool Animator::StillPlaying(const Weak<Animator>& self, unsigned serial) const {
  // A handler may have switched state, disabled us or destroyed our object (Destroy only queues).
  return self && serial_ == serial && isActiveAndEnabled() && !gameObject()->IsDestroyed();
}

void Animator::Step(float dt) {
  if (!controller_ || controller_->resolvedStates().empty() || gameObject()->IsDestroyed()) return;
  if (state_ < 0) Enter(controller_->defaultStateIndex(), 0, false);
  Weak<Animator> self(this);
  // Copied after the possible Enter above, which raises serial_; an earlier copy would make
  // StillPlaying fail at once.
  unsigned serial = serial_;
  double prevNormalized = Normalized();
  if (enterPending_) {
    // Entered outside this phase (enable, Play): show the start and fire its events now.
    enterPending_ = false;
    if (!ApplyCurves() || !StillPlaying(self, serial)) return;
    if (!FireEvents(time_, time_, true)) return;
    // Worked through for a looping state with exit time 0: the previous time becomes -0.00002, so
    // CheckTransitions compares floor(-0.00001) = -1 with 0 and sees a crossing. From 0 it would
    // compare 0 with 0.
    prevNormalized -= 2 * kEps;  // an exit time at the very start counts as crossed
  }

  const auto& rs = controller_->resolvedStates()[state_];
  // The factors multiply: animator speed 2, state speed 0.5 and a speed parameter of 3 give 3, so
  // a dt of 0.1 moves the clock by 0.3 s.
  double rate = double(speed) * rs.state->speed;
  if (rs.speedParameter >= 0) rate *= values_[rs.speedParameter];
  if (!(rate > 0)) rate = 0;  // no reverse playback; NaN stops too
  double from = time_;
  time_ += double(dt) * rate;

  // Curves first, so event handlers see the frame as it will be drawn.
  if (!ApplyCurves() || !StillPlaying(self, serial)) return;
  if (!FireEvents(from, time_, false)) return;
  CheckTransitions(prevNormalized);
}

// Fires the events whose time lies in (from, to] of the state's timeline ([from, to] with
// includeFrom), in order, unrolling loops. Returns false when a handler stopped this pass (the
// animator was disabled or destroyed, or the state changed).
bool Animator::FireEvents(double from, double to, bool includeFrom) {
  const AnimationClip* clip = Clip();
  if (!clip || clip->events.empty()) return true;
  Weak<Animator> self(this);
  unsigned serial = serial_;
  GameObject* obj = gameObject();
  double len = clip->length;
  bool loops = Loops() && len > 0;
  // Both bounds shift by the same slack, so one step's upper bound is the next step's lower bound
  // and an event fires once. With an event at 0.5, a step ending at 0.499999 fires it, and the
  // next step starts just above 0.5.
  double lo = includeFrom ? from - kEps : from + kEps;
  double hi = to + kEps;
  auto inRange = [&](double t) { return includeFrom ? (t >= lo && t <= hi) : (t > lo && t <= hi); };

  auto fire = [&](const AnimationEvent& e) {
    if (!obj->SendMessage(e.function))
      LogOnce("event:" + e.function, "Animation event '" + e.function + "' of clip '" + clip->name + "' on '" +
                                         obj->Path() + "' has no handler");
    return StillPlaying(self, serial);
  };

  if (!loops) {
    for (auto& e : clip->events)
      if (inRange(e.time) && !fire(e)) return false;
    return true;
  }
  // For a 1 s clip and a jump from 0 to 100, from becomes 36 and only events after that time fire.
  if ((to - from) / len > kMaxLoopsPerStep) {
    from = to - kMaxLoopsPerStep * len;
    lo = from + kEps;
  }
  // The event at the end of loop k and the one at the start of loop k+1 share a time; loop
  // order keeps the end first.
  for (double k = std::max(0.0, std::floor(lo / len) - 1); k * len <= hi; k += 1) {
    for (auto& e : clip->events) {
      // With a 1 s loop, events at 0 and 1, and a step from 0.9 to 1.1, k = 0 gives the end event
      // at 1 and k = 1 gives the start event, also at 1.
      double t = k * len + e.time;
      if (inRange(t) && !fire(e)) return false;
    }
  }
  return true;
}

GameObject* Animator::ResolveTarget(size_t i, const AnimationCurve& c) {
  Binding& b = bindings_[i];
  // An object queued for destruction can still be reached through the weak pointer, hence the
  // second test. A failed search is not cached, so a child added later is picked up on a following
  // pass.
  if (GameObject* g = b.target.get(); g && !g->IsDestroyed()) return g;
  GameObject* g = c.path.empty() ? gameObject() : gameObject()->Find(c.path, true);
  if (!g) {
    LogOnce("path:" + c.path, Who() + ": clip animates '" + c.path + "', which is not below it");
    return nullptr;
  }
  b.target = g;
  return g;
}

ColorTarget* Animator::ColourOf(Binding& b, GameObject* g) {
  // The raw colour pointer is used only while its owning component lives and still sits on g. The
  // owner is tracked separately because ColorTarget itself is not a Component.
  if (b.colour && b.colourOwner.get() && b.colourOwner->gameObject() == g) return b.colour;
  b.colour = g->GetComponent<ColorTarget>();
  b.colourOwner = b.colour ? dynamic_cast<Component*>(b.colour) : nullptr;
  return b.colour;
}

// Writes every curve of the current clip at the current time. False when writing "active"
// disabled this animator.
bool Animator::ApplyCurves() {
  const AnimationClip* clip = Clip();
  if (!clip || clip->curves.empty()) return true;
  double len = clip->length;
  // Looping time wraps, so 2.5 s in a 1 s clip samples 0.5. Otherwise time stops at the clip's
  // length, which holds the last frame.
  float t = float(Loops() && len > 0 ? std::fmod(time_, len) : std::min(time_, len));
  Weak<Animator> self(this);
  unsigned serial = serial_;
  for (size_t i = 0; i < clip->curves.size(); ++i) {
    const AnimationCurve& c = clip->curves[i];
    GameObject* g = ResolveTarget(i, c);
    if (!g) continue;
    auto missing = [&](const char* what) {
      LogOnce("target:" + c.path + ":" + c.property,
              Who() + ": '" + g->Path() + "' has no " + what + " for curve '" + c.property + "'");
    };
    switch (c.kind) {
      case CurveProperty::PositionX: g->transform.localPosition.x = c.Evaluate(t); break;
      case CurveProperty::PositionY: g->transform.localPosition.y = c.Evaluate(t); break;
      case CurveProperty::ScaleX: g->transform.localScale.x = c.Evaluate(t); break;
      case CurveProperty::ScaleY: g->transform.localScale.y = c.Evaluate(t); break;
      case CurveProperty::Rotation: g->transform.localRotation = c.Evaluate(t); break;
      case CurveProperty::ColorR:
      case CurveProperty::ColorG:
      case CurveProperty::ColorB:
      case CurveProperty::ColorA: {
        auto* ct = ColourOf(bindings_[i], g);
        if (!ct) {
          missing("colour");
          break;
        }
        // Read, change one channel, write back: separate curves can drive separate channels, and
        // those without a curve keep their value.
        Color col = ct->GetColor();
        float v = c.Evaluate(t);
        if (c.kind == CurveProperty::ColorR)
          col.r = v;
        else if (c.kind == CurveProperty::ColorG)
          col.g = v;
        else if (c.kind == CurveProperty::ColorB)
          col.b = v;
        else
          col.a = v;
        ct->SetColor(col);
        break;
      }
      case CurveProperty::Active:
        // A curve without keys evaluates to 0, which would switch the object off, so it is
        // skipped.
        if (!c.keys.empty()) {
          g->SetActive(c.Evaluate(t) >= 0.5f);
          // SetActive may have disabled this animator, and Rewind then empties bindings_, which
          // the next curve would index.
          if (!StillPlaying(self, serial)) return false;
        }
        break;
      case CurveProperty::Sprite: {
        const std::string* s = c.EvaluateSprite(t);
        if (!s) break;
        if (auto* st = g->GetComponent<SpriteTarget>())
          st->SetSpriteName(*s);
        else
          missing("sprite");
        break;
      }
      case CurveProperty::Float: {
        float v = c.Evaluate(t);
        bool taken = false;
        // The value goes to the first component that accepts the name; later ones are not asked.
        for (auto& comp : g->components())
          if (auto* ft = dynamic_cast<FloatPropertyTarget*>(comp.get()); ft && ft->SetAnimatedFloat(c.property, v)) {
            taken = true;
            break;
          }
        if (!taken) missing("property");
        break;
      }
    }
  }
  return true;
}

// All conditions must hold. An empty list holds too, which is what a transition with only an exit
// time relies on.
bool Animator::ConditionsHold(const AnimatorController::ResolvedTransition& t) const {
  for (auto& c : t.conditions) {
    float v = values_[c.parameter];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::True:
      case ConditionMode::Trigger: ok = v != 0; break;
      case ConditionMode::False: ok = v == 0; break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
      case ConditionMode::Equals: ok = v == c.threshold; break;
      case ConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::CheckTransitions(double prevNormalized) {
  double now = Normalized();
  bool loops = Loops();
  // For exit time 0.75 in a loop, moving from 0.70 to 0.80 lifts the floor from -1 to 0 and counts
  // as reached; 0.80 to 0.85 does not, and 1.75 is the next chance. In other states it stays
  // reached once passed, so the transition can wait for its conditions.
  auto exitReached = [&](float e) {
    if (loops && e < 1 && Length() > 0)  // once per loop, when the loop passes e
      return std::floor(now - e + kEps) > std::floor(prevNormalized - e + kEps);
    return now + kEps >= e;
  };
  const auto& all = controller_->resolvedTransitions();
  const AnimatorController::ResolvedTransition* chosen = nullptr;
  for (int pass = 0; pass < 2 && !chosen; ++pass) {  // any state first, then the current state's own
    for (auto& t : all) {
      if (pass == 0 ? t.from != -1 : t.from != state_) continue;
      // Without this test, an any-state transition whose bool stays true would restart its own
      // target state on every step.
      if (pass == 0 && t.to == state_ && !t.canTransitionToSelf) continue;
      if (t.hasExitTime && !exitReached(t.exitTime)) continue;
      if (!ConditionsHold(t)) continue;
      chosen = &t;
      break;
    }
  }
  if (!chosen) return;
  // Cleared before Enter, whose event handlers may set the same trigger again; that new request
  // has to survive. Triggers of transitions that were not chosen stay set.
  for (auto& c : chosen->conditions)  // a trigger is used up by the transition it fires
    if (c.mode == ConditionMode::Trigger) values_[c.parameter] = 0;
  Enter(chosen->to, 0, true);
}

}  // namespace eng
