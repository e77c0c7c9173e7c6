/*
 * Turns two stored integers into a playable story position. Reads go through Position(), which
 * clamps the raw pair to the loaded episodes, so Episodes and SaveName have to be in place before
 * Start runs. Play() stores the clamped pair, then refills the EventManager from the event lists
 * of everything earlier in the story. ReachCheckPoint() steps forward and tells its listeners,
 * while AddEvent() offers new events to the current episode's list. With IsDebug on, the D fields
 * replace the store as the source of the position, which is why both are written on each move.
 */
#include "narrative/StoryData.h"

#include <algorithm>

#include "core/UserData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "narrative/EventManager.h"

using GameEvents::EventManager;
using nlohmann::json;

// ---- CheckPointData ----

void CheckPointData::AddEvent(int checkPointIndex, const std::string& eventName) {
  if (!Recording) return;
  const std::string wanted = EventManager::Normalize(eventName);
  // Every checkpoint is searched, not just the given one: an event held under checkpoint 1 is not
  // added again when it is raised during checkpoint 3.
  for (const CPD& d : Datas) {
    for (const std::string& e : d.Events)
      if (EventManager::Normalize(e) == wanted) return;
  }
  // Entries are matched by their stored index because Datas is kept in the order added, so
  // position 0 may hold checkpoint 4.
  for (CPD& d : Datas) {
    if (d.CheckPointIndex != checkPointIndex) continue;
    if (std::find(d.Events.begin(), d.Events.end(), eventName) == d.Events.end()) d.Events.push_back(eventName);
    return;
  }
  // First event for this checkpoint. In an asset named "Ep1", checkpoint 2 gets the entry name
  // "Ep1_C_2".
  Datas.push_back({Name + "_C_" + std::to_string(checkPointIndex), checkPointIndex, {eventName}});
}

std::vector<std::string> CheckPointData::GetEvents(int checkPointIndex) const {
  std::vector<std::string> out;
  // The comparison is strict because events recorded during a checkpoint have not happened yet at
  // its start. With entries 0, 1 and 2, asking for 2 returns the events of 0 and 1, and asking for
  // 0 returns nothing.
  for (const CPD& d : Datas)
    if (d.CheckPointIndex < checkPointIndex) out.insert(out.end(), d.Events.begin(), d.Events.end());
  return out;
}

// Missing fields take defaults, but value() throws a json exception when a field is present with
// the wrong type. Callers must catch it, as Load does.
CheckPointData CheckPointData::FromJson(const json& j) {
  CheckPointData c;
  if (!j.is_object()) return c;
  c.Name = j.value("Name", std::string());
  c.Recording = j.value("Recording", false);
  if (auto it = j.find("Datas"); it != j.end() && it->is_array()) {
    for (const json& d : *it) {
      if (!d.is_object()) continue;
      CPD e;
      e.CheckPointIndex = d.value("CheckPointIndex", 0);
      // The default name is built from CheckPointIndex, so the index has to be read first.
      e.Name = d.value("Name", c.Name + "_C_" + std::to_string(e.CheckPointIndex));
      if (auto ev = d.find("Events"); ev != d.end() && ev->is_array()) {
        for (const json& s : *ev)
          if (s.is_string()) e.Events.push_back(s.get<std::string>());
      }
      c.Datas.push_back(std::move(e));
    }
  }
  return c;
}

json CheckPointData::ToJson() const {
  json datas = json::array();
  for (const CPD& d : Datas)
    datas.push_back({{"Name", d.Name}, {"CheckPointIndex", d.CheckPointIndex}, {"Events", d.Events}});
  return {{"Name", Name}, {"Recording", Recording}, {"Datas", datas}};
}

// The result is never null. Any failure yields an asset with no events and Recording off.
std::shared_ptr<CheckPointData> CheckPointData::Load(const std::string& resourcePath) {
  auto data = std::make_shared<CheckPointData>();
  try {
    if (auto j = eng::Resources::LoadJson(resourcePath)) *data = FromJson(*j);
  } catch (const json::exception& e) {
    eng::Log::Error("CheckPointData " + resourcePath + ": " + e.what());
    *data = CheckPointData();
  }
  // "Lists/Ep1" becomes "Ep1". Without a slash, npos + 1 wraps to 0 and the whole path is kept.
  // AddEvent builds new entry names from this one.
  if (data->Name.empty()) data->Name = resourcePath.substr(resourcePath.find_last_of('/') + 1);
  return data;
}

// ---- Position ----

StoryPosition ClampStoryPosition(StoryPosition p, const std::vector<int>& counts) {
  // A negative episode discards the checkpoint too. With counts {3, 2}: (-1, 2) gives (0, 0), (5,
  // 0) gives (1, 1) and (0, 7) gives (0, 2).
  if (counts.empty() || p.episode < 0) return {0, 0};
  const int last = int(counts.size()) - 1;
  // Treating a count of 0 as 1 keeps the upper bound at 0 or more; std::clamp needs its low bound
  // not to exceed its high one.
  auto lastCheckPoint = [&](int e) { return std::max(1, counts[e]) - 1; };
  if (p.episode > last) return {last, lastCheckPoint(last)};
  return {p.episode, std::clamp(p.checkpoint, 0, lastCheckPoint(p.episode))};
}

StoryPosition StoryProgress::ReadRaw(const std::string& saveName) {
  return {UserData::GetInt(EpisodeKey(saveName), 0), UserData::GetInt(CheckPointKey(saveName), 0)};
}

// ---- StoryAsset ----

namespace {

// Type errors in the fields are not caught here. They reach StoryAsset::Load, which then rejects
// the whole story.
StoryData::Episode EpisodeFromJson(const json& j) {
  StoryData::Episode ep;
  ep.Name = j.value("Name", std::string());
  if (auto it = j.find("CheckPoints"); it != j.end() && it->is_array()) {
    for (const json& c : *it) {
      if (!c.is_object()) continue;
      StoryData::Episode::CheckPoint cp;
      cp.Name = c.value("Name", std::string());
      cp.InGameTask = c.value("InGameTask", std::string());
      cp.SpawnCustomPos = c.value("SpawnCustomPos", false);
      cp.CustomX = c.value("CustomX", 0.0f);
      cp.EnvironmentIndex = c.value("EnvironmentIndex", 0);
      ep.CheckPoints.push_back(std::move(cp));
    }
  }
  if (ep.CheckPoints.empty()) {
    // Every episode needs a start: without one the saved checkpoint could index nothing.
    eng::Log::Error("Story episode '" + ep.Name + "' has no checkpoints; giving it one");
    // "Start" fills Name. VisualName stays blank until Validate builds it.
    ep.CheckPoints.push_back({"", "Start", "", false, 0, 0});
  }
  std::string data = j.value("Data", std::string());
  // Data is non-null for every episode built here. One that names no asset gets an empty list with
  // Recording off, so AddEvent on it records nothing.
  ep.Data = data.empty() ? std::make_shared<CheckPointData>() : CheckPointData::Load(data);
  return ep;
}

}  // namespace

bool StoryAsset::Load(const std::string& resourcePath, StoryAsset& out) {
  // Reset first, so a caller reusing an object never sees the previous story after a failed load.
  out = StoryAsset();
  auto j = eng::Resources::LoadJson(resourcePath);
  if (!j || !j->is_object()) {
    if (j) eng::Log::Error("Story " + resourcePath + ": not an object");
    return false;
  }
  try {
    out.SaveName = j->value("SaveName", out.SaveName);
    if (auto it = j->find("Episodes"); it != j->end() && it->is_array()) {
      for (const json& e : *it)
        if (e.is_object()) out.Episodes.push_back(EpisodeFromJson(e));
    }
    if (auto it = j->find("GameEpisodes"); it != j->end() && it->is_array()) out.GameEpisodes = *it;
  } catch (const json::exception& e) {
    eng::Log::Error("Story " + resourcePath + ": " + e.what());
    // Drops the episodes parsed before the exception, so the result is either the whole story or
    // the defaults.
    out = StoryAsset();
    return false;
  }
  return true;
}

std::vector<int> StoryAsset::CheckPointCounts() const {
  std::vector<int> counts;
  for (const auto& e : Episodes) counts.push_back(int(e.CheckPoints.size()));
  return counts;
}

// ---- StoryData ----

std::vector<std::string> StoryData::Episode::GetAllEvents() const {
  std::vector<std::string> out;
  if (!Data) return out;
  for (const auto& d : Data->Datas) out.insert(out.end(), d.Events.begin(), d.Events.end());
  return out;
}

void StoryData::Awake() { _refrence = this; }

void StoryData::OnDestroy() {
  // If another instance woke later and took over the pointer, destroying this one must not clear
  // it.
  if (_refrence == this) _refrence = nullptr;
}

void StoryData::Start() {
  // The raw pair is read only to report a difference. Play receives the position already clamped,
  // so it does not log the same problem a second time.
  StoryPosition saved = IsDebug ? StoryPosition{CurrentEpisodeD, CurrentCheckPointD} : StoryProgress::ReadRaw(SaveName);
  StoryPosition p = Position();
  if (!(p == saved)) {
    eng::Log::Error("Saved story position " + std::to_string(saved.episode) + ":" + std::to_string(saved.checkpoint) +
                    " is outside the story; playing " + std::to_string(p.episode) + ":" + std::to_string(p.checkpoint));
  }
  Play(p.episode, p.checkpoint);
}

bool StoryData::LoadStory(const std::string& resourcePath) {
  // Loading into a temporary leaves the current story untouched when the load fails.
  StoryAsset a;
  if (!StoryAsset::Load(resourcePath, a)) return false;
  SaveName = a.SaveName;
  Episodes = std::move(a.Episodes);
  Validate();
  return true;
}

void StoryData::Validate() {
  for (auto& e : Episodes) {
    for (size_t i = 0; i < e.CheckPoints.size(); ++i)
      e.CheckPoints[i].VisualName = std::to_string(i) + " : " + e.CheckPoints[i].Name;
  }
}

std::vector<int> StoryData::CheckPointCounts() const {
  std::vector<int> counts;
  for (const auto& e : Episodes) counts.push_back(int(e.CheckPoints.size()));
  return counts;
}

StoryPosition StoryData::Position() const {
  StoryPosition raw = IsDebug ? StoryPosition{CurrentEpisodeD, CurrentCheckPointD} : StoryProgress::ReadRaw(SaveName);
  return ClampStoryPosition(raw, CheckPointCounts());
}

int StoryData::CurrentEpisode() const { return Position().episode; }
int StoryData::CurrentCheckPoint() const { return Position().checkpoint; }
// Writes only the store. While IsDebug is on, reads come from the D fields, so this alone does not
// move the current position; Play and ReachCheckPoint set both.
void StoryData::SetCurrentEpisode(int v) { UserData::SetInt(StoryProgress::EpisodeKey(SaveName), v); }
void StoryData::SetCurrentCheckPoint(int v) { UserData::SetInt(StoryProgress::CheckPointKey(SaveName), v); }

std::vector<std::string> StoryData::GetEpisodeEvents(int e, int c) const {
  std::vector<std::string> out;
  // For (2, 1) this collects all events of episodes 0 and 1, then those of episode 2 recorded
  // under checkpoint 0. Duplicates are kept.
  for (int i = 0; i < int(Episodes.size()) && i <= e; ++i) {
    std::vector<std::string> part;
    if (i < e)
      part = Episodes[i].GetAllEvents();
    else if (Episodes[i].Data)
      part = Episodes[i].Data->GetEvents(c);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

void StoryData::Play(int episode, int checkpoint) {
  StoryPosition p = ClampStoryPosition({episode, checkpoint}, CheckPointCounts());
  if (!(p == StoryPosition{episode, checkpoint})) {
    eng::Log::Error("StoryData.Play: " + std::to_string(episode) + ":" + std::to_string(checkpoint) +
                    " is outside the story; playing " + std::to_string(p.episode) + ":" + std::to_string(p.checkpoint));
  }
  std::vector<std::string> events = GetEpisodeEvents(p.episode, p.checkpoint);
  SetCurrentEpisode(p.episode);
  CurrentEpisodeD = p.episode;
  SetCurrentCheckPoint(p.checkpoint);
  CurrentCheckPointD = p.checkpoint;
  EventManager* registry = EventManager::Instance();
  // The new position is already stored by now, so without a registry only the event restore is
  // lost.
  if (!registry) {
    eng::Log::Error("StoryData.Play: no EventManager to restore the story events into");
    return;
  }
  // Clearing first drops events raised beyond this position, which matters when going back. The
  // rest are replayed in story order with true as the second argument, where the AddEvent story
  // operation passes false.
  registry->Events.clear();
  for (const std::string& ev : events) registry->AddEvent(ev, true);
}

const StoryData::Episode::CheckPoint& StoryData::GetCurrentCheckpoint() const {
  // Static, so the returned reference outlives the call. In the normal case the reference points
  // into Episodes and is invalid once LoadStory replaces the list.
  static const Episode::CheckPoint kNone{};
  StoryPosition p = Position();
  if (p.episode >= int(Episodes.size())) return kNone;
  // Indexing relies on the episode having at least one checkpoint, which EpisodeFromJson ensures
  // for loaded stories.
  return Episodes[p.episode].CheckPoints[p.checkpoint];
}

float StoryData::GetSpawnPos() const { return GetCurrentCheckpoint().CustomX; }

void StoryData::AddEvent(const std::string& e) {
  StoryPosition p = Position();
  if (p.episode >= int(Episodes.size()) || !Episodes[p.episode].Data) return;
  Episodes[p.episode].Data->AddEvent(p.checkpoint, e);
}

void StoryData::ReachCheckPoint(bool loadNextCheckpoint) {
  StoryPosition p = Position();
  eng::Log::Info("ReachCheckPoint from episode " + std::to_string(p.episode + 1) + ", checkpoint " +
                 std::to_string(p.checkpoint));
  if (Episodes.empty()) return;
  int checkpoint = p.checkpoint + 1;
  int episode = p.episode;
  const int count = int(Episodes[episode].CheckPoints.size());
  // With counts {3, 2}, (0, 2) moves to (1, 0), while (1, 1) is the end of the story and stays (1,
  // 1).
  if (checkpoint >= count) {
    if (episode < int(Episodes.size()) - 1) {
      episode += 1;
      checkpoint = 0;
    } else {
      episode = int(Episodes.size()) - 1;
      checkpoint = count - 1;
    }
  }
  SetCurrentEpisode(episode);
  SetCurrentCheckPoint(checkpoint);
  CurrentEpisodeD = episode;
  CurrentCheckPointD = checkpoint;
  // Without this call the new position is stored but the registry keeps its present events.
  if (loadNextCheckpoint) Play(episode, checkpoint);
  // Raised last, so listeners already read the new position. It also fires at the story's end,
  // with the position unchanged.
  OnReachCheckPoint.Invoke(episode, checkpoint);
}

bool StoryData::IsEnd() const {
  if (Episodes.empty()) return false;
  StoryPosition p = Position();
  // True on arrival at the final checkpoint, not after it is completed: with counts {3, 2} that is
  // (1, 1).
  return int(Episodes.size()) == p.episode + 1 && int(Episodes[p.episode].CheckPoints.size()) == p.checkpoint + 1;
}

eng::Connection StoryData::AddOnReachCheckPoint(std::function<void(int, int)> fn) {
  return OnReachCheckPoint.Connect(std::move(fn));
}
