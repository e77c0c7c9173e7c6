#pragma once
// The story's episodes and the scene each one is played in; MainManager::PlayStory opens the scene
// of its current episode through it. One instance under the Core root (Story_Database::Instance()).
#include <string>
#include <vector>

#include "core/Scenes.h"
#include "engine/Object.h"

class Story_Database : public eng::Component {
 public:
  struct Episode {
    std::string Name;
    SceneEnum Scene = SceneEnum::Story_City;
    bool IsAvailble = true;
    // Plain preference Name + "_story_episode_done", 1 or 0; true only at exactly 1. It follows
    // the menu's mark (Episodes::SetEpisodeDone writes both), so read that one for decisions.
    bool Done() const;
    void SetDone(bool done) const;
  };

  std::vector<Episode> Episodes;

  static Story_Database* Instance() { return _refrence; }
  void Awake() override;
  void OnDestroy() override;

  // Fills Episodes from the authored list; false (with an error line) when missing.
  bool Load(const std::string& resourcePath = "DataBases/Story/StoryDatabase");
  // Sets Done of an episode; an index outside the list does nothing. Called by Episodes when an
  // episode is marked done; elsewhere, mark it there.
  void DoneEpisode(int index);
  // The scene an episode is played in; Story_City for an index outside the list.
  SceneEnum SceneOf(int index) const;
  // Whether the episode can be played in this build: it is marked available and its scene is
  // built. The menu asks before it changes anything, so a missing scene costs no progress.
  bool IsSceneReady(int index) const;

 private:
  static inline Story_Database* _refrence = nullptr;
};
