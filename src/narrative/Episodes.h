#pragma once
// The menu's view of the story: the episodes as the player sees them (Persian names, where each
// begins, where the story ends, a saved done mark per episode) and the choice between continuing
// and starting an episode afresh. Lives under the Core root (BuildEpisodes), reached by the menu
// and by the episode scripts through Episodes::Instance().
//
// It reads and writes the same two saved integers as StoryData (same SaveName), clamped the same
// way: it knows each episode's checkpoint count from the authored story.
#include <string>
#include <vector>

#include "engine/Object.h"

class Episodes : public eng::Component {
 public:
  struct Episode {
    std::string Name;       // key part of the saved done mark
    std::string FarsiName;  // shaped, visual order: the menu puts it into its shaped texts as is
    int UnlockEpisodeIndex = 0, UnlockCheckpointIndex = 0;  // where this episode begins
    int PlayEpisodeIndex = 0, PlayCheckpointIndex = 0;      // authored, read by nothing
    int EndEpisodeIndex = 0, EndCheckpointIndex = 0;        // the story's end (last entry only)

    // "Episodes-" + Name + "IsDone" in UserData: the one truth of "this episode is done". Setting
    // it also writes the marks that follow it (see SetEpisodeDone).
    bool IsDone() const;
    void SetIsDone(bool done) const;
  };

  struct EpisodeState {
    int episodeIndex = 0;
    bool IsNew = false;
    std::string FarsiName;
    bool IsLastEpisode = false;
  };

  // Editor values.
  std::string SaveName = "Saffron";
  bool IsDebug = false;
  int CurrentEpisodeD = 0, CurrentCheckPointD = 0;
  std::vector<Episode> GameEpisodes;
  std::vector<int> CheckPointCounts;  // per story episode, for clamping the saved position

  static Episodes* Instance() { return _refrence; }
  void Awake() override;
  void Start() override;  // FirstInit
  void OnDestroy() override;

  // Fills SaveName, GameEpisodes and CheckPointCounts from the authored story.
  bool LoadStory(const std::string& resourcePath = "DataBases/Story/Story");

  int CurrentEpisode() const;
  void SetCurrentEpisode(int v);
  int CurrentCheckPoint() const;
  void SetCurrentCheckPoint(int v);
  bool IsFirstInited() const;
  void SetIsFirstInited(bool v);

  // What the menu's start button offers.
  EpisodeState GetCurrentEpisode() const;
  // Restarts an episode at its checkpoint 0 and opens the story.
  void StartNewEpisode(int index);
  // Opens the story at the saved position.
  void OnContuneGameClick();
  // Marks the first episode done once the saved position has reached the second one.
  void FirstInit();

  // "This episode is done", in one place: sets the episode's mark (what the menu's list and the
  // story's progress report read) and writes the marks that follow it, the story database's Done
  // and, for the first episode, MainManager's Episode1_Done. An index outside the list does nothing.
  void SetEpisodeDone(int index, bool done = true);
  bool IsEpisodeDone(int index) const;
  // Makes the followers agree with the marks again (run on start: a save from before they were
  // tied together, or one written elsewhere, is mended).
  void FollowDoneMarks() const;

 private:
  friend struct Episode;
  void OpenStory();
  void WriteFollowers(int index, bool done) const;
  static inline Episodes* _refrence = nullptr;
};

// Adds the "Episodes" and "Story_Database" objects, loaded from the authored story, under the Core root.
Episodes* BuildEpisodes(eng::GameObject* coreRoot);
