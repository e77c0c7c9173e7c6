/*
 * Holds animation data and makes it ready to play: clips, states, parameters and transitions are
 * added in code or read from JSON by name, and Prepare turns the names into indices and pointers.
 * Load chains the steps, from file through FromJson and Prepare into a cache, so animators using
 * the same file share one controller. Broken input is logged and then skipped or corrected, so one
 * bad entry does not cost the whole controller. The resolved tables point into states and clips,
 * which therefore must stay unchanged once Prepare has run.
 */
#include "engine/AnimatorController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace eng {

const char* ParameterTypeName(ParameterType t) {
  switch (t) {
    case ParameterType::Bool: return "bool";
    case ParameterType::Float: return "float";
    case ParameterType::Int: return "int";
    case ParameterType::Trigger: return "trigger";
  }
  return "?";
}

// ---- Curves ----

CurveProperty ParseCurveProperty(const std::string& p) {
  // Unknown names are not rejected: they become Float, and the animator offers them by name to the
  // target's components. A misspelt property therefore shows up only when the clip plays.
  static const std::map<std::string, CurveProperty> names = {
      {"position.x", CurveProperty::PositionX}, {"position.y", CurveProperty::PositionY},
      {"scale.x", CurveProperty::ScaleX},       {"scale.y", CurveProperty::ScaleY},
      {"rotation", CurveProperty::Rotation},    {"color.r", CurveProperty::ColorR},
      {"color.g", CurveProperty::ColorG},       {"color.b", CurveProperty::ColorB},
      {"color.a", CurveProperty::ColorA},       {"alpha", CurveProperty::ColorA},
      {"active", CurveProperty::Active},        {"sprite", CurveProperty::Sprite}};
  auto it = names.find(p);
  return it == names.end() ? CurveProperty::Float : it->second;
}

// Expects keys in time order, which Prepare establishes. Outside the keys the first or last value
// holds; nothing is extrapolated.
float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than t. The two returns above guarantee that it exists and has a key
  // before it. When two keys share a time, the later one in the list counts from that time on,
  // which gives a sudden jump.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  auto prev = next - 1;
  if (interpolation == Interpolation::Constant || next->time <= prev->time) return prev->value;
  // With keys (0, 10) and (2, 20), t = 0.5 gives u = 0.25 and a result of 12.5.
  float u = (t - prev->time) / (next->time - prev->time);
  return prev->value + (next->value - prev->value) * u;
}

const std::string* AnimationCurve::EvaluateSprite(float t) const {
  if (spriteKeys.empty()) return nullptr;
  // Before the first key's time the first sprite already shows. The returned pointer refers into
  // the curve's own key.
  const SpriteKey* cur = &spriteKeys.front();
  for (auto& k : spriteKeys) {
    if (k.time > t) break;
    cur = &k;
  }
  return &cur->sprite;
}

// ---- Building in code ----

AnimationCurve& AnimationClip::AddCurve(const std::string& path, const std::string& property, std::vector<Keyframe> k,
                                        Interpolation interpolation) {
  AnimationCurve c;
  c.path = path;
  c.property = property;
  // An on/off flag must not blend between keys, so the requested interpolation is ignored for it.
  c.interpolation = property == "active" ? Interpolation::Constant : interpolation;
  c.keys = std::move(k);
  curves.push_back(std::move(c));
  return curves.back();
}

AnimationCurve& AnimationClip::AddSpriteCurve(const std::string& path, std::vector<SpriteKey> k) {
  AnimationCurve c;
  c.path = path;
  c.property = "sprite";
  c.interpolation = Interpolation::Constant;
  // Sprite names live in their own key list; keys stays empty, and the animator reads such a curve
  // through EvaluateSprite.
  c.spriteKeys = std::move(k);
  curves.push_back(std::move(c));
  return curves.back();
}

AnimationClip& AnimationClip::AddEvent(float time, const std::string& function) {
  // Events may be added in any order, as Prepare sorts them by time.
  events.push_back({time, function});
  return *this;
}

AnimatorTransition& AnimatorTransition::If(const std::string& p) { return When(p, ConditionMode::True, 0); }
AnimatorTransition& AnimatorTransition::IfNot(const std::string& p) { return When(p, ConditionMode::False, 0); }
AnimatorTransition& AnimatorTransition::OnTrigger(const std::string& p) { return When(p, ConditionMode::Trigger, 0); }
// Each call adds one more condition, and all of them must hold for the transition to fire.
// Returning the transition lets calls be chained.
AnimatorTransition& AnimatorTransition::When(const std::string& p, ConditionMode mode, float threshold) {
  conditions.push_back({p, mode, threshold});
  return *this;
}
AnimatorTransition& AnimatorTransition::ExitTime(float normalized) {
  // The flag is what makes the exit time count; without it the number is ignored. The time is a
  // share of the clip, so 0.5 in a 2 s clip means 1 s.
  hasExitTime = true;
  exitTime = normalized;
  return *this;
}

AnimatorParameter& AnimatorController::AddBool(const std::string& n, bool def) {
  parameters.push_back({n, ParameterType::Bool, def ? 1.f : 0.f});
  return parameters.back();
}
AnimatorParameter& AnimatorController::AddFloat(const std::string& n, float def) {
  parameters.push_back({n, ParameterType::Float, def});
  return parameters.back();
}
AnimatorParameter& AnimatorController::AddInt(const std::string& n, int def) {
  parameters.push_back({n, ParameterType::Int, float(def)});
  return parameters.back();
}
AnimatorParameter& AnimatorController::AddTrigger(const std::string& n) {
  parameters.push_back({n, ParameterType::Trigger, 0});
  return parameters.back();
}
AnimationClip& AnimatorController::AddClip(const std::string& n, float length, bool loop) {
  // Adding a name again returns the same clip with its length and loop flag overwritten, while its
  // curves and events stay.
  AnimationClip& c = clips[n];
  c.name = n;
  c.length = length;
  c.loop = loop;
  return c;
}
AnimatorState& AnimatorController::AddState(const std::string& n, const std::string& clip, float speed) {
  // The empty optional leaves looping to the clip; a value set later on the state overrides it.
  states.push_back({n, clip, speed, "", std::nullopt});
  return states.back();
}
AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  transitions.push_back(std::move(t));
  return transitions.back();
}

// ---- Preparing ----

int AnimatorController::StateIndex(const std::string& n) const {
  auto it = stateIndex_.find(n);
  return it == stateIndex_.end() ? -1 : it->second;
}
int AnimatorController::ParameterIndex(const std::string& n) const {
  auto it = parameterIndex_.find(n);
  return it == parameterIndex_.end() ? -1 : it->second;
}

namespace {
// Keeps condition kinds and parameter types apart. This matters for triggers in particular: a
// fired transition sets the parameter of a trigger condition back to 0, which would wipe a bool.
bool ConditionFits(ConditionMode mode, ParameterType type) {
  switch (mode) {
    case ConditionMode::True:
    case ConditionMode::False: return type == ParameterType::Bool;
    case ConditionMode::Trigger: return type == ParameterType::Trigger;
    case ConditionMode::Greater:
    case ConditionMode::Less:
    case ConditionMode::Equals:
    case ConditionMode::NotEqual: return type == ParameterType::Float || type == ParameterType::Int;
  }
  return false;
}
}  // namespace

void AnimatorController::Prepare() {
  // A second run would append everything to the resolved tables again, and SetController calls
  // this each time it is given a non-const controller.
  if (prepared_) return;
  prepared_ = true;
  const std::string who = "Animator controller '" + name + "': ";

  for (size_t i = 0; i < parameters.size(); ++i) {
    // A duplicate keeps its place in the list although no name leads to it, so the indices still
    // match the animator's value array.
    if (!parameterIndex_.emplace(parameters[i].name, int(i)).second)
      Log::Error(who + "parameter '" + parameters[i].name + "' is declared twice; the first one counts");
  }

  for (auto& [clipName, clip] : clips) {
    if (clip.name.empty()) clip.name = clipName;
    // Written as a negation so that NaN is caught as well. The length has to be repaired before
    // the events below are clamped to it.
    if (!(clip.length >= 0)) {
      Log::Error(who + "clip '" + clipName + "' has a negative length; using 0");
      clip.length = 0;
    }
    for (auto& c : clip.curves) {
      auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
      // The sort is stable because keys that share a time must keep their written order: Evaluate
      // takes the last of them.
      std::stable_sort(c.keys.begin(), c.keys.end(), byTime);
      std::stable_sort(c.spriteKeys.begin(), c.spriteKeys.end(), byTime);
      c.kind = ParseCurveProperty(c.property);
      if (c.kind == CurveProperty::Active || c.kind == CurveProperty::Sprite) c.interpolation = Interpolation::Constant;
    }
    for (auto& e : clip.events) {
      if (e.time < 0 || e.time > clip.length) {
        Log::Error(who + "event '" + e.function + "' of clip '" + clipName +
                   "' lies outside the clip; moved to its edge");
        // An event at 1.2 in a 1 s clip moves to 1.0. Left outside, a looping clip would fire it
        // at a time belonging to the next loop.
        e.time = std::clamp(e.time, 0.f, clip.length);
      }
    }
    std::stable_sort(clip.events.begin(), clip.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  }

  for (auto& st : states) {
    if (stateIndex_.count(st.name)) {
      Log::Error(who + "state '" + st.name + "' is declared twice; the first one counts");
      continue;
    }
    ResolvedState r{&st, nullptr, false, -1};
    if (!st.clip.empty()) {
      // With an unknown clip the state itself is kept, so transitions to it still resolve; it then
      // plays as a state without length.
      auto it = clips.find(st.clip);
      if (it == clips.end())
        Log::Error(who + "state '" + st.name + "' plays unknown clip '" + st.clip + "'");
      else
        r.clip = &it->second;
    }
    r.loop = st.loop.value_or(r.clip && r.clip->loop);
    if (!st.speedParameter.empty()) {
      // On a wrong name or type the index stays -1, and the state runs at its fixed speed alone.
      int p = ParameterIndex(st.speedParameter);
      if (p < 0 || parameters[p].type != ParameterType::Float)
        Log::Error(who + "state '" + st.name + "' speed parameter '" + st.speedParameter +
                   "' is not a float parameter");
      else
        r.speedParameter = p;
    }
    // Taken before the push, so it is the position in the resolved table. Skipped duplicates make
    // this differ from the position in states: for A, A, B, state B gets 1.
    stateIndex_[st.name] = int(rStates_.size());
    rStates_.push_back(r);
  }

  for (auto& t : transitions) {
    std::string label = "transition " + t.from + " -> " + t.to;
    ResolvedTransition r{-1, -1, {}, t.hasExitTime, t.exitTime, t.canTransitionToSelf};
    bool ok = true;
    if (t.from != AnimatorTransition::kAnyState) {
      r.from = StateIndex(t.from);
      // A failed lookup leaves -1, the same value that stands for any state, so the transition has
      // to be dropped or it would fire from everywhere.
      if (r.from < 0) {
        Log::Error(who + label + ": unknown state '" + t.from + "'");
        ok = false;
      }
    }
    r.to = StateIndex(t.to);
    if (r.to < 0) {
      Log::Error(who + label + ": unknown state '" + t.to + "'");
      ok = false;
    }
    // The loop goes on after a bad condition so that one run reports them all. The whole
    // transition is then dropped, because without one of its conditions it would fire more often
    // than written.
    for (auto& c : t.conditions) {
      int p = ParameterIndex(c.parameter);
      if (p < 0) {
        Log::Error(who + label + ": unknown parameter '" + c.parameter + "'");
        ok = false;
      } else if (!ConditionFits(c.mode, parameters[p].type)) {
        Log::Error(who + label + ": condition does not fit " + ParameterTypeName(parameters[p].type) + " parameter '" +
                   c.parameter + "'");
        ok = false;
      } else {
        r.conditions.push_back({p, c.mode, c.threshold});
      }
    }
    if (ok && t.conditions.empty() && !t.hasExitTime) {
      Log::Error(who + label + " has neither a condition nor an exit time; it would fire every frame");
      ok = false;
    }
    if (ok) rTransitions_.push_back(std::move(r));
  }

  // The first state is the fallback default. Without states it is -1, which an animator takes as
  // being in no state.
  rDefault_ = rStates_.empty() ? -1 : 0;
  if (!defaultState.empty()) {
    int d = StateIndex(defaultState);
    if (d < 0)
      Log::Error(who + "unknown default state '" + defaultState + "'; using the first state");
    else
      rDefault_ = d;
  }
}

// ---- JSON ----

namespace {
using nlohmann::json;

// A missing key and an explicit null both give the default. Booleans count as 1 or 0, so a bool
// parameter can write its default as true.
float Num(const json& j, const char* key, float def) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return def;
  if (it->is_boolean()) return it->get<bool>() ? 1.f : 0.f;
  return it->get<float>();  // throws type_error on anything else; the caller reports it
}
std::string Str(const json& j, const char* key, const std::string& def = "") {
  auto it = j.find(key);
  return it == j.end() || it->is_null() ? def : it->get<std::string>();
}

// Spelling must match exactly. The exception ends the reading of this one entry and is logged by
// the reader in FromJson.
ParameterType ParseParameterType(const std::string& s) {
  if (s == "bool") return ParameterType::Bool;
  if (s == "float") return ParameterType::Float;
  if (s == "int" || s == "integer") return ParameterType::Int;
  if (s == "trigger") return ParameterType::Trigger;
  throw std::invalid_argument("unknown parameter type '" + s + "'");
}

ConditionMode ParseMode(const std::string& s) {
  if (s == "true" || s == "if") return ConditionMode::True;
  if (s == "false" || s == "ifNot") return ConditionMode::False;
  if (s == "trigger") return ConditionMode::Trigger;
  if (s == "greater") return ConditionMode::Greater;
  if (s == "less") return ConditionMode::Less;
  if (s == "equals") return ConditionMode::Equals;
  if (s == "notEqual") return ConditionMode::NotEqual;
  throw std::invalid_argument("unknown condition mode '" + s + "'");
}

Interpolation ParseInterpolation(const std::string& s) {
  if (s == "linear") return Interpolation::Linear;
  if (s == "constant" || s == "step") return Interpolation::Constant;
  throw std::invalid_argument("unknown interpolation '" + s + "'");
}

// The accepted spellings are folded into the single marker kAnyState, the one value Prepare
// compares with.
bool IsAnyState(const std::string& s) { return s == "*" || s == "any" || s == "Any State"; }

AnimationCurve ParseCurve(const json& j) {
  AnimationCurve c;
  c.path = Str(j, "path");
  c.property = Str(j, "property");
  if (c.property.empty()) throw std::invalid_argument("curve without a property");
  c.interpolation = ParseInterpolation(Str(j, "interpolation", "linear"));
  // A missing list or a single malformed key throws and gives up this curve; the clip reader
  // catches that and carries on with the next curve.
  for (auto& k : j.at("keys")) {
    // [time, value] or {"time": t, "value": v}
    const json& t = k.is_array() ? k.at(0) : k.at("time");
    const json& v = k.is_array() ? k.at(1) : k.at("value");
    if (c.property == "sprite") {
      c.spriteKeys.push_back({t.get<float>(), v.get<std::string>()});
    } else {
      // Booleans become 1 or 0, so an "active" curve can be written with true and false.
      c.keys.push_back({t.get<float>(), v.is_boolean() ? (v.get<bool>() ? 1.f : 0.f) : v.get<float>()});
    }
  }
  return c;
}
}  // namespace

// Returns null when the input is no object or yields no usable state. The result is still
// unprepared, which lets a caller change it before it is used.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j, const std::string& name) {
  const std::string who = "Animator controller '" + name + "': ";
  if (!j.is_object()) {
    Log::Error(who + "not a JSON object");
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  // Each item is read on its own: a broken one is reported and skipped, the rest still loads.
  auto each = [&](const char* key, auto&& read) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // A section may be an object, whose keys are handed on as names, or an array, which hands on
    // an empty name so that clips and states must carry their own "name".
    if (it->is_object()) {
      for (auto& [k, v] : it->items()) {
        try {
          read(v, k);
        } catch (const std::exception& e) {
          Log::Error(who + key + " '" + k + "' skipped: " + e.what());
        }
      }
    } else if (it->is_array()) {
      for (size_t i = 0; i < it->size(); ++i) {
        try {
          read((*it)[i], std::string());
        } catch (const std::exception& e) {
          Log::Error(who + key + " #" + std::to_string(i) + " skipped: " + e.what());
        }
      }
    } else {
      Log::Error(who + "'" + key + "' must be an array or an object");
    }
  };

  each("parameters", [&](const json& p, const std::string&) {
    AnimatorParameter ap{p.at("name").get<std::string>(), ParseParameterType(p.at("type").get<std::string>()), 0};
    ap.defaultValue = Num(p, "default", 0);
    c->parameters.push_back(ap);
  });
  each("clips", [&](const json& cj, const std::string& key) {
    std::string n = key.empty() ? cj.at("name").get<std::string>() : key;
    AnimationClip clip;
    clip.name = n;
    clip.length = Num(cj, "length", 0);
    clip.loop = cj.value("loop", false);
    if (auto it = cj.find("curves"); it != cj.end()) {
      for (size_t i = 0; i < it->size(); ++i) {
        try {
          clip.curves.push_back(ParseCurve((*it)[i]));
        } catch (const std::exception& e) {
          Log::Error(who + "clip '" + n + "' curve #" + std::to_string(i) + " skipped: " + e.what());
        }
      }
    }
    if (auto it = cj.find("events"); it != cj.end()) {
      for (auto& e : *it) clip.events.push_back({Num(e, "time", 0), e.at("function").get<std::string>()});
    }
    // Stored last: if an event fails to read, the exception leaves before this line and no
    // half-filled clip remains. A repeated name replaces the earlier clip.
    c->clips[n] = std::move(clip);
  });
  each("states", [&](const json& s, const std::string& key) {
    AnimatorState st;
    st.name = key.empty() ? s.at("name").get<std::string>() : key;
    st.clip = Str(s, "clip");
    st.speed = Num(s, "speed", 1);
    st.speedParameter = Str(s, "speedParameter");
    // Left unset when absent or null, which keeps "not stated" apart from false and lets the
    // clip's own flag apply.
    if (auto it = s.find("loop"); it != s.end() && !it->is_null()) st.loop = it->get<bool>();
    c->states.push_back(std::move(st));
  });
  each("transitions", [&](const json& t, const std::string&) {
    AnimatorTransition tr;
    tr.to = t.at("to").get<std::string>();
    tr.hasExitTime = t.value("hasExitTime", false);
    tr.exitTime = Num(t, "exitTime", 1);
    tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
    if (auto it = t.find("conditions"); it != t.end()) {
      for (auto& cj : *it)
        tr.conditions.push_back(
            {cj.at("parameter").get<std::string>(), ParseMode(cj.at("mode").get<std::string>()), Num(cj, "value", 0)});
    }
    // "from" may list several states: one transition each.
    const json& from = t.at("from");
    std::vector<std::string> sources;
    if (from.is_array())
      sources = from.get<std::vector<std::string>>();
    else
      sources.push_back(from.get<std::string>());
    // Reached only once the whole entry has been read, so a bad condition adds nothing at all.
    // From ["Idle", "Walk"] to "Run" becomes two transitions with equal conditions.
    for (auto& s : sources) {
      AnimatorTransition copy = tr;
      copy.from = IsAnyState(s) ? AnimatorTransition::kAnyState : s;
      c->transitions.push_back(std::move(copy));
    }
  });
  try {
    // Handled outside the section reader, so it needs its own try. After a failure the name stays
    // empty and Prepare picks the first state.
    c->defaultState = Str(j, "defaultState");
  } catch (const std::exception& e) {
    Log::Error(who + "defaultState skipped: " + e.what());
  }
  if (c->states.empty()) {
    Log::Error(who + "has no states");
    return nullptr;
  }
  return c;
}

namespace {
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
  // Being local, the map is built on first use and so is ready even for a Load during static
  // initialisation.
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& resourcePath) {
  // Keyed by file, so tests that move the resource root do not see each other's controllers.
  std::string file = Resources::FilePath(resourcePath, ".json");
  auto& cache = Cache();
  // A stored null counts as a hit: a file that failed to load is not read again until ClearCache.
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  std::shared_ptr<AnimatorController> c;
  if (auto j = Resources::LoadJson(resourcePath)) c = FromJson(*j, resourcePath);
  // Prepared before it is cached, as from then on it is shared and handed out only as const.
  if (c) c->Prepare();
  cache[file] = c;
  return c;
}

// Animators keep their controllers alive through their own shared pointers; only the next Load
// reads the file afresh.
void AnimatorController::ClearCache() { Cache().clear(); }

}  // namespace eng
