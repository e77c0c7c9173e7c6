/*
 * Builds a character from child UI objects and plays named animations on it, with one Animator per
 * track. AddPart hangs parts below the rig's object by path, so a parent must be added before its
 * children. AddTrack loads a controller in which each named state has a looping and a one-shot
 * twin, and SetAnimation picks the twin to play. Update counts down the AutoPlay timers and starts
 * their plays through the same SetAnimation. Failed part, track and animation requests go through
 * LogOnce, so a repeated mistake does not flood the log.
 */
#include "engine/AvatarRig.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace eng {
namespace {

// Twins of every state, so one file plays each animation looping or once.
std::string StateName(const std::string& name, bool loop) { return name + (loop ? "@loop" : "@once"); }

// A track's controller: the file's, plus the twins. Cached by file (and assets folder, for tests
// that point Resources elsewhere); every rig of a track shares the copy.
std::shared_ptr<const AnimatorController> LoadTrackController(const std::string& path) {
  static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
  std::string key = Resources::Root() + "|" + path;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<const AnimatorController> out;
  if (auto j = Resources::LoadJson(path); j && j->is_object() && j->contains("states") && (*j)["states"].is_array()) {
    // Twins gather in their own array because appending to "states" while looping over it would
    // invalidate the loop. A state "blink" adds "blink@loop" and "blink@once" after the file's own
    // states, which stay as they were.
    nlohmann::json twins = nlohmann::json::array();
    for (const auto& s : (*j)["states"]) {
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
      for (bool loop : {true, false}) {
        nlohmann::json t = s;
        t["name"] = StateName(s["name"].get<std::string>(), loop);
        t["loop"] = loop;
        twins.push_back(std::move(t));
      }
    }
    for (auto& t : twins) (*j)["states"].push_back(std::move(t));
    auto c = AnimatorController::FromJson(*j, path);
    if (c && !c->states.empty()) {
      c->Prepare();
      out = c;
    }
  }
  if (!out) Log::Error("AvatarRig: no animations in '" + path + "'");
  // A failed load is cached too, as null: later calls for the same key return null without reading
  // the file or logging again.
  cache[key] = out;
  return out;
}

}  // namespace

void AvatarRig::Awake() {
  random_.Seed(Random::Next());
  seeded_ = true;
}

void AvatarRig::LogOnce(const std::string& key, const std::string& line) {
  if (std::find(logged_.begin(), logged_.end(), key) != logged_.end()) return;
  logged_.push_back(key);
  Log::Error(gameObject()->Path() + ": " + line);
}

// ---- Parts ----

GameObject* AvatarRig::AddPart(const PartSpec& desc) {
  GameObject* root = gameObject();
  // The first part gives the rig's object a RectTransform of the design size; one that is already
  // there keeps its own size.
  if (!root->GetComponent<RectTransform>()) root->AddComponent<RectTransform>()->sizeDelta = designSize_;
  if (desc.name.empty() || Part(desc.name)) {
    LogOnce("part:" + desc.name, "AvatarRig: part '" + desc.name + "' is empty or taken");
    return nullptr;
  }
  // Splits at the last slash: "Head/Eyes/EyeL" becomes parent "Head/Eyes" and leaf "EyeL". A name
  // without a slash goes directly under the rig's object.
  auto slash = desc.name.rfind('/');
  GameObject* parent = root;
  std::string leaf = desc.name;
  if (slash != std::string::npos) {
    parent = Part(desc.name.substr(0, slash));
    leaf = desc.name.substr(slash + 1);
    if (!parent) {
      LogOnce("part:" + desc.name, "AvatarRig: part '" + desc.name + "' has no parent");
      return nullptr;
    }
  }
  GameObject* g = GameObject::Create(leaf, parent);
  auto* rt = g->AddComponent<RectTransform>();
  // Stretches over the parent only when neither side is positive. A size of {100, 0} still takes
  // the fixed branch, 100 wide and 0 high.
  if (desc.size.x <= 0 && desc.size.y <= 0) {
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
  } else {
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = desc.size;
  }
  rt->pivot = desc.pivot;
  rt->SetAnchoredPosition(desc.position);
  g->transform.localRotation = desc.rotation;
  g->transform.localScale = desc.scale;
  if (!desc.sprite.empty()) {
    auto* img = g->AddComponent<Image>(desc.sprite);
    img->color = desc.color;
    img->raycastTarget = false;  // a face never takes the tap meant for the dialogue
  }
  return g;
}

GameObject* AvatarRig::AddPart(const std::string& name, const Sprite& sprite, Color color, Vec2 size, Vec2 position,
                               Vec2 pivot, float rotation) {
  PartSpec s;
  s.name = name;
  s.sprite = sprite;
  s.color = color;
  s.size = size;
  s.position = position;
  s.pivot = pivot;
  s.rotation = rotation;
  return AddPart(s);
}

GameObject* AvatarRig::AddGroup(const std::string& name, Vec2 size, Vec2 position, Vec2 pivot) {
  return AddPart(name, Sprite(), Color::White(), size, position, pivot);
}

GameObject* AvatarRig::Part(const std::string& path) const {
  if (path.empty()) return nullptr;
  return gameObject()->Find(path, true);
}

Image* AvatarRig::PartImage(const std::string& path) const {
  GameObject* g = Part(path);
  return g ? g->GetComponent<Image>() : nullptr;
}

// ---- Tracks ----

bool AvatarRig::AddTrack(const std::string& track, const std::string& controllerPath) {
  if (tracks_.count(track)) {
    LogOnce("track:" + track, "AvatarRig: track '" + track + "' exists");
    return false;
  }
  auto c = LoadTrackController(controllerPath);
  if (!c) return false;
  Track t;
  t.controller = c;
  t.animator = gameObject()->AddComponent<Animator>(c);
  t.animator->keepStateOnDisable = true;  // a hidden avatar shows the same face when it comes back
  const auto& states = c->resolvedStates();
  // Until the first SetAnimation, CurrentAnimation and IsLooping report the default state's own
  // name and loop flag.
  if (c->defaultStateIndex() >= 0 && c->defaultStateIndex() < int(states.size())) {
    t.current = states[c->defaultStateIndex()].state->name;
    t.loop = states[c->defaultStateIndex()].loop;
  }
  tracks_[track] = t;
  return true;
}

bool AvatarRig::HasTrack(const std::string& track) const { return tracks_.count(track) > 0; }

bool AvatarRig::HasAnimation(const std::string& track, const std::string& name) const {
  auto it = tracks_.find(track);
  // Looking up the loop twin is enough, since LoadTrackController adds both twins of a name
  // together.
  return it != tracks_.end() && !name.empty() && it->second.controller->StateIndex(StateName(name, true)) >= 0;
}

bool AvatarRig::SetAnimation(const std::string& track, const std::string& name, bool loop) {
  auto it = tracks_.find(track);
  if (it == tracks_.end()) {
    LogOnce("track:" + track, "AvatarRig: no track '" + track + "' (animation '" + name + "')");
    return false;
  }
  if (!HasAnimation(track, name)) {
    LogOnce("anim:" + track + "/" + name, "AvatarRig: no animation '" + name + "' on track '" + track + "'");
    return false;
  }
  // The animator gets the twin's name while `current` keeps the plain one, so CurrentAnimation
  // returns what the caller passed in. Both checks come first, so a refused call changes nothing
  // on the track.
  it->second.animator->Play(StateName(name, loop));
  it->second.current = name;
  it->second.loop = loop;
  return true;
}

std::string AvatarRig::CurrentAnimation(const std::string& track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? std::string() : it->second.current;
}

bool AvatarRig::IsLooping(const std::string& track) const {
  auto it = tracks_.find(track);
  return it != tracks_.end() && it->second.loop;
}

float AvatarRig::TrackTime(const std::string& track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? 0.f : it->second.animator->NormalizedTime();
}

// ---- Automatic plays ----

float AvatarRig::Gap(const Auto& a) {
  // AutoPlay draws its first gap at once, possibly before Awake has run, so the stream is seeded
  // here if it has no seed yet.
  if (!seeded_) {
    random_.Seed(Random::Next());
    seeded_ = true;
  }
  return random_.Range(a.minGap, a.maxGap);
}

void AvatarRig::AutoPlay(const std::string& track, const std::string& name, float minGap, float maxGap,
                         float doubleChance) {
  Auto a;
  a.name = name;
  // Accepts the limits in either order: 5 and 2 become 2 and 5. The floor of 0.05 s keeps zero or
  // negative gaps from starting a play every frame; 0 and 0 become 0.05 and 0.05.
  a.minGap = std::max(0.05f, std::min(minGap, maxGap));
  a.maxGap = std::max(a.minGap, maxGap);
  a.doubleChance = std::clamp(doubleChance, 0.f, 1.f);
  a.wait = Gap(a);
  // There is one entry per track, so a new AutoPlay replaces the old one along with its timer and
  // any pending second play. The track is not checked here; Update finds out when the first play
  // falls due.
  autos_[track] = a;
}

// Only the timer goes: an animation already started plays on.
void AvatarRig::StopAuto(const std::string& track) { autos_.erase(track); }

float AvatarRig::NextAutoIn(const std::string& track) const {
  auto it = autos_.find(track);
  return it == autos_.end() ? -1.f : it->second.wait;
}

// Timers run in Time::deltaTime seconds. When one runs out, its play replaces whatever the track
// was playing, including a loop, and the earlier animation is not restored afterwards.
void AvatarRig::Update() {
  for (auto& [track, a] : autos_) {
    a.wait -= Time::deltaTime;
    if (a.wait > 0) continue;
    if (!SetAnimation(track, a.name, false)) {
      a.wait = a.maxGap;  // logged once; try again later rather than every frame
      continue;
    }
    // A second play follows right after the first ends, now and then (a double blink).
    float length = 0;
    // SetAnimation has just succeeded on this track, so the lookup cannot miss.
    auto it = tracks_.find(track);
    int s = it->second.controller->StateIndex(StateName(a.name, false));
    // A state without a clip leaves the length at 0.
    if (const AnimationClip* clip = it->second.controller->resolvedStates()[s].clip) length = clip->length;
    // This play was the second of a pair. It makes no new roll, so a pair does not stretch into a
    // third immediate play.
    if (a.pendingSecond) {
      a.pendingSecond = false;
      a.wait = Gap(a);
    } else if (a.doubleChance > 0 && random_.Range(0.f, 1.f) < a.doubleChance) {
      a.pendingSecond = true;
      // Waits out the clip first, because starting the second play earlier would cut the first
      // short. A 0.2 s clip gives a wait of 0.25 s.
      a.wait = length + 0.05f;
    } else {
      a.wait = Gap(a) + length;
    }
  }
}

}  // namespace eng
