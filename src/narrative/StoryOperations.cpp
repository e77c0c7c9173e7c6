/*
 * Looks up authored calls by name in a table of signals and runs whatever is connected there.
 * Table() creates the built-in operations on first use, and Register() connects further ones to
 * the same table. Run() passes each listener the target, caller and error label, and FindObject()
 * resolves targets that are object paths.
 */
#include "narrative/StoryOperations.h"

#include <map>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "narrative/EventManager.h"

namespace GameEvents {

namespace {

using OperationSignal = eng::Signal<const StoryCallContext&>;

void SetActiveAt(const StoryCallContext& c, bool active) {
  eng::GameObject* go = StoryOperations::FindObject(c.Target, c.caller);
  if (!go) {
    eng::Log::Error(c.where + ": no object at \"" + c.Target + "\" to " + (active ? "activate" : "deactivate"));
    return;
  }
  go->SetActive(active);
}

std::map<std::string, OperationSignal>& Table() {
  static std::map<std::string, OperationSignal> table = [] {
    std::map<std::string, OperationSignal> t;
    t["Activate"].AddListener([](const StoryCallContext& c) { SetActiveAt(c, true); });
    t["Deactivate"].AddListener([](const StoryCallContext& c) { SetActiveAt(c, false); });
    t["AddEvent"].AddListener([](const StoryCallContext& c) {
      EventManager* registry = EventManager::Instance();
      if (!registry) {
        eng::Log::Error(c.where + ": no EventManager to raise \"" + c.Target + "\" in");
        return;
      }
      // A target of nothing but spaces normalizes to empty and is refused here as well.
      if (EventManager::Normalize(c.Target).empty()) {
        eng::Log::Error(c.where + ": AddEvent names no event");
        return;
      }
      registry->AddEvent(c.Target, false);
    });
    return t;
  }();
  return table;
}

}  // namespace

eng::GameObject* StoryOperations::FindObjectIn(const eng::Scene& scene, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (const auto& root : scene.roots()) {
    // Several roots may share a name, so a failed search below one moves on to the next.
    // "Street/Shop/Sign" looks for "Shop/Sign" under each live root named "Street".
    if (root->IsDestroyed() || root->name() != first) continue;
    if (slash == std::string::npos) return root.get();
    if (eng::GameObject* g = root->Find(path.substr(slash + 1), true)) return g;
  }
  return nullptr;
}

eng::Connection StoryOperations::Register(const std::string& name, Operation op) {
  // Indexing creates the entry if needed, and it stays after the connection ends. That is why Has
  // and Run also ask for listeners instead of trusting the name's presence.
  return Table()[name].Connect(std::move(op));
}

bool StoryOperations::Has(const std::string& name) {
  auto it = Table().find(name);
  return it != Table().end() && it->second.HasListeners();
}

bool StoryOperations::Run(const StoryCall& call, const eng::Component* caller, const std::string& where) {
  auto it = Table().find(call.Do);
  if (it == Table().end() || !it->second.HasListeners()) {
    eng::Log::Error(where + ": no story operation named \"" + call.Do + "\"" +
                    (call.Target.empty() ? std::string() : " (for \"" + call.Target + "\")") + "; skipped");
    return false;
  }
  // The context holds references to call.Target and where, so an operation that finishes later
  // must copy the strings it needs.
  it->second.Invoke(StoryCallContext{call.Target, caller, where});
  return true;
}

void StoryOperations::RunAll(const std::vector<StoryCall>& calls, const eng::Component* caller,
                             const std::string& where) {
  // A copy: a call may rebuild the list it came from.
  const std::vector<StoryCall> copy = calls;  // NOLINT(performance-unnecessary-copy-initialization)
  // A call that fails does not stop the ones after it.
  for (const StoryCall& c : copy) Run(c, caller, where);
}

eng::GameObject* StoryOperations::FindObject(const std::string& path, const eng::Component* caller) {
  if (path.empty()) return nullptr;
  const eng::Scene* own = caller && caller->gameObject() ? caller->gameObject()->scene() : nullptr;
  if (own)
    if (eng::GameObject* g = FindObjectIn(*own, path)) return g;
  for (const eng::Scene* s : eng::SceneManager::LoadedScenes()) {
    // The caller's scene was searched already, so it is skipped here.
    if (s != own)
      if (eng::GameObject* g = FindObjectIn(*s, path)) return g;
  }
  return nullptr;
}

}  // namespace GameEvents
