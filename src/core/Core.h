#pragma once
// The persistent root of the Core scene, and the fade page that covers every scene change.
#include <functional>
#include <string>

#include "core/Scenes.h"
#include "engine/Object.h"

namespace eng {
class Animator;
class AudioSource;
}  // namespace eng

class BlackPage : public eng::Component {
 public:
  eng::Animator* MyAnimator = nullptr;
  eng::GameObject* BlackObject = nullptr;

  void Show(std::function<void()> end);
  void Hide(std::function<void()> end);
  bool IsBlack() const;
  void OnAnimationShowEnd();
  void OnAnimationHideEnd();

  std::function<void()> _showAnimation;
  std::function<void()> _hideAnimation;
};

// Sits on the page's animated child and receives the clip events.
class BlackPageAnimatorHandler : public eng::Component {
 public:
  BlackPage* BlackParent = nullptr;
  void Awake() override;
  void OnShowAnimationEnd();
  void OnHideAnimationEnd();
};

class Core : public SceneController {
 public:
  BlackPage* BlackPageRefrence = nullptr;

  static Core* Instance() { return _refrence; }
  void Awake() override;
  void OnDestroy() override;
  bool StartUp() override;

 private:
  static inline Core* _refrence = nullptr;
};

// The fade overlay of the shift screen.
class BlackPanel : public eng::Component {
 public:
  eng::Animator* an = nullptr;
  void Active();
  void ActiveBlackPanel();
  void ActiveHidePanel();
  void DeActive();
};

// Driver of an optional splash scene; both operations are called by the splash clip's events.
class SplashScene : public eng::Component {
 public:
  eng::AudioSource* MyAudioSource = nullptr;
  std::string NextScene;
  void Awake() override;
  void PlayAudio();
  void OnEnd();
};
