/*
 * Keeps two tables keyed by script name, one of makers and one of functions that list the events a
 * script can raise, and turns a scene's `Scripts` list into game objects with them. The tables
 * fill on the first HasScript or BuildEpisodeScripts call, and ScriptRaises gets there through
 * HasScript. A build hands each known entry's maker a fresh object and the entry's fields; the
 * maker then binds its operations through OfferOperation. RaiseEventOnce and MarkEpisodeDone are
 * how a script's step leaves its result in the story.
 */
#include "story/EpisodeScripts.h"

#include <cctype>
#include <map>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "narrative/Episodes.h"
#include "narrative/EventManager.h"

namespace story {
namespace {

// Built on first use, so AddScript finds a live table however early it is called.
std::map<std::string, ScriptMaker>& Makers() {
  static std::map<std::string, ScriptMaker> m;
  return m;
}
std::map<std::string, ScriptEvents>& Raisers() {
  static std::map<std::string, ScriptEvents> m;
  return m;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which the bytes of a non-ASCII key can be; hence the
  // unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The undeclared script's events: its text fields whose key speaks of an event it ends with.
std::vector<std::string> EventsNamedInFields(const ScriptFields& fields) {
  std::vector<std::string> out;
  std::string at = fields.at;
  // "Scripts/0/Values/" becomes "Scripts/0/Values", the path of the fields object itself.
  if (!at.empty() && at.back() == '/') at.pop_back();
  const nlohmann::json* node = eng::SceneValueNode(fields.values.scene(), at);
  if (!node || !node->is_object()) return out;
  for (auto it = node->begin(); it != node->end(); ++it) {
    const std::string key = Lower(it.key());
    // rfind from position 0 can match only at the very start: "StartEvent" is skipped, while
    // "RestartEvent" would count.
    if (key.find("event") == std::string::npos || key.rfind("start", 0) == 0) continue;
    if (it.value().is_string() && !it.value().get<std::string>().empty()) out.push_back(it.value().get<std::string>());
  }
  return out;
}

void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterEpisode1Scripts();
  RegisterEpisode2Scripts();
  RegisterEpisode3Scripts();
  RegisterCinematicScripts();
}

}  // namespace

std::vector<std::string> ScriptFields::Texts(const std::string& key) const {
  std::vector<std::string> out;
  const nlohmann::json* node = eng::SceneValueNode(values.scene(), at + key);
  if (!node) return out;
  if (!node->is_array()) {
    values.Bad(at + key, "is not a list of texts");
    return out;
  }
  for (size_t i = 0; i < node->size(); ++i) out.push_back(values.Text(at + key + "/" + std::to_string(i), ""));
  return out;
}

void AddScript(const std::string& name, ScriptMaker make, ScriptEvents raises) {
  Makers()[name] = std::move(make);
  // Registering a name again replaces its maker, so an older list of events must not outlive it.
  if (raises)
    Raisers()[name] = std::move(raises);
  else
    Raisers().erase(name);
}

bool HasScript(const std::string& name) {
  RegisterAll();
  return Makers().count(name) > 0;
}

std::vector<std::string> ScriptRaises(const std::string& name, const ScriptFields& fields) {
  if (!HasScript(name)) return {};
  auto it = Raisers().find(name);
  // A function that returns an empty list, as E01_C13's does, means "raises nothing"; only a
  // script without a function falls back to its field names.
  return it != Raisers().end() ? it->second(fields) : EventsNamedInFields(fields);
}

int BuildEpisodeScripts(eng::Scene& scene, eng::GameObject* parent) {
  RegisterAll();
  const nlohmann::json* list = eng::SceneValueNode(scene, "Scripts");
  if (!list) return 0;
  eng::SceneValues values(scene);
  if (!list->is_array()) {
    values.Bad("Scripts", "is not a list; no scripts built");
    return 0;
  }
  eng::GameObject* holder = eng::GameObject::Create("Scripts", parent);
  int made = 0;
  for (size_t k = 0; k < list->size(); ++k) {
    const std::string at = "Scripts/" + std::to_string(k) + "/";
    const std::string name = values.Text(at + "Script", "");
    // find, not [], which would add an empty maker under the unknown name and make HasScript
    // accept it.
    auto it = Makers().find(name);
    if (it == Makers().end()) {
      values.Bad(at + "Script", "names '" + name + "', which is not a script of the game; left out");
      continue;
    }
    eng::GameObject* g = eng::GameObject::Create(name, holder);
    // The fields refer to the local `values`, so a maker reads what it needs now and must not keep
    // them for later.
    it->second(g, ScriptFields{values, at + "Values/"});
    ++made;
  }
  return made;
}

bool RaiseEventOnce(const std::string& name) {
  GameEvents::EventManager* em = GameEvents::EventManager::Instance();
  if (!em || name.empty() || em->IsExistEvent(name)) return false;
  em->AddEvent(name, false);
  return true;
}

bool MarkEpisodeDone(int index) {
  Episodes* e = Episodes::Instance();
  if (!e || index < 0 || index >= int(e->GameEpisodes.size())) {
    eng::Log::Error("Episode scripts: no episode " + std::to_string(index + 1) + " to mark done");
    return false;
  }
  e->GameEpisodes[size_t(index)].SetIsDone(true);
  eng::Log::Info("Episode " + std::to_string(index + 1) + " done");
  return true;
}

eng::Connection OfferOperation(const std::string& script, const std::string& operation, std::function<void()> run) {
  // The call's context is dropped. `run` may hold a bare component pointer, so the connection
  // belongs in that same component and ends with it.
  return GameEvents::StoryOperations::Register(script + "." + operation,
                                               [run = std::move(run)](const GameEvents::StoryCallContext&) { run(); });
}

}  // namespace story
