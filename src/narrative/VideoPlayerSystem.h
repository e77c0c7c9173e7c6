#pragma once
// The story's full-screen clips (the cinematics), with an optional skip button.
//
//   PlayVideo(clip, skipable, end)  plays `clip` (a resource path, "Videos/E01_Opening") over every
//                                   scene's screen and calls `end` once, when it has played to its
//                                   length or is skipped. A clip that cannot be opened or decoded
//                                   ends at once: one error line, and `end` all the same.
//   End()                           stops it and calls the end callback (nothing when idle).
//   OnClickSkipScreen()             a tap on the video: shows the skip button when skippable.
//   OnClickSkipButton()             the skip button: End().
// The end timer starts when playback starts (after preparation), on the player's clock.
// While a clip plays the street's beds, cars and music are silenced; they come back after it.
//
// BuildVideoPlayerSystem puts it under the Core root (it lives for the whole run):
//   Core/Video (VideoPlayerSystem, VideoTest, the player, the sound source)
//   Core/Video/Screen (canvas above every scene's screens, under the fade page; active only during
//   playback)/Tap (black, takes taps)/Picture (the frames)/Skip (the button, its "Caption")
#include <functional>
#include <string>

#include "engine/Object.h"

namespace eng {
class AudioSource;
}
namespace platform {
class VideoPlayer;
}

class VideoPlayerSystem : public eng::Component {
 public:
  platform::VideoPlayer* MyPlayer = nullptr;
  eng::GameObject* MyCameraObj = nullptr;
  eng::AudioSource* MyAudioSource = nullptr;
  eng::GameObject* RenderRawImage = nullptr;
  eng::GameObject* SkipObject = nullptr;
  std::function<void()> onEnd;
  bool IsActive = false;

  static VideoPlayerSystem* Instance() { return _refrence; }
  void Awake() override;
  void OnDestroy() override;

  void PlayVideo(const std::string& clip, bool skipable, std::function<void()> end);
  void End();
  void OnClickSkipScreen();
  void OnClickSkipButton() { End(); }

  bool IsSkipable() const { return _skipable; }
  int EndTimerCount() const { return timers_; }  // end timers started (tests)

 private:
  void PrepareCompleted();
  void Silence(bool on);
  bool _skipable = false;
  unsigned _waitCoroutine = 0;  // the running end timer's number; a newer one retires it
  int timers_ = 0;
  std::vector<std::pair<std::string, float>> silenced_;
  static inline VideoPlayerSystem* _refrence = nullptr;
};

// Development builds: V plays `Clip` as a skippable video.
class VideoTest : public eng::Component {
 public:
  std::string Clip = "Videos/E01_Opening";
  void Update() override;
};

VideoPlayerSystem* BuildVideoPlayerSystem(eng::GameObject* parent);
