/*
 * Keeps the object tree and tells World when a change in it makes components start or stop being
 * active. Each object is owned by a unique_ptr in its parent's children_ or, for a root, in its
 * scene's roots_; moving an object hands over that pointer, so its address stays the same. Active
 * state and world coordinates are not stored but worked out by walking up the parents. While
 * World::IsBuilding(), Attach, SetActive and SetParent only record state and start no lifecycle
 * calls.
 */
#include "engine/Object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace eng {

// ---- Component ----

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform; }
const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // With no owner, an inactive object or a destroyed component, only the flag changes; Attach
  // reads it when deciding whether to enable.
  if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
  if (e)
    World::EnableComponent(this);
  else
    World::DisableComponent(this);
}

// Reports the recorded live state, not enabled_ combined with the object's active state.
bool Component::isActiveAndEnabled() const { return live_; }

std::string Component::TypeName() const {
  int status = 0;
  const char* mangled = typeid(*this).name();
  // The demangled name is allocated with malloc, hence the free below once n has its copy. If
  // demangling fails, the raw name is used.
  char* dem = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string n = (status == 0 && dem) ? dem : mangled;
  std::free(dem);
  // Cuts at the last "::", so "eng::ui::Label" becomes "Label".
  auto pos = n.rfind("::");
  return pos == std::string::npos ? n : n.substr(pos + 2);
}

void Component::StartCoroutine(Routine routine) {
  // Awake runs before a component goes live, so a routine started there is refused and dropped.
  if (!live_) {
    Log::Error("Coroutine couldn't be started because the game object '" +
               (owner_ ? owner_->name() : std::string("?")) + "' is inactive");
    return;
  }
  World::AddRoutine(this, std::move(routine));
}
void Component::StopAllCoroutines() { World::StopRoutines(this); }
void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  // A single call is a repeating one with rate 0, so it shares the same live check and error line.
  InvokeRepeating(name, delay, 0, std::move(fn));
}
void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
  if (!live_) {
    Log::Error("Invoke '" + name + "' couldn't be scheduled because the game object '" +
               (owner_ ? owner_->name() : std::string("?")) + "' is inactive");
    return;
  }
  World::AddInvoke(this, name, delay, rate, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) { World::CancelInvokes(this, name); }
bool Component::IsInvoking(const std::string& name) const { return World::HasInvoke(this, name); }

// ---- GameObject ----

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
  // The constructor is private, which rules out make_unique. raw stays valid after the move
  // because only ownership changes hands.
  auto obj = std::unique_ptr<GameObject>(new GameObject(name));
  GameObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    raw->layer = parent->layer;
    parent->children_.push_back(std::move(obj));
    parent->RebuildChildView();
  } else {
    Scene* s = SceneManager::BuildingScene();
    if (!s) s = SceneManager::GetActiveScene();
    // Last resort, so that a root has a scene even when none is being built or active.
    if (!s) s = SceneManager::PersistentScene();
    raw->scene_ = s;
    s->roots_.push_back(std::move(obj));
  }
  return raw;
}

GameObject::~GameObject() = default;

void GameObject::Destroy(GameObject* obj) {
  // Null and already queued targets are ignored, so calling Destroy twice queues once.
  if (obj && !obj->destroyed_) World::QueueDestroy(obj);
}
void GameObject::Destroy(Component* c) {
  if (c && !c->destroyed_) World::QueueDestroy(c);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  // Set before World is called, so activeInHierarchy() already gives the new answer during the
  // callbacks.
  activeSelf_ = active;
  // Under an inactive parent the object's effective state does not change, so there is nothing to
  // announce.
  if (destroyed_ || !parentActive || World::IsBuilding()) return;
  if (active)
    World::Awaken(this);
  else
    World::Deactivate(this);
}

void GameObject::SetLayer(int n, bool includeChildren) {
  // Out-of-range layers are pulled to the nearest end: -5 gives 0 and 40 gives 31.
  layer = n < 0 ? 0 : n > 31 ? 31 : n;
  if (includeChildren)
    for (auto* k : childView_) k->SetLayer(n, true);
}

// Must follow every change to children_, or lookups would miss children or follow stale pointers.
// It refills the vector that children() hands out, so a loop over children() must not add or move
// children of that object.
void GameObject::RebuildChildView() {
  childView_.clear();
  for (auto& c : children_) childView_.push_back(c.get());
}

Scene* GameObject::scene() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->scene_;
}

GameObject* GameObject::Root() {
  GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g;
}

int GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->childView_ : std::vector<GameObject*>{};
  if (!parent_) {
    Scene* s = scene_;
    if (!s) return 0;
    for (size_t i = 0; i < s->roots_.size(); ++i)
      if (s->roots_[i].get() == this) return int(i);
    return 0;
  }
  auto it = std::find(list.begin(), list.end(), this);
  return int(it - list.begin());
}

void GameObject::SetAsLastSibling() {
  auto& vec = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(vec.begin(), vec.end(), [&](auto& p) { return p.get() == this; });
  if (it == vec.end()) return;
  // Ownership is taken out before the erase, which would otherwise destroy the object. [A, B, C]
  // with A moved becomes [B, C, A].
  auto self = std::move(*it);
  vec.erase(it);
  vec.push_back(std::move(self));
  if (parent_) parent_->RebuildChildView();
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
  if (newParent == parent_) return;
  // Walks up from the new parent; meeting this object there would mean a loop cut off from every
  // scene.
  for (GameObject* g = newParent; g; g = g->parent_)
    if (g == this) {
      Log::Error("SetParent: '" + name_ + "' cannot become a child of its own descendant");
      return;
    }
  // Position and active state are read while the old parent still applies; both are compared with
  // or restored under the new one below.
  Vec2 world = position();
  bool wasActive = activeInHierarchy();
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& v = parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == this; });
    self = std::move(*it);
    v.erase(it);
    parent_->RebuildChildView();
  } else {
    auto& v = scene_->roots_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == this; });
    self = std::move(*it);
    v.erase(it);
  }
  // parent_ still names the old parent here, so this climbs to the old root. It has to come before
  // parent_ changes.
  Scene* oldScene = scene();
  parent_ = newParent;
  if (newParent) {
    // Only roots store a scene; a child finds its own through its root.
    scene_ = nullptr;
    newParent->children_.push_back(std::move(self));
    newParent->RebuildChildView();
  } else {
    scene_ = oldScene ? oldScene : SceneManager::GetActiveScene();
    scene_->roots_.push_back(std::move(self));
  }
  // Only the position is kept; local rotation and scale now act under the new parent. Without the
  // flag, localPosition is simply read in the new parent's space. The layer is left alone, unlike
  // in Create.
  if (keepWorldPosition) SetPosition(world);
  bool nowActive = activeInHierarchy();
  if (!World::IsBuilding() && !destroyed_) {
    // Callbacks wait until the tree is consistent, and run only if the effective state differs:
    // moving from an active to an inactive parent deactivates.
    if (wasActive && !nowActive) World::Deactivate(this);
    if (!wasActive && nowActive) World::Awaken(this);
  }
}

namespace {
// There is at least one part, even for an empty path, so FindFrom can read parts[0]. "A/B" gives
// "A" and "B".
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = path.find('/', start);
    parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

// Depth-first over same-named siblings, so an inactive twin never hides a live one.
GameObject* FindFrom(const std::vector<GameObject*>& level, const std::vector<std::string>& parts, size_t i,
                     bool includeInactive) {
  for (auto* g : level) {
    if (g->IsDestroyed() || g->name() != parts[i]) continue;
    if (!includeInactive && !g->activeSelf()) continue;
    if (i + 1 == parts.size()) return g;
    // A failed branch does not end the search: with two objects named "A", of which only the
    // second has a "B", "A/B" still finds it.
    if (auto* f = FindFrom(g->children(), parts, i + 1, includeInactive)) return f;
  }
  return nullptr;
}
}  // namespace

GameObject* FindPathIn(const std::vector<GameObject*>& level, const std::string& path, bool includeInactive) {
  return FindFrom(level, SplitPath(path), 0, includeInactive);
}

GameObject* GameObject::Find(const std::string& path, bool includeInactive) const {
  // An inactive object, or one under an inactive parent, has no findable children unless
  // includeInactive is set.
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  return FindPathIn(childView_, path, includeInactive);
}

// Goes deep before wide and ignores active state, so a match far down the first child beats the
// second child itself.
GameObject* GameObject::FindInDescendants(const std::string& name) const {
  for (auto* c : childView_) {
    if (!c->destroyed_ && c->name_ == name) return c;
    if (auto* f = c->FindInDescendants(name)) return f;
  }
  return nullptr;
}

// Turns (1, 0) by 90 degrees into (0, 1).
static Vec2 Rotate(Vec2 v, float deg) {
  if (deg == 0) return v;
  float r = deg * 3.14159265f / 180.f, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2 GameObject::LocalToWorld(Vec2 local) const {
  // Scale, then rotate, then move, then on to the parent. Local (1, 0) with scale 2, rotation 90
  // and position (5, 5) goes (2, 0), (0, 2), (5, 7).
  Vec2 p = Rotate({local.x * transform.localScale.x, local.y * transform.localScale.y}, transform.localRotation) +
           transform.localPosition;
  return parent_ ? parent_->LocalToWorld(p) : p;
}

Vec2 GameObject::WorldToLocal(Vec2 world) const {
  // The exact reverse of LocalToWorld, starting from the root: (5, 7) in that example goes back to
  // (0, 2), (2, 0), (1, 0). A zero scale is treated as 1 to avoid dividing by zero.
  Vec2 p = parent_ ? parent_->WorldToLocal(world) : world;
  p = Rotate(p - transform.localPosition, -transform.localRotation);
  float sx = transform.localScale.x == 0 ? 1 : transform.localScale.x;
  float sy = transform.localScale.y == 0 ? 1 : transform.localScale.y;
  return {p.x / sx, p.y / sy};
}

Vec2 GameObject::position() const {
  // localPosition is already in the parent's space, so the object's own scale and rotation play no
  // part.
  return parent_ ? parent_->LocalToWorld(transform.localPosition) : transform.localPosition;
}

void GameObject::SetPosition(Vec2 world) { transform.localPosition = parent_ ? parent_->WorldToLocal(world) : world; }

// Multiplies the scales axis by axis and ignores rotations between them, so it is only approximate
// under rotated parents with uneven scale.
Vec2 GameObject::lossyScale() const {
  Vec2 s = transform.localScale;
  if (parent_) {
    Vec2 p = parent_->lossyScale();
    s = {s.x * p.x, s.y * p.y};
  }
  return s;
}

float GameObject::worldRotation() const { return transform.localRotation + (parent_ ? parent_->worldRotation() : 0); }

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (!World::IsBuilding() && !destroyed_ && activeInHierarchy()) {
    raw->awoken_ = true;
    raw->Awake();
    // Checked again because Awake may have disabled or destroyed the component or deactivated its
    // object.
    if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy()) World::EnableComponent(raw);
  }
}

void GameObject::AddMessageHandler(const std::string& message, std::function<void()> fn) {
  messages_[message].push_back(std::move(fn));
}

bool GameObject::SendMessage(const std::string& message) {
  auto it = messages_.find(message);
  if (it == messages_.end() || it->second.empty()) return false;
  auto handlers = it->second;  // a handler may add or destroy
  Weak<GameObject> self(this);
  for (auto& h : handlers) {
    // self comes first because a handler may have freed this object, and destroyed_ could then not
    // be read. Stopping early still returns true.
    if (!self || destroyed_) break;
    h();
  }
  return true;
}

void GameObject::DontDestroyOnLoad() {
  if (parent_) {
    Log::Error("DontDestroyOnLoad only works for root objects: '" + name_ + "'");
    return;
  }
  Scene* target = SceneManager::PersistentScene();
  if (scene_ == target) return;
  auto& v = scene_->roots_;
  auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == this; });
  if (it == v.end()) return;
  auto self = std::move(*it);
  v.erase(it);
  // Children need no update, since scene() asks the root; the whole subtree moves along.
  scene_ = target;
  target->roots_.push_back(std::move(self));
}

}  // namespace eng
