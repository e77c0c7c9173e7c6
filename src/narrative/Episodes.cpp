/*
 * Loads the menu's episode list from the authored story, works out where the player stands and
 * opens the story there. The position is kept in UserData, not in the component: the setters write
 * it raw, and reads go through Clamped. Done marks are kept there too and flow one way, from
 * SetIsDone through WriteFollowers to the story database and MainManager. LoadStory has to run
 * before Start, because the start-up pass works on the loaded entries.
 */
#include "narrative/Episodes.h"

#include "core/MainManager.h"
#include "core/UserData.h"
#include "engine/Log.h"
#include "narrative/StoryData.h"
#include "core/Story_Database.h"

namespace {
const char* Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

bool Episodes::Episode::IsDone() const { return UserData::GetBool("Episodes-" + Name + "IsDone", false); }
// Every way of marking an episode passes here, so the marks that follow it never drift apart.
void Episodes::Episode::SetIsDone(bool done) const {
  UserData::SetBool("Episodes-" + Name + "IsDone", done);
  // Matching by name as well as by address lets a copy of an entry update the followers of its
  // original. The first match ends the search.
  if (Episodes* e = Episodes::Instance())
    for (size_t i = 0; i < e->GameEpisodes.size(); ++i)
      if (&e->GameEpisodes[i] == this || e->GameEpisodes[i].Name == Name) {
        e->WriteFollowers(int(i), done);
        break;
      }
}

void Episodes::Awake() { _refrence = this; }
// FirstInit may set a mark; the second pass then carries every entry's mark, set or not, to the
// followers.
void Episodes::Start() {
  FirstInit();
  FollowDoneMarks();
}
void Episodes::OnDestroy() {
  if (_refrence == this) _refrence = nullptr;
}

bool Episodes::LoadStory(const std::string& resourcePath) {
  StoryAsset a;
  if (!StoryAsset::Load(resourcePath, a)) return false;
  SaveName = a.SaveName;
  CheckPointCounts = a.CheckPointCounts();
  GameEpisodes.clear();
  for (const auto& j : a.GameEpisodes) {
    if (!j.is_object()) continue;
    Episode e;
    // value() falls back only for a missing key. A key of the wrong type throws and the whole
    // entry is dropped, which moves later entries up one index.
    try {
      e.Name = j.value("Name", std::string());
      e.FarsiName = j.value("FarsiName", std::string());
      e.UnlockEpisodeIndex = j.value("UnlockEpisodeIndex", 0);
      e.UnlockCheckpointIndex = j.value("UnlockCheckpointIndex", 0);
      e.PlayEpisodeIndex = j.value("PlayEpisodeIndex", 0);
      e.PlayCheckpointIndex = j.value("PlayCheckpointIndex", 0);
      e.EndEpisodeIndex = j.value("EndEpisodeIndex", 0);
      e.EndCheckpointIndex = j.value("EndCheckpointIndex", 0);
    } catch (const nlohmann::json::exception& ex) {
      eng::Log::Error("Story " + resourcePath + ": episode entry: " + ex.what());
      continue;
    }
    GameEpisodes.push_back(std::move(e));
  }
  // A mismatch is only logged and the load still succeeds, so a story episode number must be
  // range-checked before it indexes GameEpisodes.
  if (GameEpisodes.size() != CheckPointCounts.size()) {
    eng::Log::Error("Story " + resourcePath + ": " + std::to_string(GameEpisodes.size()) + " menu entries for " +
                    std::to_string(CheckPointCounts.size()) + " episodes");
  }
  return true;
}

namespace {
// With IsDebug on, the position comes from the two debug fields and the save is not read.
StoryPosition Clamped(const Episodes& e) {
  StoryPosition raw =
      e.IsDebug ? StoryPosition{e.CurrentEpisodeD, e.CurrentCheckPointD} : StoryProgress::ReadRaw(e.SaveName);
  if (!e.CheckPointCounts.empty()) return ClampStoryPosition(raw, e.CheckPointCounts);
  // No story known: keep at least the episode inside the menu's list.
  std::vector<int> counts(e.GameEpisodes.size(), INT32_MAX);
  return ClampStoryPosition(raw, counts);
}
}  // namespace

int Episodes::CurrentEpisode() const { return Clamped(*this).episode; }
int Episodes::CurrentCheckPoint() const { return Clamped(*this).checkpoint; }
void Episodes::SetCurrentEpisode(int v) { UserData::SetInt(StoryProgress::EpisodeKey(SaveName), v); }
void Episodes::SetCurrentCheckPoint(int v) { UserData::SetInt(StoryProgress::CheckPointKey(SaveName), v); }
bool Episodes::IsFirstInited() const { return UserData::GetBool("Episodes-IsFirstInited", false); }
void Episodes::SetIsFirstInited(bool v) { UserData::SetBool("Episodes-IsFirstInited", v); }

// An exact hit on an entry's unlock point returns early, before the last-episode test and the
// logging. Say entry 1 unlocks at episode 1, checkpoint 0: a position of 1/0 gives index 1 with
// IsNew set, while 1/3, if no entry unlocks there, gives index 1 without it.
Episodes::EpisodeState Episodes::GetCurrentEpisode() const {
  StoryPosition p = Clamped(*this);
  EpisodeState s;
  for (size_t i = 0; i < GameEpisodes.size(); ++i) {
    const Episode& g = GameEpisodes[i];
    if (g.UnlockEpisodeIndex == p.episode && g.UnlockCheckpointIndex == p.checkpoint) {
      s.episodeIndex = int(i);
      s.IsNew = true;
      s.FarsiName = g.FarsiName;
      return s;
    }
  }
  s.IsLastEpisode = !GameEpisodes.empty() && GameEpisodes.back().EndEpisodeIndex == p.episode &&
                    GameEpisodes.back().EndCheckpointIndex == p.checkpoint;
  s.episodeIndex = p.episode;
  if (p.episode < int(GameEpisodes.size())) s.FarsiName = GameEpisodes[p.episode].FarsiName;
  // Episodes are counted from 1 in the log, as the player sees them on the screen.
  eng::Log::Info("CurrentEpisode: " + std::to_string(p.episode + 1));
  eng::Log::Info("CurrentCheckPoint: " + std::to_string(p.checkpoint));
  eng::Log::Info(std::string("IsNew: ") + Flag(s.IsNew));
  eng::Log::Info(std::string("IsLastEpisode: ") + Flag(s.IsLastEpisode));
  return s;
}

// Both values must be saved before OpenStory, which reads the episode back. The index is stored
// unchecked and clamped on reading.
void Episodes::StartNewEpisode(int index) {
  SetCurrentEpisode(index);
  SetCurrentCheckPoint(0);
  OpenStory();
}

void Episodes::OnContuneGameClick() { OpenStory(); }

void Episodes::OpenStory() {
  MainManager* m = MainManager::Instance();
  if (!m) {
    eng::Log::Error("Episodes: no MainManager to open the story");
    return;
  }
  // PlayStory opens the scene of the episode it is told about: tell it the one being played.
  m->SetStoryEpisode(CurrentEpisode());
  m->PlayStory();
}

// Sets the first entry's mark but never clears it. If entry 1 unlocks at episode 1, checkpoint 0,
// a position of 1/0 takes the first branch and 2/4 the second.
void Episodes::FirstInit() {
  StoryPosition p = Clamped(*this);
  eng::Log::Info("Story at episode " + std::to_string(p.episode + 1) + ", checkpoint " + std::to_string(p.checkpoint));
  if (GameEpisodes.size() >= 2) {
    const Episode& u = GameEpisodes[1];
    if (p.episode == u.UnlockEpisodeIndex && p.checkpoint == u.UnlockCheckpointIndex) {
      SetEpisodeDone(0, true);
      eng::Log::Info("Episode 1 is unlocked...");
    } else if (u.UnlockEpisodeIndex < p.episode) {
      SetEpisodeDone(0, true);
    }
  }
  SetIsFirstInited(true);
}

void Episodes::SetEpisodeDone(int index, bool done) {
  if (index < 0 || index >= int(GameEpisodes.size())) return;
  GameEpisodes[size_t(index)].SetIsDone(done);
}

bool Episodes::IsEpisodeDone(int index) const {
  return index >= 0 && index < int(GameEpisodes.size()) && GameEpisodes[size_t(index)].IsDone();
}

// Each follower is written only when it disagrees with the mark. The index is checked against the
// database's own length, which may differ from the menu list's; callers must not pass a negative
// one.
void Episodes::WriteFollowers(int index, bool done) const {
  if (Story_Database* db = Story_Database::Instance(); db && index < int(db->Episodes.size())) {
    const auto& e = db->Episodes[size_t(index)];
    if (e.Done() != done) done ? db->DoneEpisode(index) : e.SetDone(false);
  }
  if (index == 0)
    if (MainManager* m = MainManager::Instance(); m && m->Episode1_Done() != done) m->SetEpisode1_Done(done);
}

void Episodes::FollowDoneMarks() const {
  for (size_t i = 0; i < GameEpisodes.size(); ++i) WriteFollowers(int(i), GameEpisodes[i].IsDone());
}

Episodes* BuildEpisodes(eng::GameObject* coreRoot) {
  auto* dbObj = eng::GameObject::Create("Story_Database", coreRoot);
  dbObj->AddComponent<Story_Database>()->Load();
  auto* obj = eng::GameObject::Create("Episodes", coreRoot);
  auto* episodes = obj->AddComponent<Episodes>();
  // The result is not checked: if the story cannot be loaded, the component is still returned,
  // with an empty episode list.
  episodes->LoadStory();
  return episodes;
}
