#pragma once
// The background music of the whole run, faded in and out as scenes change, plus the shared click.
#include "engine/Object.h"

namespace eng {
class AudioSource;
}

class MainMusic : public eng::Component {
 public:
  eng::AudioSource* MyAudioSource = nullptr;
  eng::AudioSource* ClickAudioSource = nullptr;
  float MaxVolume = 0.6f;
  float FadeTime = 1.0f;

  static MainMusic* Instance() { return _refrence; }
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Play();
  void Stop();
  void Click();

  bool isLerping = false;
  float startValue = 0, target = 0, t = 0, d = 0, f = 0;

 private:
  void StartFade(float to);
  static inline MainMusic* _refrence = nullptr;
};
