#pragma once
// Side scenes: a scene loaded over the city (an interior, the photo game) while the city stays
// loaded and frozen underneath. One at a time. Story_GamePlay::PlayAdditive covers the city with
// its loading page and calls Show; the side scene's root (an AdditiveBase) reports itself on its
// first frame; when it ends, Hide covers the city again, removes the side scene and calls back.
//
// Control always comes back to the caller: a name that is not a scene, a scene whose root never
// reports, and a Hide that comes twice each end in the same place (the callback with false, the
// page lifted by its owner), with a message box or a log line to say why.
#include <functional>
#include <string>

#include "engine/Object.h"

namespace StoryAdditive {

class AdditiveBase;

class AdditiveSystem : public eng::Component {
 public:
  eng::Weak<AdditiveBase> CurrentObject;
  std::function<void(bool)> _onEnd;
  std::string _endTextLoading;
  bool IsShowing = false;
  // Frames a loaded side scene has to report its root before it counts as broken.
  int ReportFrames = 15;

  static AdditiveSystem* Instance() { return _refrence; }
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Loads a side scene additively; dropped while one is showing (its callback never runs).
  // A call without onEnd keeps the previous callback.
  void Show(const std::string& sceneName, const std::string& endTextLoading, std::function<void(bool)> onEnd);
  // Covers the city with the end text, then removes `so` and calls back with isDone.
  void Hide(AdditiveBase* so, bool isDone);
  void AdditivieBaseLoaded(AdditiveBase* ab);
  // Leaving the street: the side scene goes at once, with no page and no callback.
  void KillAllAdditives();

  const std::string& CurrentSceneName() const { return sceneName_; }
  bool IsClosing() const { return closing_; }

 private:
  // Covers the city, removes whatever is loaded and hands control back with `isDone`.
  void Close(bool isDone, bool failed);
  void RemoveScene();
  void Fail(const std::string& why);

  std::string sceneName_;
  std::string pendingFail_;  // a failure found inside Show, answered on the next frame
  bool closing_ = false;
  int waitedFrames_ = 0;
  static inline AdditiveSystem* _refrence = nullptr;
};

// The city's one additive system (a root object "AdditiveSystem" of the scene being built).
AdditiveSystem* BuildAdditiveSystem();

}  // namespace StoryAdditive
