/*
 * Moves object properties, or a float handed to a setter, from a start to a target over time.
 * Starting a tween fills a slot in one shared store and returns its index and generation; options
 * and Kill look the slot up by that pair, so a handle to an ended tween finds nothing. Each Update
 * pass walks a copy of the creation order, counts down the delay, captures start values on the
 * first step, advances the clock, eases and writes. Callbacks and setters may start or kill tweens
 * at these points, so slots are reused only once no pass or setter is running.
 */
#include "engine/Tween.h"

#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

#include "engine/AnimationSystem.h"
#include "engine/Animatable.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace eng {

// ---- Easing ----

namespace {
// Four parabolas of equal steepness that meet at height 1. At t = 1/2.75 the first gives
// 7.5625/7.5625 = 1; the second starts from (1 - 1.5)/2.75 = -0.1818, whose square times 7.5625 is
// 0.25, plus 0.75 is 1 again. The added constants are the low points of the bounces.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease e, float t) {
  constexpr float pi = std::numbers::pi_v<float>;
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  constexpr float e4 = 2 * pi / 3, e5 = 2 * pi / 4.5f;
  // The ends are returned directly because some formulas miss them: OutElastic alone would give
  // about 1.0005 at t = 1.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::InSine: return 1 - std::cos(t * pi / 2);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InElastic: return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * e4);
    case Ease::OutElastic: return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * e4) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * e5)) / 2
                      : (std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * e5)) / 2 + 1;
    // OutBounce played backwards and upside down, so the small bounces come first.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

// ---- Storage ----

namespace {
// Decides which start and end pair of the slot is used: v0/v1 for Move, MoveLocal and Scale, c0/c1
// for Color, f0/f1 for the rest.
enum class Kind { Move, MoveLocal, Scale, Rotate, Color, Fade, Float };

struct Slot {
  // Goes up each time a tween in this slot ends, which is what makes old handles stop matching.
  uint32_t generation = 1;
  bool live = false;
  bool started = false;
  unsigned bornPass = 0;  // made during this runner pass: first step next pass
  Kind kind = Kind::Float;
  Weak<GameObject> owner;
  Weak<Component> colorOwner;  // the component behind `color`
  // A raw pointer that is good only while colorOwner is alive; read it through LiveColor.
  ColorTarget* color = nullptr;
  Vec2 v0, v1;
  eng::Color c0, c1;
  float f0 = 0, f1 = 0;
  std::function<void(float)> setter;
  float duration = 0, delay = 0;
  // Counted from the end of the delay and across passes, not per pass.
  double elapsed = 0;
  Ease ease = Ease::OutQuad;  // the usual default of tween libraries
  bool unscaled = false;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  std::function<void()> onComplete;
  std::function<void(TweenEnd)> onEnd;
};

// Names one use of a slot, not the slot itself: once that tween ends, the entry fails Get even if
// the index has been taken again.
struct Entry {
  uint32_t index, generation;
};

struct Runner {
  std::deque<Slot> slots;  // deque: a setter that starts tweens must not move the running one
  std::vector<uint32_t> freeList;
  std::vector<uint32_t> pendingFree;  // freed once no setter of ours is on the stack
  std::vector<Entry> order;           // live tweens in the order they were made
  unsigned pass = 0;
  int busy = 0;  // > 0 while a pass or a setter runs

  // The single test for whether a handle still means something. A default handle has index 0,
  // which can be a real slot, so generation 0 is refused first.
  Slot* Get(uint32_t index, uint32_t generation) {
    if (generation == 0 || index >= slots.size()) return nullptr;
    Slot& s = slots[index];
    return s.live && s.generation == generation ? &s : nullptr;
  }

  // Clearing the setter destroys the function object, so this must not run while that setter is
  // executing. End therefore queues the index in pendingFree instead of calling this directly.
  void Release(uint32_t index) {
    Slot& s = slots[index];
    s.setter = nullptr;
    s.owner = {};
    s.colorOwner = {};
    s.color = nullptr;
    freeList.push_back(index);
  }

  void FlushFrees() {
    if (busy > 0) return;
    for (uint32_t i : pendingFree) Release(i);
    pendingFree.clear();
  }
};

Runner& R() {
  static Runner r;
  return r;
}

// Counts nested passes and setter calls. Only when the outermost one leaves does the count reach 0
// and the waiting slots get freed.
struct Busy {
  Busy() { ++R().busy; }
  ~Busy() {
    --R().busy;
    R().FlushFrees();
  }
};

// A new live slot, or {0, 0} without an owner.
Entry Make(Kind kind, GameObject* owner, float duration, const char* what) {
  if (!owner) {
    Log::Error(std::string("Tween::") + what + " without an object; nothing to tween");
    return {0, 0};
  }
  AnimationSystem::Get();
  Runner& r = R();
  uint32_t index;
  if (!r.freeList.empty()) {
    index = r.freeList.back();
    r.freeList.pop_back();
  } else {
    index = uint32_t(r.slots.size());
    r.slots.emplace_back();
  }
  Slot& s = r.slots[index];
  // The slot is reset as a whole but its generation is carried over; starting again at 1 could
  // make a handle from an earlier use match the new tween.
  uint32_t generation = s.generation;
  s = Slot{};
  s.generation = generation;
  s.live = true;
  s.bornPass = r.busy > 0 ? r.pass : 0;
  s.kind = kind;
  s.owner = owner;
  // Zero, negative, NaN and infinite lengths all become 0, which Progress finishes on the first
  // step unless the tween loops forever.
  s.duration = std::isfinite(duration) && duration > 0 ? duration : 0;
  r.order.push_back({index, generation});
  return {index, generation};
}

void FindColorTarget(Slot& s, GameObject* obj, const char* what) {
  // The first component that is a ColorTarget wins. It is remembered weakly as well, so a
  // component removed while its object lives on is noticed.
  for (auto& c : obj->components())
    if (auto* ct = dynamic_cast<ColorTarget*>(c.get())) {
      s.color = ct;
      s.colorOwner = c.get();
      return;
    }
  Log::Error(std::string("Tween::") + what + ": '" + obj->Path() + "' has nothing with a colour; the tween only waits");
}

ColorTarget* LiveColor(const Slot& s) { return s.colorOwner ? s.color : nullptr; }

// Start values, read when the tween first runs.
void Capture(Slot& s, GameObject* o) {
  switch (s.kind) {
    case Kind::Move: s.v0 = o->position(); break;
    case Kind::MoveLocal: s.v0 = o->transform.localPosition; break;
    case Kind::Scale: s.v0 = o->transform.localScale; break;
    case Kind::Rotate: s.f0 = o->transform.localRotation; break;
    case Kind::Color:
      if (auto* ct = LiveColor(s)) s.c0 = ct->GetColor();
      break;
    case Kind::Fade:
      if (auto* ct = LiveColor(s)) s.f0 = ct->GetColor().a;
      break;
    // Float was given its start value by the caller.
    case Kind::Float: break;
  }
}

// Writes the value at eased progress k. May run user code (Float's setter).
void Apply(uint32_t index, float k) {
  Slot& s = R().slots[index];
  GameObject* o = s.owner.get();
  if (!o) return;
  switch (s.kind) {
    case Kind::Move: o->SetPosition(Vec2::Lerp(s.v0, s.v1, k)); break;
    case Kind::MoveLocal: o->transform.localPosition = Vec2::Lerp(s.v0, s.v1, k); break;
    case Kind::Scale: o->transform.localScale = Vec2::Lerp(s.v0, s.v1, k); break;
    case Kind::Rotate: o->transform.localRotation = Lerp(s.f0, s.f1, k); break;
    case Kind::Color:
      if (auto* ct = LiveColor(s)) ct->SetColor(eng::Color::Lerp(s.c0, s.c1, k));
      break;
    case Kind::Fade:
      if (auto* ct = LiveColor(s)) {
        // The colour is read afresh on each step and only alpha replaced, so changes others make
        // to red, green and blue survive a fade.
        eng::Color c = ct->GetColor();
        c.a = Lerp(s.f0, s.f1, k);
        ct->SetColor(c);
      }
      break;
    case Kind::Float:
      if (s.setter) {
        Busy busy;  // keeps the setter alive if it kills its own tween
        float v = Lerp(s.f0, s.f1, k);
        s.setter(v);
      }
      break;
  }
}

// Ends a live tween and runs its callbacks (OnComplete only when completed).
void End(uint32_t index, TweenEnd why) {
  Runner& r = R();
  Slot& s = r.slots[index];
  if (!s.live) return;
  // The slot is dead and its generation changed before any callback runs, so a callback that kills
  // this same handle does nothing and the end is reported once.
  s.live = false;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;  // 0 means "no tween" in a handle
  // The callbacks move to locals because the slot may be freed just below, and a tween started
  // inside onComplete could then take it over before onEnd is called.
  auto onComplete = std::move(s.onComplete);
  auto onEnd = std::move(s.onEnd);
  s.onComplete = nullptr;
  s.onEnd = nullptr;
  r.pendingFree.push_back(index);
  r.FlushFrees();
  if (why == TweenEnd::Completed && onComplete) onComplete();
  if (onEnd) onEnd(why);
}

// Eased progress at the tween's elapsed time, and whether it has finished all its passes.
float Progress(const Slot& s, bool& done) {
  done = false;
  // With no length to divide by, the tween goes straight to its final value, which is the start
  // for an even number of yoyo passes. An endless one is never done and writes the end value on
  // each step.
  if (s.duration <= 0) {
    done = s.loops > 0;
    float k = 1;
    if (s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0) k = 0;
    return EaseValue(s.ease, k);
  }
  // Take 3 yoyo passes of 2 s. At 2.5 s the pass is 1 and local is (2.5 - 2) / 2 = 0.25, turned
  // into 0.75 because odd passes run backwards. At 6 s the tween is done, with pass 2 and local 1.
  double total = double(s.duration) * s.loops;
  double e = s.elapsed;
  double pass, local;
  if (s.loops > 0 && e >= total) {
    done = true;
    // The last pass is set by hand, since at 6 s of 3 passes of 2 s the division below would give
    // pass 3 with local 0, and a Restart tween would finish at its start value.
    pass = s.loops - 1;
    local = 1;
  } else {
    pass = std::floor(e / s.duration);
    local = (e - pass * s.duration) / s.duration;
  }
  if (s.loopType == LoopType::Yoyo && std::fmod(pass, 2.0) == 1.0) local = 1 - local;
  return EaseValue(s.ease, float(local));
}

// Kill(complete = true): the end values now, then Completed.
void Complete(uint32_t index) {
  Slot& s = R().slots[index];
  uint32_t generation = s.generation;
  // A tween killed before its first step has no start values yet, and an even yoyo needs them
  // because it ends there.
  if (!s.started) {
    if (GameObject* o = s.owner.get()) Capture(s, o);
    s.started = true;
  }
  // Where the last pass ends: back at the start for an even number of yoyo passes.
  bool backAtStart = s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0;
  Apply(index, backAtStart ? 0.f : 1.f);
  // The setter run by Apply may have ended this tween already; ending by index alone could then
  // hit another one.
  if (R().Get(index, generation)) End(index, TweenEnd::Completed);
}
}  // namespace

// ---- Starting ----

Tween Tween::Move(GameObject* obj, Vec2 to, float duration) {
  // Without an owner Make returns {0, 0}, which becomes an empty handle, so options chained onto
  // it do nothing.
  Entry e = Make(Kind::Move, obj, duration, "Move");
  if (e.generation) R().slots[e.index].v1 = to;
  return Tween(e.index, e.generation);
}

Tween Tween::MoveLocal(GameObject* obj, Vec2 to, float duration) {
  Entry e = Make(Kind::MoveLocal, obj, duration, "MoveLocal");
  if (e.generation) R().slots[e.index].v1 = to;
  return Tween(e.index, e.generation);
}

Tween Tween::Scale(GameObject* obj, Vec2 to, float duration) {
  Entry e = Make(Kind::Scale, obj, duration, "Scale");
  if (e.generation) R().slots[e.index].v1 = to;
  return Tween(e.index, e.generation);
}

Tween Tween::Rotate(GameObject* obj, float degreesTo, float duration) {
  Entry e = Make(Kind::Rotate, obj, duration, "Rotate");
  if (e.generation) R().slots[e.index].f1 = degreesTo;
  return Tween(e.index, e.generation);
}

Tween Tween::Color(GameObject* obj, eng::Color to, float duration) {
  Entry e = Make(Kind::Color, obj, duration, "Color");
  if (e.generation) {
    Slot& s = R().slots[e.index];
    s.c1 = to;
    FindColorTarget(s, obj, "Color");
  }
  return Tween(e.index, e.generation);
}

Tween Tween::Fade(GameObject* obj, float alphaTo, float duration) {
  Entry e = Make(Kind::Fade, obj, duration, "Fade");
  if (e.generation) {
    Slot& s = R().slots[e.index];
    s.f1 = alphaTo;
    FindColorTarget(s, obj, "Fade");
  }
  return Tween(e.index, e.generation);
}

Tween Tween::Float(GameObject* owner, float from, float to, float duration, std::function<void(float)> setter) {
  Entry e = Make(Kind::Float, owner, duration, "Float");
  if (e.generation) {
    Slot& s = R().slots[e.index];
    // Float stores its start value now, while the other kinds wait for Capture.
    s.f0 = from;
    s.f1 = to;
    s.setter = std::move(setter);
  }
  return Tween(e.index, e.generation);
}

void Tween::KillAll(GameObject* owner, bool complete) {
  if (!owner) return;
  // Works on a copy because Kill runs callbacks that may add to the list. Tweens started by those
  // callbacks are not in the copy and stay alive.
  auto order = R().order;
  for (const Entry& e : order) {
    Slot* s = R().Get(e.index, e.generation);
    if (s && s->owner.get() == owner) Tween(e.index, e.generation).Kill(complete);
  }
}

int Tween::ActiveCount(const GameObject* owner) {
  int n = 0;
  for (const Entry& e : R().order) {
    // The list keeps ended tweens until the next clean-up, so each entry is checked before it
    // counts.
    Slot* s = R().Get(e.index, e.generation);
    if (s && (!owner || s->owner.get() == owner)) ++n;
  }
  return n;
}

// ---- Options ----

Tween& Tween::SetEase(eng::Ease e) {
  if (Slot* s = R().Get(index_, generation_)) s->ease = e;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // An infinite delay would never run out, so it counts as none.
  if (Slot* s = R().Get(index_, generation_)) s->delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
  return *this;
}
Tween& Tween::SetUnscaled(bool on) {
  if (Slot* s = R().Get(index_, generation_)) s->unscaled = on;
  return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
  if (Slot* s = R().Get(index_, generation_)) {
    // Any negative count means forever. 0 is raised to 1, because Progress reports done only for a
    // positive count.
    s->loops = count < 0 ? -1 : std::max(1, count);
    s->loopType = type;
  }
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (Slot* s = R().Get(index_, generation_)) s->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnEnd(std::function<void(TweenEnd)> fn) {
  if (Slot* s = R().Get(index_, generation_)) s->onEnd = std::move(fn);
  return *this;
}

// ---- Handle ----

void Tween::Kill(bool complete) {
  // Complete and End take a bare index, so a stale handle must stop here or it would end whichever
  // tween now uses the slot.
  if (!R().Get(index_, generation_)) return;
  if (complete)
    Complete(index_);
  else
    End(index_, TweenEnd::Killed);
}

bool Tween::IsActive() const { return R().Get(index_, generation_) != nullptr; }

// ---- Running ----

void TweenRunner::Update(float dt, float unscaledDt) {
  Runner& r = R();
  // Lives until the function returns, so no slot freed during the pass is reused within it.
  Busy busy;
  ++r.pass;
  if (r.pass == 0) r.pass = 1;  // 0 marks tweens made outside a pass
  auto order = r.order;         // callbacks may start and kill tweens
  for (const Entry& e : order) {
    Slot* s = r.Get(e.index, e.generation);
    if (!s || s->bornPass == r.pass) continue;
    GameObject* o = s->owner.get();
    if (!o || o->IsDestroyed()) {
      End(e.index, TweenEnd::OwnerDestroyed);
      continue;
    }
    // Skipped before the delay and the clock are touched, so both stand still during the pause.
    if (!o->activeInHierarchy()) continue;  // paused with its owner
    double step = s->unscaled ? unscaledDt : dt;
    // With 0.01 s of delay left and a step of 0.03 s, the delay falls to -0.02 and the tween
    // itself advances by 0.02 s.
    if (s->delay > 0) {
      s->delay -= float(step);
      if (s->delay > 0) continue;
      step = -s->delay;  // the rest of this frame counts
      s->delay = 0;
    }
    if (!s->started) {
      Capture(*s, o);
      s->started = true;
    }
    s->elapsed += step;
    // A tween that runs forever keeps its clock small (the period of a yoyo pair).
    if (s->loops < 0 && s->duration > 0) s->elapsed = std::fmod(s->elapsed, 2.0 * s->duration);
    bool done;
    float k = Progress(*s, done);
    Apply(e.index, k);
    // Looked up again because the setter may have killed its own tween, which must not then
    // complete as well.
    if (done && r.Get(e.index, e.generation)) End(e.index, TweenEnd::Completed);
  }
  std::erase_if(r.order, [&](const Entry& e) { return !r.Get(e.index, e.generation); });
}

void TweenRunner::EndTweensOf(Scene& scene) {
  Runner& r = R();
  // Ending runs callbacks, which may start more tweens on the same scene; a few rounds settle it.
  for (int round = 0; round < 4; ++round) {
    bool any = false;
    auto order = r.order;
    for (const Entry& e : order) {
      Slot* s = r.Get(e.index, e.generation);
      if (!s) continue;
      GameObject* o = s->owner.get();
      // A tween whose owner is already gone has no scene to compare, so it is ended here whichever
      // scene is unloading.
      if (o && o->scene() != &scene) continue;
      any = true;
      End(e.index, TweenEnd::OwnerDestroyed);
    }
    if (!any) break;
  }
  std::erase_if(r.order, [&](const Entry& e) { return !r.Get(e.index, e.generation); });
}

}  // namespace eng
