/*
 * Reads the authored JSON list into Episodes, then answers by index which scene an episode plays
 * in and whether it can be opened. Load comes first: before it, every index counts as outside the
 * list. Done marks are not held in the list but go straight to the preferences under the episode's
 * name, so an episode given a new name starts unmarked.
 */
#include "core/Story_Database.h"

#include "core/DataReader.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "platform/Preferences.h"

bool Story_Database::Episode::Done() const {
  return platform::PlayerPrefs::GetInt(Name + "_story_episode_done", 0) == 1;
}
void Story_Database::Episode::SetDone(bool done) const {
  platform::PlayerPrefs::SetInt(Name + "_story_episode_done", done ? 1 : 0);
}

void Story_Database::Awake() { _refrence = this; }
void Story_Database::OnDestroy() {
  // Another instance may have taken the pointer since, and it must keep it.
  if (_refrence == this) _refrence = nullptr;
}

bool Story_Database::Load(const std::string& resourcePath) {
  Episodes.clear();
  auto j = eng::Resources::LoadJson(resourcePath);
  if (!j) return false;
  const nlohmann::json* list = j->is_object() && j->contains("Episodes") ? &(*j)["Episodes"] : nullptr;
  if (!list || !list->is_array()) {
    eng::Log::Error("Story database " + resourcePath + ": no episode list");
    return false;
  }
  // A field of the wrong type logs one line and keeps its default: the game still starts.
  for (const auto& e : *list) {
    if (!e.is_object()) continue;
    Episode ep;
    // The number is the index this episode will get; entries that are not objects take none.
    datareader::Where at{resourcePath, "episode " + std::to_string(Episodes.size())};
    datareader::ReadString(e, "Name", ep.Name, at);
    if (!ep.Name.empty()) at.record = ep.Name;
    datareader::ReadBool(e, "IsAvailble", ep.IsAvailble, at);
    std::string scene = "Story_City";
    datareader::ReadString(e, "Scene", scene, at);
    bool known = false;
    for (SceneEnum s : {SceneEnum::Core, SceneEnum::Menu, SceneEnum::Market, SceneEnum::Story_City})
      if (Scenes::GetSceneName(s) == scene) {
        ep.Scene = s;
        known = true;
      }
    // The episode is still added, with Story_City, so the ones after it keep their indexes.
    if (!known) eng::Log::Error("Story database: episode '" + ep.Name + "' names an unknown scene '" + scene + "'");
    Episodes.push_back(std::move(ep));
  }
  return true;
}

void Story_Database::DoneEpisode(int index) {
  if (index >= 0 && index < int(Episodes.size())) Episodes[index].SetDone(true);
}

SceneEnum Story_Database::SceneOf(int index) const {
  if (index >= 0 && index < int(Episodes.size())) return Episodes[index].Scene;
  return SceneEnum::Story_City;
}

bool Story_Database::IsSceneReady(int index) const {
  // An index outside the list passes this test and is judged by Story_City alone.
  if (index >= 0 && index < int(Episodes.size()) && !Episodes[index].IsAvailble) return false;
  return eng::SceneManager::IsRegistered(Scenes::GetSceneName(SceneOf(index)));
}
