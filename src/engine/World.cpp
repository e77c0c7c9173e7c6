/*
 * Drives the life of components and objects from a few lists shared by the whole file.
 * EnableComponent puts a component on the live list and, if it has not started, on the list for
 * RunStarts; the update passes skip it until Start has been called. Callbacks may change these
 * lists while they are being walked, so removals leave holes or marks that are cleared between
 * passes. Queued destruction marks its target at once but frees it in FlushDestroyQueue, while
 * DestroyNow does the whole job immediately.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace eng {
namespace {

// A depth rather than a flag, so builds can nest; each BeginBuild needs its EndBuild.
int g_building = 0;

// Live components in Update order. Removal leaves a hole; holes are compacted before a pass.
std::vector<Component*> g_live;
bool g_liveDirty = false;  // holes or unsorted newcomers
std::vector<Weak<Component>> g_pendingStart;

std::vector<Weak<GameObject>> g_destroyObjects;
std::vector<Weak<Component>> g_destroyComponents;

struct RoutineEntry {
  Weak<Component> owner;
  // Used only to compare identity, never dereferenced; the weak owner is what tells whether the
  // component still exists.
  const Component* ownerKey;
  Routine routine;
  bool cancelled = false;
};
std::vector<RoutineEntry> g_routines;
// While set, StopRoutines marks entries but does not erase them, because RunScheduler is walking
// the vector by index.
bool g_inScheduler = false;

struct InvokeEntry {
  Weak<Component> owner;
  const Component* ownerKey;
  std::string name;
  double due;
  float rate;
  std::function<void()> fn;
  bool cancelled = false;
};
std::vector<InvokeEntry> g_invokes;

}  // namespace

bool World::IsBuilding() { return g_building > 0; }
void World::BeginBuild() { ++g_building; }
void World::EndBuild() { --g_building; }

void World::EnableComponent(Component* c) {
  if (c->live_ || c->destroyed_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed, disabled or deactivated the component, so the conditions are
    // tested again before it goes live.
    if (c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy()) return;
  }
  // Set before OnEnable, so that a call to DisableComponent from inside that callback finds it
  // live and takes it off the list again.
  c->live_ = true;
  g_live.push_back(c);
  g_liveDirty = true;
  if (!c->started_) g_pendingStart.emplace_back(c);
  c->OnEnable();
}

void World::DisableComponent(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  auto it = std::find(g_live.begin(), g_live.end(), c);
  // A hole instead of an erase keeps the indices of a running update pass valid.
  if (it != g_live.end()) *it = nullptr;
  g_liveDirty = true;
  c->OnDisable();
}

void World::Awaken(GameObject* obj) {
  if (!obj->activeSelf_ || obj->destroyed_) return;
  Weak<GameObject> self(obj);
  // Awake every component of this object first, then enable them, then the children.
  for (size_t i = 0; i < obj->components_.size(); ++i) {
    Component* c = obj->components_[i].get();
    if (!c->awoken_ && !c->destroyed_) {
      c->awoken_ = true;
      c->Awake();
      // Awake may have freed the object, so the weak handle is tested before obj is touched.
      if (!self || !obj->activeInHierarchy()) return;
    }
  }
  for (size_t i = 0; i < obj->components_.size(); ++i) {
    Component* c = obj->components_[i].get();
    if (c->enabled_ && !c->destroyed_) EnableComponent(c);
    if (!self || !obj->activeInHierarchy()) return;
  }
  auto kids = obj->childView_;
  for (auto* k : kids) {
    if (!self || !obj->activeInHierarchy()) return;
    Awaken(k);
  }
}

void World::Deactivate(GameObject* obj) {
  auto kids = obj->childView_;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) Deactivate(*it);
  for (auto it = obj->components_.rbegin(); it != obj->components_.rend(); ++it) {
    Component* c = it->get();
    // Routines and delayed calls end here at once. DisableComponent by itself leaves them to
    // RunScheduler, which drops them if the owner is still not live when it runs.
    if (c->live_) {
      DisableComponent(c);
      StopRoutines(c);
      CancelInvokes(c, "");
    }
  }
}

void World::RunStarts() {
  // Taken out first: components enabled by a Start land on the emptied list and wait for the next
  // RunStarts.
  auto pending = std::move(g_pendingStart);
  g_pendingStart.clear();
  // Newcomers start in the order they update: by execution order, then enabling order.
  std::erase_if(pending, [](const Weak<Component>& w) { return !w; });
  std::stable_sort(pending.begin(), pending.end(), [](const Weak<Component>& a, const Weak<Component>& b) {
    return a->ExecutionOrder() < b->ExecutionOrder();
  });
  for (auto& w : pending) {
    Component* c = w.get();
    // An earlier Start may have freed this one. A component switched off and on again before its
    // first frame is listed twice, and started_ stops the second call.
    if (!c || c->started_) continue;
    if (!c->live_) {  // disabled before its first frame: Start waits until it is enabled again
      continue;
    }
    c->started_ = true;
    c->Start();
  }
}

static void CompactLive() {
  if (!g_liveDirty) return;
  g_live.erase(std::remove(g_live.begin(), g_live.end(), nullptr), g_live.end());
  // Holes are gone by now, as the comparison needs real pointers. The sort is stable, so equal
  // orders keep their enabling order: A (0), B (10) and newcomer C (0) become A, C, B.
  std::stable_sort(g_live.begin(), g_live.end(),
                   [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
  g_liveDirty = false;
}

void World::RunUpdates() {
  CompactLive();
  size_t n = g_live.size();  // newcomers this pass wait for their Start next frame
  // The second bound covers a list that gets shorter during a callback.
  for (size_t i = 0; i < n && i < g_live.size(); ++i) {
    Component* c = g_live[i];
    if (c && c->started_) c->Update();
  }
}

void World::RunFixedUpdates() {
  CompactLive();
  size_t n = g_live.size();
  for (size_t i = 0; i < n && i < g_live.size(); ++i) {
    Component* c = g_live[i];
    if (c && c->started_) c->FixedUpdate();
  }
}

void World::RunLateUpdates() {
  CompactLive();
  size_t n = g_live.size();
  for (size_t i = 0; i < n && i < g_live.size(); ++i) {
    Component* c = g_live[i];
    if (c && c->started_) c->LateUpdate();
  }
}

// ---- scheduler ----

void World::AddRoutine(Component* owner, Routine r) {
  r.SetOwnerName(owner->name() + " (" + owner->TypeName() + ")");
  // Run synchronously up to the first co_await, like any call.
  if (!r.Step()) return;
  // A routine that finishes in its first step is not stored at all.
  g_routines.push_back({Weak<Component>(owner), owner, std::move(r)});
}

void World::StopRoutines(Component* owner) {
  for (auto& e : g_routines)
    if (e.ownerKey == owner) e.cancelled = true;
  if (!g_inScheduler)
    g_routines.erase(std::remove_if(g_routines.begin(), g_routines.end(), [](auto& e) { return e.cancelled; }),
                     g_routines.end());
}

void World::AddInvoke(Component* owner, const std::string& name, float delay, float rate, std::function<void()> fn) {
  // A negative delay counts as none. A call added while RunScheduler is going through the delayed
  // calls waits for its next run, even with no delay.
  g_invokes.push_back({Weak<Component>(owner), owner, name, Time::time + std::max(0.f, delay), rate, std::move(fn)});
}

void World::CancelInvokes(Component* owner, const std::string& name) {
  // Only marks; RunScheduler erases the marked entries at the end of its run. An empty name
  // matches all of the owner's calls.
  for (auto& e : g_invokes)
    if (e.ownerKey == owner && (name.empty() || e.name == name)) e.cancelled = true;
}

bool World::HasInvoke(const Component* owner, const std::string& name) {
  for (auto& e : g_invokes)
    if (!e.cancelled && e.ownerKey == owner && e.owner && (name.empty() || e.name == name)) return true;
  return false;
}

void World::RunScheduler() {
  g_inScheduler = true;
  // Routines added during this pass have already taken their first step in AddRoutine, so they are
  // left for the next pass.
  size_t n = g_routines.size();
  for (size_t i = 0; i < n; ++i) {
    auto& e = g_routines[i];
    if (e.cancelled) continue;
    Component* owner = e.owner.get();
    // A routine whose owner is not live is ended, not paused.
    if (!owner || !owner->live_) {
      e.cancelled = true;
      continue;
    }
    if (!e.routine.IsReady()) continue;
    // Step may start new routines (push_back); move the routine out so the vector can grow safely.
    Routine r = std::move(e.routine);
    bool alive = r.Step();
    // Looked up again by index, because the step may have grown the vector and left `e` dangling.
    // The step may also have stopped its own owner's routines, which shows in this entry's mark.
    auto& back = g_routines[i];
    if (!alive || back.cancelled)
      back.cancelled = true;
    else
      back.routine = std::move(r);
  }
  g_inScheduler = false;
  g_routines.erase(std::remove_if(g_routines.begin(), g_routines.end(), [](auto& e) { return e.cancelled; }),
                   g_routines.end());

  size_t m = g_invokes.size();
  for (size_t i = 0; i < m; ++i) {
    if (g_invokes[i].cancelled) continue;
    // A delayed call follows its owner like a routine: it ends once the owner is disabled or gone.
    Component* owner = g_invokes[i].owner.get();
    if (!owner || !owner->live_) {
      g_invokes[i].cancelled = true;
      continue;
    }
    if (Time::time < g_invokes[i].due) continue;
    // Copied, since the call may add entries and move the vector while it runs.
    auto fn = g_invokes[i].fn;
    // The entry is updated before the call, so a cancel from inside it holds. The due time
    // advances by the rate, not from now: due 1.0, rate 0.5 and time 2.2 give one call in this run
    // and leave 1.5, so the missed calls follow one per run.
    if (g_invokes[i].rate > 0)
      g_invokes[i].due += g_invokes[i].rate;
    else
      g_invokes[i].cancelled = true;
    fn();
  }
  g_invokes.erase(std::remove_if(g_invokes.begin(), g_invokes.end(), [](auto& e) { return e.cancelled; }),
                  g_invokes.end());
}

// ---- destruction ----

void World::MarkDestroyed(GameObject* obj) {
  obj->destroyed_ = true;
  for (auto* k : obj->childView_) MarkDestroyed(k);
}

void World::CallOnDestroy(GameObject* obj) {
  auto kids = obj->childView_;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) CallOnDestroy(*it);
  for (auto it = obj->components_.rbegin(); it != obj->components_.rend(); ++it) {
    Component* c = it->get();
    c->destroyed_ = true;
    // A component that was never awoken gets no OnDestroy.
    if (c->awoken_) c->OnDestroy();
  }
}

void World::Free(GameObject* obj) {
  if (obj->parent_) {
    auto& v = obj->parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == obj; });
    if (it != v.end()) {
      GameObject* parent = obj->parent_;
      // Takes ownership out of the list, so the object is deleted at the end of this block, after
      // the parent's list and child view have let go of it.
      auto hold = std::move(*it);
      v.erase(it);
      parent->RebuildChildView();
    }
  } else if (obj->scene_) {
    auto& v = obj->scene_->roots_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == obj; });
    if (it != v.end()) {
      auto hold = std::move(*it);
      v.erase(it);
    }
  }
}

void World::QueueDestroy(GameObject* obj) {
  // The whole subtree counts as destroyed from now on, though its memory stays until the flush.
  MarkDestroyed(obj);
  g_destroyObjects.emplace_back(obj);
}

void World::QueueDestroy(Component* c) {
  c->destroyed_ = true;
  g_destroyComponents.emplace_back(c);
}

void World::DestroyNow(GameObject* obj) {
  Weak<GameObject> w(obj);
  MarkDestroyed(obj);
  // OnDisable of every live component (children-first), then OnDestroy, then free.
  std::function<void(GameObject*)> disable = [&](GameObject* g) {
    auto kids = g->childView_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) disable(*it);
    for (auto it = g->components_.rbegin(); it != g->components_.rend(); ++it)
      if ((*it)->live_) {
        DisableComponent(it->get());
        StopRoutines(it->get());
      }
  };
  disable(obj);
  // The OnDisable callbacks may have freed the object already; the same holds for OnDestroy below.
  if (!w) return;
  CallOnDestroy(obj);
  if (!w) return;
  Free(obj);
}

void World::FlushDestroyQueue() {
  // Callbacks may queue further destruction, which is handled in another round. After eight rounds
  // the rest waits for the next flush, so objects that keep queueing others cannot hang the frame.
  for (int guard = 0; guard < 8 && (!g_destroyObjects.empty() || !g_destroyComponents.empty()); ++guard) {
    auto comps = std::move(g_destroyComponents);
    g_destroyComponents.clear();
    for (auto& w : comps) {
      Component* c = w.get();
      // Empty when the component was queued twice or went together with its object.
      if (!c) continue;
      if (c->live_) {
        DisableComponent(c);
        StopRoutines(c);
      }
      if (c->awoken_) c->OnDestroy();
      GameObject* owner = c->owner_;
      auto& v = owner->components_;
      auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
      if (it != v.end()) {
        auto hold = std::move(*it);
        v.erase(it);
      }
    }
    auto objs = std::move(g_destroyObjects);
    g_destroyObjects.clear();
    for (auto& w : objs)
      if (GameObject* g = w.get()) DestroyNow(g);
  }
}

size_t World::LiveCount() {
  // Holes would otherwise be counted.
  CompactLive();
  return g_live.size();
}

// Drops the lists without calling any callbacks, and leaves the build depth as it is.
void World::Clear() {
  g_live.clear();
  g_pendingStart.clear();
  g_destroyObjects.clear();
  g_destroyComponents.clear();
  g_routines.clear();
  g_invokes.clear();
  g_liveDirty = false;
}

}  // namespace eng
