#pragma once
// Story progress. The story is a list of episodes, each a list of checkpoints; the player's
// progress is two saved integers (episode, checkpoint). Everything else about the story's state
// is rebuilt from them: entering the story scene restores the event registry from the authored
// per-checkpoint event lists (CheckPointData).
//
//   StoryData     the authored story, the saved position, the restore and the advance. One
//                 instance in the story scene (StoryData::Instance()).
//   CheckPointData  per-episode event lists; records new events while `Recording` is on.
//   StoryAsset    the authored story file ("DataBases/Story/Story") that StoryData and the
//                 menu-facing Episodes both load.
//
// The saved numbers are read clamped into the authored story (ClampStoryPosition), so a stale or
// tampered save never indexes past the lists.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Signal.h"

// ---- Per-episode event lists ----

class CheckPointData {
 public:
  struct CPD {
    std::string Name;  // asset Name + "_C_" + CheckPointIndex
    int CheckPointIndex = 0;
    std::vector<std::string> Events;  // in the order raised
  };

  std::string Name;
  bool Recording = false;
  std::vector<CPD> Datas;  // in the order added, not necessarily sorted

  // Records an event under a checkpoint while Recording is on; an event already held anywhere in
  // the asset (compared trimmed and lower-cased) is not recorded again.
  void AddEvent(int checkPointIndex, const std::string& eventName);
  // Events of every entry whose index is strictly below checkPointIndex, entries in list order.
  std::vector<std::string> GetEvents(int checkPointIndex) const;
  // Authoring conveniences; nothing to do at run time.
  void DeleteEpisode() {}
  void ForceSerialization() {}

  static CheckPointData FromJson(const nlohmann::json& j);
  nlohmann::json ToJson() const;
  // Loads an asset by resource path; an empty asset named after the path (with an error line)
  // when it is missing or malformed.
  static std::shared_ptr<CheckPointData> Load(const std::string& resourcePath);
};

// ---- Saved position ----

struct StoryPosition {
  int episode = 0;
  int checkpoint = 0;
  bool operator==(const StoryPosition&) const = default;
};

// Clamps a position into a story whose episodes hold these checkpoint counts: before the start
// gives the start, past the last episode gives the final checkpoint, a checkpoint past its
// episode's last gives that last one. An empty story gives (0, 0).
StoryPosition ClampStoryPosition(StoryPosition p, const std::vector<int>& checkpointCounts);

// The two saved integers under a save name, read clamped (debug values replace the store when
// isDebug is set; writes always reach the store).
struct StoryProgress {
  static std::string EpisodeKey(const std::string& saveName) { return saveName + "_Story_CurrentEpisode"; }
  static std::string CheckPointKey(const std::string& saveName) { return saveName + "_Story_CurrentCheckPoint"; }
  static StoryPosition ReadRaw(const std::string& saveName);
};

// ---- The story ----

class StoryData : public eng::Component {
 public:
  struct Episode {
    struct CheckPoint {
      std::string VisualName;  // "<index> : <Name>", refreshed by Validate
      std::string Name;
      std::string InGameTask;  // the task board's text while this checkpoint is current
      bool SpawnCustomPos = false;
      float CustomX = 0;
      int EnvironmentIndex = 0;
    };
    std::string Name;
    std::vector<CheckPoint> CheckPoints;  // index 0 is the episode's start
    std::shared_ptr<CheckPointData> Data;

    // Every event of every entry of Data, in list order, duplicates kept.
    std::vector<std::string> GetAllEvents() const;
  };

  // Editor values.
  std::string SaveName = "Saffron";
  std::vector<Episode> Episodes;
  bool IsDebug = false;
  int CurrentEpisodeD = 0;     // debug episode; mirrors the current episode after every change
  int CurrentCheckPointD = 0;  // debug checkpoint; likewise

  static StoryData* Instance() { return _refrence; }
  void Awake() override;
  void Start() override;  // restores the saved checkpoint: Play(CurrentEpisode, CurrentCheckPoint)
  // Early: the restore has to fill the registry before the triggers' first-frame checks.
  int ExecutionOrder() const override { return -100; }
  void OnDestroy() override;

  // Fills SaveName and Episodes from the authored story; false (with an error line) when missing.
  bool LoadStory(const std::string& resourcePath = "DataBases/Story/Story");
  // Refreshes every checkpoint's VisualName.
  void Validate();

  // The saved position, read clamped into Episodes.
  int CurrentEpisode() const;
  void SetCurrentEpisode(int v);
  int CurrentCheckPoint() const;
  void SetCurrentCheckPoint(int v);

  // Events that count as raised at the start of (episode, checkpoint): all of every earlier
  // episode, then those recorded for the earlier checkpoints of this one.
  std::vector<std::string> GetEpisodeEvents(int episodeIndex, int checkpointIndex) const;
  // Makes a position current and rebuilds the event registry from it.
  void Play(int episode, int checkpoint);
  // The current checkpoint record; a blank one when the story has no episodes.
  const Episode::CheckPoint& GetCurrentCheckpoint() const;
  float GetSpawnPos() const;
  // Offers a newly raised event to the current episode's CheckPointData (recorded only while it records).
  void AddEvent(const std::string& e);
  // Advances one checkpoint (into the next episode past an episode's last; never past the story's end).
  void ReachCheckPoint(bool loadNextCheckpoint);
  // On the final checkpoint of the last episode.
  bool IsEnd() const;

  // OnReachCheckPoint(episode, checkpoint): raised after every advance, while the connection lives.
  [[nodiscard]] eng::Connection AddOnReachCheckPoint(std::function<void(int, int)> fn);

  std::vector<int> CheckPointCounts() const;

 private:
  StoryPosition Position() const;
  eng::Signal<int, int> OnReachCheckPoint;
  static inline StoryData* _refrence = nullptr;
};

// The authored story file: its save name, the episodes with their checkpoints (and the event
// lists they name), and the menu's view of them (read by Episodes).
struct StoryAsset {
  std::string SaveName = "Saffron";
  std::vector<StoryData::Episode> Episodes;
  nlohmann::json GameEpisodes = nlohmann::json::array();

  static bool Load(const std::string& resourcePath, StoryAsset& out);
  std::vector<int> CheckPointCounts() const;
};
