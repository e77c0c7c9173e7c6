/*
 * Keeps the registered builders, the loaded scenes and the queue of loads and unloads. LoadScene
 * and UnloadScene only queue; ApplyPendingLoads later carries the queue out in order through
 * LoadSceneNow and Unload. A load reads the scene's values and includes first, then runs the
 * builder, then awakens the new roots, so a builder can already read its values. The persistent
 * scene is held apart from the loaded list, which is why a Single load leaves it alone and only
 * UnloadAll takes it down.
 */
#include "engine/Scene.h"

#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace eng {
namespace {

// A function-local static is built on first use, so registering is possible even from another
// file's static initialisers.
std::map<std::string, SceneBuilder>& Registry() {
  static std::map<std::string, SceneBuilder> r;
  return r;
}

std::vector<std::unique_ptr<Scene>> g_scenes;  // loaded, in load order
std::unique_ptr<Scene> g_persistent;
Scene* g_active = nullptr;
Scene* g_building = nullptr;

// When unload is true, mode has no meaning.
struct PendingOp {
  std::string name;
  LoadSceneMode mode;
  bool unload;
};
std::vector<PendingOp> g_pending;

void Unload(Scene* s);

// Folds an included values file into the scene's: objects merge key by key, lists append (so
// several files can each add their own entries), a plain value already set is kept.
void MergeValues(nlohmann::json& into, const nlohmann::json& from, const std::string& source, const std::string& at) {
  // With {"A": {"x": 1}, "L": [1]} in the scene and {"A": {"x": 2, "y": 3}, "L": [2]} included,
  // the result is {"A": {"x": 1, "y": 3}, "L": [1, 2]}, and an error names "A/x".
  for (auto it = from.begin(); it != from.end(); ++it) {
    const std::string where = at.empty() ? it.key() : at + "/" + it.key();
    if (!into.contains(it.key())) {
      into[it.key()] = it.value();
    } else if (into[it.key()].is_object() && it.value().is_object()) {
      MergeValues(into[it.key()], it.value(), source, where);
    } else if (into[it.key()].is_array() && it.value().is_array()) {
      for (const auto& v : it.value()) into[it.key()].push_back(v);
    } else {
      Log::Error(source + ": '" + where + "' is already set by the scene; the included value is left out");
    }
  }
}

// `"Include": ["scenes/<file>", ...]`, one level deep: content kept in files of its own.
void ApplyIncludes(nlohmann::json& values, const std::string& sceneName) {
  auto inc = values.find("Include");
  if (inc == values.end()) return;
  // Copied because the erase below destroys the element that inc points to. Erasing it also keeps
  // "Include" from showing up among the scene's values.
  const nlohmann::json list = *inc;
  values.erase("Include");
  if (!list.is_array()) {
    Log::Error("scenes/" + sceneName + ".json: 'Include' is not a list of files; nothing included");
    return;
  }
  for (const auto& name : list) {
    if (!name.is_string()) {
      Log::Error("scenes/" + sceneName + ".json: an 'Include' entry is not a file name; left out");
      continue;
    }
    auto j = Resources::LoadJson(name.get<std::string>());
    if (!j || !j->is_object()) {
      Log::Error("scenes/" + sceneName + ".json: included '" + name.get<std::string>() +
                 "' is missing or not an object; left out");
      continue;
    }
    // Dropped before merging, so an included file's own includes are neither followed nor copied
    // into the scene.
    j->erase("Include");
    MergeValues(values, *j, name.get<std::string>() + ".json", "");
  }
}

}  // namespace

extern void NotifySceneUnloading(Scene& s);  // Engine.cpp

GameObject* Scene::FindRoot(const std::string& name) const {
  for (auto& r : roots_)
    if (!r->IsDestroyed() && r->name() == name) return r.get();
  return nullptr;
}

GameObject* FindPathIn(const std::vector<GameObject*>& level, const std::string& path,
                       bool includeInactive);  // Object.cpp

GameObject* Scene::FindPath(const std::string& path) const {
  std::vector<GameObject*> roots;
  for (auto& r : roots_) roots.push_back(r.get());
  return FindPathIn(roots, path, false);
}

// Registering a name again replaces its earlier builder.
void SceneManager::Register(const std::string& name, SceneBuilder builder) { Registry()[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return Registry().count(name) > 0; }
void SceneManager::ClearRegistry() { Registry().clear(); }

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!IsRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build");
    return false;
  }
  g_pending.push_back({name, mode, false});
  return true;
}

// The name isn't checked here; if no such scene is loaded when the queue is applied, the entry
// does nothing.
void SceneManager::UnloadScene(const std::string& name) { g_pending.push_back({name, LoadSceneMode::Single, true}); }

namespace {
void Unload(Scene* s) {
  // Listeners are told while the scene's objects still exist.
  NotifySceneUnloading(*s);
  // Children-first teardown, last root first.
  while (!s->roots().empty()) {
    // The loop ends only because DestroyNow takes the root out of roots(). The back is read afresh
    // each time, so changes to the list during a teardown do no harm to the loop.
    GameObject* r = s->roots().back().get();
    World::DestroyNow(r);
  }
  for (auto it = g_scenes.begin(); it != g_scenes.end(); ++it)
    if (it->get() == s) {
      // No other loaded scene is promoted; there is no active scene until the next load sets one.
      if (g_active == s) g_active = nullptr;
      g_scenes.erase(it);
      break;
    }
}
}  // namespace

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  // Looked up before anything is unloaded, so an unknown name leaves the current scenes as they
  // are.
  auto it = Registry().find(name);
  if (it == Registry().end()) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build");
    return nullptr;
  }
  PersistentScene();
  if (mode == LoadSceneMode::Single) {
    while (!g_scenes.empty()) Unload(g_scenes.back().get());
  }
  g_scenes.push_back(std::make_unique<Scene>(name));
  Scene* s = g_scenes.back().get();
  if (Resources::Exists("scenes/" + name, ".json")) {
    if (auto j = Resources::LoadJson("scenes/" + name); j && j->is_object()) {
      s->values_ = *j;
      s->hasValuesFile_ = true;
      ApplyIncludes(s->values_, name);
    }
  }
  // An additive load becomes active only when there is no active scene.
  if (mode == LoadSceneMode::Single || !g_active) g_active = s;
  // Saved and put back, so a load made from inside a builder returns BuildingScene() to the outer
  // scene.
  Scene* prevBuilding = g_building;
  Scene* persistent = PersistentScene();
  // Roots past this count were added to the persistent scene by this builder. With 2 before and 3
  // after, only index 2 is awakened below; the older two were handled by earlier loads.
  size_t survivorsBefore = persistent->roots_.size();
  g_building = s;
  World::BeginBuild();
  it->second(*s);
  World::EndBuild();
  g_building = prevBuilding;
  // Awake and enable what the builder made, roots in order; roots it marked to survive loads
  // have moved to the persistent scene but are just as new.
  std::vector<Weak<GameObject>> roots;
  // Weak handles, because awakening one root may destroy another or change the root lists; a root
  // that is gone by its turn is skipped.
  for (auto& r : s->roots_) roots.emplace_back(r.get());
  for (size_t i = survivorsBefore; i < persistent->roots_.size(); ++i) roots.emplace_back(persistent->roots_[i].get());
  for (auto& w : roots)
    if (GameObject* g = w.get()) World::Awaken(g);
  return s;
}

Scene* SceneManager::GetActiveScene() { return g_active; }

Scene* SceneManager::GetSceneByName(const std::string& name) {
  // Names need not be unique after additive loads; the one loaded first is returned.
  for (auto& s : g_scenes)
    if (s->name() == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> out;
  for (auto& s : g_scenes) out.push_back(s.get());
  out.push_back(PersistentScene());
  return out;
}

Scene* SceneManager::BuildingScene() { return g_building; }

Scene* SceneManager::PersistentScene() {
  if (!g_persistent) {
    g_persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    g_persistent->persistent_ = true;
  }
  return g_persistent.get();
}

bool SceneManager::HasPendingLoads() { return !g_pending.empty(); }

void SceneManager::ApplyPendingLoads() {
  // Taken out of the queue first, so a load asked for while these run lands in g_pending and waits
  // for the next call instead of changing the list being walked.
  auto ops = std::move(g_pending);
  g_pending.clear();
  for (auto& op : ops) {
    if (op.unload) {
      if (Scene* s = GetSceneByName(op.name)) Unload(s);
    } else {
      LoadSceneNow(op.name, op.mode);
    }
  }
}

void SceneManager::UnloadAll() {
  g_pending.clear();
  while (!g_scenes.empty()) Unload(g_scenes.back().get());
  if (g_persistent) {
    // Goes after the ordinary scenes, so persistent objects are still there while those are torn
    // down. A later PersistentScene() call makes a new, empty one.
    NotifySceneUnloading(*g_persistent);
    while (!g_persistent->roots().empty()) World::DestroyNow(g_persistent->roots().back().get());
    g_persistent.reset();
  }
  g_active = nullptr;
  // Destructions still queued are finished before the world is cleared.
  World::FlushDestroyQueue();
  World::Clear();
}

// Walks the path one key at a time and returns nullptr at the first step that doesn't exist. For
// "Market/GameTime" the slash is at 6, so "Market" is looked up first, then start becomes 7 and
// "GameTime", having no slash after it, is the result. The pointer leads into the scene's values
// and is valid only as long as they are.
const nlohmann::json* SceneValueNode(const Scene& s, const std::string& path) {
  const nlohmann::json* cur = &s.values();
  size_t start = 0;
  while (true) {
    size_t end = path.find('/', start);
    std::string key = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (cur->is_array()) {
      // A list's entry by its index: "Scenery/3/size".
      if (key.empty() || key.size() > 9 || key.find_first_not_of("0123456789") != std::string::npos) return nullptr;
      // At most nine digits get here, so stoul can't overflow or throw.
      size_t i = std::stoul(key);
      if (i >= cur->size()) return nullptr;
      cur = &(*cur)[i];
    } else {
      if (!cur->is_object()) return nullptr;
      auto it = cur->find(key);
      if (it == cur->end()) return nullptr;
      cur = &*it;
    }
    if (end == std::string::npos) return cur;
    start = end + 1;
  }
}

// A missing path and a value of the wrong type both give def without a log line, as in the two
// reads below.
float SceneValue(const Scene& s, const std::string& path, float def) {
  auto* n = SceneValueNode(s, path);
  return (n && n->is_number()) ? n->get<float>() : def;
}
int SceneValueInt(const Scene& s, const std::string& path, int def) {
  auto* n = SceneValueNode(s, path);
  // A fraction is accepted and cut off: 2.7 reads as 2.
  return (n && n->is_number()) ? n->get<int>() : def;
}
std::string SceneValueString(const Scene& s, const std::string& path, const std::string& def) {
  auto* n = SceneValueNode(s, path);
  return (n && n->is_string()) ? n->get<std::string>() : def;
}

}  // namespace eng
