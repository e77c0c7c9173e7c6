#pragma once
// What the narrative engine (conversations, questions, episode scripts) asks of the story city.
// The city sits above the narrative in the build, so its Story_GamePlay fills these when it wakes
// and empties them when it goes; outside the city every call is a no-op.
#include <functional>
#include <string>

struct StoryHost {
  std::function<void()> FreezeCharacter;  // push the movement state, freeze, hide the walk controls
  std::function<void()> UnFreeze;         // pop it; the controls come back when the stack is empty
  std::function<void(bool)> MuteCars;     // cars' engine sounds off while someone speaks
  std::function<void(float)> SetEnvironmentVolume;  // 0 mutes the beds, 1 is full
  // The city's loading page: cover with a text (empty = its default), then uncover.
  std::function<void(const std::string&, std::function<void()>)> ShowLoading;
  std::function<void(std::function<void()>)> HideLoading;

  bool InCity() const { return static_cast<bool>(FreezeCharacter); }
  void Freeze() const { if (FreezeCharacter) FreezeCharacter(); }
  void Unfreeze() const { if (UnFreeze) UnFreeze(); }
  void Mute(bool on) const { if (MuteCars) MuteCars(on); }

  static StoryHost& Get();
};
